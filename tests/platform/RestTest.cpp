// A game nobody touches rests but lives on: endless loops (skeleton idle loops, tweens looping
// without end) step a few times a second while calm, all on the same frames, for as long as
// the game can be seen; only an unseen game falls asleep, its loops coming to rest at the end
// of a cycle. The next input, or the game seen again, wakes them, and nothing else is slowed.
#include <gtest/gtest.h>

#include <set>

#include "platform/DrawList.h"
#include "render/HopSkeleton.h"
#include "support/BoxSprite.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

SkeletonAnimation* IdleCat(const char* name, float startAt = 0) {
    Node* n = Node::Create(name);
    auto* anim = n->AddComponent<SkeletonAnimation>();
    anim->skeletonData = HopSkeleton::Build(name, BoxSprite(), {200, 200});
    anim->state.SetAnimation(0, "idle", true)->trackTime = startAt;
    return anim;
}

std::uint64_t DigestOf(Node& root) {
    DrawList list;
    BuildDrawList(root, list);
    return list.Digest();
}

// Frames of the next `frames` whose picture differs from the one before.
int ChangedFrames(TestWorld& w, int frames) {
    std::uint64_t last = DigestOf(w.engine().root());
    int changed = 0;
    for (int i = 0; i < frames; ++i) {
        w.StepFrames(1);
        const std::uint64_t now = DigestOf(w.engine().root());
        changed += now != last;
        last = now;
    }
    return changed;
}

}  // namespace

TEST(Rest, PhasesFollowTheTimeSinceTheLastInputAndWhetherTheGameCanBeSeen) {
    TestWorld w;
    Engine& e = w.engine();
    const RestSettings rest;
    struct Case {
        float after;  // seconds since the last input
        RestPhase phase;
    };
    // Seen, a game left alone never falls asleep, however long.
    for (const Case& c : {Case{0.5f, RestPhase::Awake}, Case{rest.calmAfter + 0.1f, RestPhase::Calm},
                          Case{60, RestPhase::Calm}, Case{300, RestPhase::Calm}}) {
        w.PressAt({540, 960});
        w.Step(c.after);
        EXPECT_EQ(e.restPhase(), c.phase) << c.after << " s after a press";
    }
    w.PressAt({540, 960});
    EXPECT_EQ(e.restPhase(), RestPhase::Awake) << "the press itself wakes";
    e.SetVisible(false);
    w.StepFrames(1);
    EXPECT_EQ(e.restPhase(), RestPhase::Asleep) << "unseen, at once, even right after a press";
    w.Step(30);
    EXPECT_EQ(e.restPhase(), RestPhase::Asleep);
    e.SetVisible(true);
    w.StepFrames(1);
    EXPECT_EQ(e.restPhase(), RestPhase::Awake) << "seen again counts as input";
    w.Step(rest.calmAfter + 1);
    e.Wake();
    w.StepFrames(1);
    EXPECT_EQ(e.restPhase(), RestPhase::Awake) << "a backend's wake counts as input";
    e.rest.enabled = false;
    e.SetVisible(false);
    w.Step(rest.calmAfter + 1);
    EXPECT_EQ(e.restPhase(), RestPhase::Awake) << "switched off, the game never rests";
}

TEST(Rest, CalmLoopsMoveTogetherAFewTimesASecondWithoutLosingTime) {
    TestWorld w;
    const RestSettings rest;
    SkeletonAnimation* a = IdleCat("a");
    SkeletonAnimation* b = IdleCat("b", 0.7f);
    Node* pulse = Node::Create("pulse");
    Tweens::Scale(pulse, 1.2f, 0.9f).SetLoops(-1, LoopType::Yoyo);
    const int awake = ChangedFrames(w, 60);
    EXPECT_GE(awake, 58) << "awake, every frame moves";
    w.Step(rest.calmAfter);
    ASSERT_EQ(w.engine().restPhase(), RestPhase::Calm);
    const float aBefore = a->state.GetCurrent(0)->trackTime, bBefore = b->state.GetCurrent(0)->trackTime;
    const int calm = ChangedFrames(w, 120);
    // Two seconds: one changed frame per ambient step, whatever the loops' phases.
    EXPECT_GE(calm, 2 * rest.calmRate - 1);
    EXPECT_LE(calm, 2 * rest.calmRate + 1);
    // Held-back time is applied, not dropped: each loop is at most one step behind the clock.
    EXPECT_NEAR(a->state.GetCurrent(0)->trackTime - aBefore, 2.f, 1.f / rest.calmRate + 0.02f);
    EXPECT_NEAR(b->state.GetCurrent(0)->trackTime - bBefore, 2.f, 1.f / rest.calmRate + 0.02f);
}

TEST(Rest, ABackendWaitingForTheNextStepLandsOnIt) {
    TestWorld w;
    Engine& e = w.engine();
    EXPECT_EQ(e.secondsToAmbientStep(), 0) << "awake, every frame is a step";
    w.Step(RestSettings{}.calmAfter + 0.2f);
    ASSERT_EQ(e.restPhase(), RestPhase::Calm);
    // Waits that skip the frames in between, as the browser's do.
    for (int i = 0; i < 12; ++i) {
        const double wait = e.secondsToAmbientStep();
        ASSERT_GT(wait, 0);
        ASSERT_LE(wait, 1.0 / e.rest.calmRate + 1e-9);
        e.Frame(static_cast<float>(wait * 0.6));
        EXPECT_FALSE(e.ambientStep()) << "short of the step, wait " << wait;
        e.Frame(static_cast<float>(wait * 0.4 + 1e-3));
        EXPECT_TRUE(e.ambientStep()) << "at the step, wait " << wait;
    }
}

TEST(Rest, ActionsRunOnEveryFrameWhileCalm) {
    TestWorld w;
    w.Step(RestSettings{}.calmAfter + 0.5f);
    ASSERT_EQ(w.engine().restPhase(), RestPhase::Calm);
    SkeletonAnimation* cat = IdleCat("cat");
    cat->state.SetAnimation(0, "jump2", false);
    Node* mover = Node::Create("mover");
    Tweens::Move(mover, {500, 0, 0}, 1.f);
    EXPECT_GE(ChangedFrames(w, 20), 19) << "a one-shot animation and a finite tween are never held back";
}

TEST(Rest, LoopsLeftAloneForMinutesKeepMovingWhileSeen) {
    TestWorld w;
    SkeletonAnimation* cat = IdleCat("cat", 0.3f);
    Node* pulse = Node::Create("pulse");
    Tweens::Scale(pulse, 2.f, 1.f).SetLoops(-1, LoopType::Yoyo);
    const int rate = RestSettings{}.calmRate;
    for (float at : {60.f, 300.f}) {
        w.Step(at - static_cast<float>(w.engine().clock().realtime));
        ASSERT_EQ(w.engine().restPhase(), RestPhase::Calm) << at;
        const float before = cat->state.GetCurrent(0)->trackTime;
        EXPECT_GE(ChangedFrames(w, 60), rate - 1) << "at " << at << " s untouched, one step after another";
        EXPECT_NEAR(cat->state.GetCurrent(0)->trackTime - before, 1.f, 1.f / rate + 0.02f) << "at full speed";
    }
}

TEST(Rest, UnseenLoopsEndTheirCycleAndRestThenGoOnWhenSeenAgain) {
    TestWorld w;
    const RestSettings rest;
    SkeletonAnimation* cat = IdleCat("cat", 0.3f);
    Node* pulse = Node::Create("pulse");
    Tweens::Scale(pulse, 2.f, 1.f).SetLoops(-1, LoopType::Yoyo);
    w.Step(rest.calmAfter + 1);
    w.engine().SetVisible(false);
    const int ending = ChangedFrames(w, 30);
    ASSERT_EQ(w.engine().restPhase(), RestPhase::Asleep);
    EXPECT_GE(ending, 1) << "the cycles are not cut short";
    EXPECT_LE(ending, rest.calmRate / 2 + 1) << "ending their cycle, loops still move on the ambient steps only";
    w.Step(3);  // longer than a cycle of either
    auto idle = cat->state.GetCurrent(0);
    const float cyclePos = idle->AnimationTime();
    EXPECT_LT(std::min(cyclePos, idle->duration - cyclePos), 1e-3f) << "at rest where a cycle ends and the next starts";
    const float restScale = pulse->localScale().x;
    EXPECT_TRUE(std::abs(restScale - 1.f) < 1e-3f || std::abs(restScale - 2.f) < 1e-3f) << restScale;
    EXPECT_EQ(ChangedFrames(w, 120), 0) << "unseen, nothing moves";

    w.engine().SetVisible(true);
    const float restTime = idle->trackTime;
    w.StepFrames(1);
    EXPECT_GT(idle->trackTime, restTime) << "seen again, the loop goes on";
    EXPECT_LT(idle->trackTime - restTime, 0.05f) << "from where it rested";
    EXPECT_NEAR(pulse->localScale().x, restScale, 0.05f) << "the tween goes on from its rest, without a jump";
    EXPECT_GE(ChangedFrames(w, 30), 29) << "awake";
}
