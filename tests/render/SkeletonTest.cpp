// The skeletal animation runtime: completion events, looping, speed, freezing, and the
// ready-made hop skeleton's poses.
#include <gtest/gtest.h>

#include "platform/DrawList.h"
#include "render/HopSkeleton.h"
#include "support/BoxSprite.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Each test makes its TestWorld first, hangs an animated box on a new node, starts named clips on
// track 0 and moves time on by stepping the world. Results are read in two ways: from the entry
// that SetAnimation returns, with its completions and track time, or from the one draw command the
// node yields, which shows the pose as size, centre and rotation. Listeners capture test locals by
// reference, so those locals must outlive the last step.
SkeletonAnimation* MakeCat(Vec2 size = {200, 200}) {
    Node* n = Node::Create("cat");
    auto* anim = n->AddComponent<SkeletonAnimation>();
    anim->skeletonData = HopSkeleton::Build("cat", BoxSprite(size), size);
    return anim;
}

// Builds the draw list afresh on each call, so it shows the pose of that moment without moving the
// clock. The count check does not stop the test, hence the default command when the list is empty.
DrawCommand Body(SkeletonAnimation* anim) {
    DrawList list;
    BuildDrawList(*anim->node(), list);
    EXPECT_EQ(list.commands.size(), 1u);
    return list.commands.empty() ? DrawCommand{} : list.commands[0];
}

}  // namespace

TEST(Skeleton, OneShotCompletesOnceAndAHandlerCanChainTheNext) {
    TestWorld w;
    auto* cat = MakeCat();
    // Set right after the component was made: the runtime reads the owner's skeleton.
    auto jump1 = cat->state.SetAnimation(0, "jump1", false);
    ASSERT_TRUE(jump1);
    EXPECT_EQ(cat->CurrentAnimationName(), "jump1");
    int completes = 0;
    // The handler replaces the current entry while that entry's own completion is being raised.
    // jump2 gets no listener, so the count could pass 1 only if jump1 fired again.
    jump1->Complete.AddListener([&](TrackEntry*) {
        ++completes;
        cat->state.SetAnimation(0, "jump2", false);
    });
    w.Step(0.1f);
    EXPECT_EQ(completes, 0);
    w.Step(0.1f);  // past 0.18 s
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(cat->CurrentAnimationName(), "jump2");
    w.Step(2);
    EXPECT_EQ(completes, 1) << "a finished one-shot never completes again";
    EXPECT_EQ(cat->CurrentAnimationName(), "jump2") << "a finished one-shot holds its last pose";
    // An unknown name gives back an empty entry and must leave the running clip in place.
    EXPECT_FALSE(cat->state.SetAnimation(0, "no such animation", false));
    EXPECT_EQ(cat->CurrentAnimationName(), "jump2");
}

TEST(Skeleton, LoopsCompleteOncePerCycleAndKeepPlaying) {
    TestWorld w;
    auto* cat = MakeCat();
    auto idle = cat->state.SetAnimation(0, "idle", true);
    ASSERT_TRUE(idle);
    int completes = 0;
    idle->Complete.AddListener([&](TrackEntry*) { ++completes; });
    const float cycle = idle->duration;
    // The extra 0.05 s makes up for the first frame, which only starts the component; three bare
    // cycles would end just short of the third completion.
    w.Step(cycle * 3 + 0.05f);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(cat->CurrentAnimationName(), "idle");
    EXPECT_LT(idle->AnimationTime(), 0.2f) << "the time wraps at each cycle";

    // idle2 is played as a loop whose first completion hands back to idle.
    auto idle2 = cat->state.SetAnimation(0, "idle2", true);
    idle2->Complete.AddListener([&](TrackEntry*) { cat->state.SetAnimation(0, "idle", true); });
    w.Step(idle2->duration + 0.05f);
    EXPECT_EQ(cat->CurrentAnimationName(), "idle");
}

TEST(Skeleton, SpeedComesFromTheEntryTheComponentAndTheGameClock) {
    // The three scales multiply: entry 2 with component 2 plays four times as fast, so 0.32 s
    // takes 0.08 s. A zero in any one of them stops the clip.
    struct Case {
        float entryScale, componentScale, gameScale;
        float seconds;  // of real time until "jump3" (0.32 s) completes, or < 0: never
    } cases[] = {
        {1, 1, 1, 0.32f}, {2, 1, 1, 0.16f}, {1, 0.5f, 1, 0.64f}, {2, 2, 1, 0.08f},
        {1, 0, 1, -1},    {0, 1, 1, -1},    {1, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entryScale << " component " << c.componentScale << " game "
                                        << c.gameScale);
        TestWorld w;
        auto* cat = MakeCat();
        cat->timeScale = c.componentScale;
        Time::SetTimeScale(c.gameScale);
        auto e = cat->state.SetAnimation(0, "jump3", false);
        // Set before the first step, so no time passes at the entry's default speed.
        e->timeScale = c.entryScale;
        int completes = 0;
        e->Complete.AddListener([&](TrackEntry*) { ++completes; });
        w.StepFrames(1);  // the first frame only starts the component
        DrawCommand before = Body(cat);
        if (c.seconds < 0) {
            w.Step(3);
            EXPECT_EQ(completes, 0);
            EXPECT_FLOAT_EQ(e->trackTime, 0) << "frozen";
            EXPECT_EQ(Body(cat).size, before.size) << "a frozen pose does not move";
        } else {
            // Completion has to fall in a window from two frames before the expected time to one
            // frame after it, which leaves room for whole frames and rounding.
            w.Step(c.seconds - 2 * TestWorld::kFrame);
            EXPECT_EQ(completes, 0);
            w.Step(3 * TestWorld::kFrame);
            EXPECT_EQ(completes, 1);
        }
    }
}

TEST(Skeleton, SwappingTheSkeletonMidAnimationIsSafe) {
    TestWorld w;
    auto* cat = MakeCat();
    cat->state.SetAnimation(0, "idle2", true);
    w.Step(0.3f);
    cat->skeletonData = HopSkeleton::Build("other", BoxSprite({100, 100}), {100, 100});  // the old one is freed
    w.Step(0.3f);  // sampling the running entry must not touch freed memory
    EXPECT_EQ(cat->CurrentAnimationName(), "idle2");
    // The height must come from the new 100-unit box, give or take idle2's own movement; the old
    // 200-unit box would fall far outside the tolerance.
    EXPECT_NEAR(Body(cat).size.y, 100, 15);
}

TEST(Skeleton, HopPosesReadAsCrouchFlightLandingBreathAndFidget) {
    TestWorld w;
    auto* cat = MakeCat();
    // No clip is set yet, so the pose taken next is the skeleton at rest, the measure for all the
    // later ones.
    w.StepFrames(1);
    DrawCommand rest = Body(cat);
    // The lower edge of the box, with y pointing up.
    const float feet = rest.center.y - rest.size.y / 2;
    EXPECT_NEAR(rest.size.y, 200, 0.01f);

    // Poses a clip at an exact time without stepping the world: a new entry replaces the last one,
    // its track time is written directly, and building the draw list samples it.
    auto sampleAt = [&](const char* name, float t) {
        auto e = cat->state.SetAnimation(0, name, false);
        e->trackTime = t;
        return Body(cat);
    };
    DrawCommand crouch = sampleAt("jump1", 0.18f);
    EXPECT_LT(crouch.size.y, 0.85f * rest.size.y) << "crouching: squashed down";
    EXPECT_GT(crouch.size.x, 1.1f * rest.size.x) << "and wide";
    // A squashed body must also sink: at a height of 160 its centre has to be 80 above the feet,
    // not 100.
    EXPECT_NEAR(crouch.center.y - crouch.size.y / 2, feet, 0.5f) << "with the feet on the ground";

    DrawCommand flight = sampleAt("jump2", 0.12f);
    EXPECT_GT(flight.size.y, 1.1f * rest.size.y) << "flying: stretched tall";
    EXPECT_LT(flight.size.x, rest.size.x);
    EXPECT_NE(sampleAt("jump2", 0.15f).rotation, 0) << "with a tilt";

    DrawCommand impact = sampleAt("jump3", 0.07f);
    EXPECT_LT(impact.size.y, 0.85f * rest.size.y) << "landing: squashed on impact";
    DrawCommand settled = sampleAt("jump3", 0.32f);
    EXPECT_NEAR(settled.size.y, rest.size.y, 0.5f) << "and settled at rest";

    DrawCommand breath = sampleAt("idle", 1.1f);
    EXPECT_GT(breath.size.y, rest.size.y);
    EXPECT_LT(breath.size.y, 1.05f * rest.size.y) << "breathing is small";

    // Peaks are searched for over the clip in steps of 0.05 s, so the test does not depend on when
    // they come. Tilt counts in either direction.
    float maxTilt = 0, maxHop = 0;
    for (float t = 0; t < 1.3f; t += 0.05f) {
        DrawCommand f = sampleAt("idle2", t);
        maxTilt = std::max(maxTilt, std::abs(f.rotation));
        maxHop = std::max(maxHop, f.center.y - f.size.y / 2 - feet);
    }
    EXPECT_GT(maxTilt, 5) << "fidget: the head tilts";
    EXPECT_GT(maxHop, 10) << "and the cat hops a little";
}

// Entries are reused so that fidgets cost no allocation: never one somebody still holds, and
// a reused one starts clean (no old listener fires on the new animation).
TEST(Skeleton, ReusedEntriesStartCleanAndHeldOnesAreLeftAlone) {
    TestWorld w;
    auto* cat = MakeCat();
    auto held = cat->state.SetAnimation(0, "idle2", false);
    ASSERT_TRUE(held);
    held->timeScale = 3;
    int oldFired = 0;
    held->Complete.AddListener([&](TrackEntry*) { ++oldFired; });
    // A plain pointer, so that it does not hold the entry and prevent its reuse. It is only
    // compared, never followed.
    const TrackEntry* firstReplaced = nullptr;
    for (int i = 0; i < 6; ++i) {
        auto e = cat->state.SetAnimation(0, i % 2 ? "idle" : "jump1", false);
        ASSERT_TRUE(e);
        EXPECT_NE(e.get(), held.get()) << "an entry still held is never handed out again";
        EXPECT_FLOAT_EQ(e->timeScale, 1);
        EXPECT_FLOAT_EQ(e->trackTime, 0);
        EXPECT_EQ(e->Complete.ListenerCount(), 0u);
        if (i == 0) firstReplaced = e.get();
        if (i == 2) {
            // The entry from step 0 is still current when step 1 asks for one, so step 2 is the
            // first that can get it back.
            EXPECT_EQ(e.get(), firstReplaced) << "the entry two back comes round again";
        }
        // Leaves a changed speed and a listener on the entry, so the checks above would catch
        // either one surviving into its next use.
        e->timeScale = 5;
        e->Complete.AddListener([&](TrackEntry*) { ++oldFired; });
    }
    EXPECT_EQ(held->animationName, "idle2");
    EXPECT_FLOAT_EQ(held->timeScale, 3);
    auto last = cat->state.SetAnimation(0, "jump2", false);
    last->Complete.AddListener([](TrackEntry*) {});
    w.Step(2);
    EXPECT_EQ(oldFired, 0) << "only the current entry's own listeners run";
}
