// Tweens, delayed calls and routines on the engine clock.
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;

// Three tweens of different lengths share one node and end at 0.25, 0.5 and 1 second, so each step
// finishes one while the others run on. Once all have ended the active count is back to 0.
TEST(Tweens, ReachTheirEndValueAndCallBackOnce) {
    TestWorld w;
    Node* n = Node::Create("n");
    auto* img = n->AddComponent<Image>();
    int done = 0;
    Tweens::Move(n, {100, 200, 0}, 0.5f).OnComplete([&] { ++done; });
    Tweens::Scale(n, 2.f, 0.25f);
    Tweens::Fade(img, 0.f, 1.f);
    w.Step(0.25f);
    EXPECT_EQ(n->localScale(), (Vec3{2, 2, 2}));
    // Half time of the move gives 1 - 0.5 * 0.5 = 0.75 of the way, so x is near 75.
    EXPECT_GT(n->position().x, 50) << "ease out: past half way at half time";
    EXPECT_LT(n->position().x, 100);
    w.Step(0.25f);
    EXPECT_EQ(n->position(), (Vec3{100, 200, 0}));
    EXPECT_EQ(done, 1);
    w.Step(0.5f);
    EXPECT_FLOAT_EQ(img->color.a, 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tweens, StartFromAGivenValueOrFromWhereTheTargetIsWhenTheyStart) {
    TestWorld w;
    Node* n = Node::Create("n");
    n->SetLocalPosition({0, 10, 0});
    // The given start replaces the current y of 10: the node jumps to -15 and rises to 0, so y is
    // still negative after one frame.
    Tweens::LocalMove(n, {0, 0, 0}, 0.3f).From(Vec3{0, -15, 0});
    w.StepFrames(1);
    EXPECT_LT(n->localPosition().y, 0) << "jumped to the start value";
    w.Step(0.3f);
    EXPECT_EQ(n->localPosition(), (Vec3{0, 0, 0}));

    Node* m = Node::Create("m");
    // The delay ends at 0.5 s and the move at 0.7 s. The node is put at 50 at 0.3 s, is checked on
    // its way at 0.55 s and at its end at 0.75 s. The start value is read when the delay ends;
    // reading it at creation would give 0.
    Tweens::MoveX(m, 100, 0.2f).SetDelay(0.5f);
    w.Step(0.3f);
    m->SetPosition({50, 0, 0});  // moved before the tween starts: it starts from here
    w.Step(0.25f);
    EXPECT_GT(m->position().x, 50);
    w.Step(0.2f);
    EXPECT_FLOAT_EQ(m->position().x, 100);
}

TEST(Tweens, BackAndForthLoopsRunWithoutEndAndNeverComplete) {
    TestWorld w;
    Node* n = Node::Create("n");
    bool completed = false;
    Tweens::Scale(n, 1.1f, 0.3f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    float maxScale = 0, minAfterPeak = 9;
    for (int i = 0; i < 60 * 10; ++i) {
        w.StepFrames(1);
        float s = n->localScale().x;
        maxScale = std::max(maxScale, s);
        // One leg takes 0.3 s, about 18 frames, so by frame 30 the first peak has passed. Skipping
        // the earlier frames keeps the initial scale of 1 from satisfying the minimum; it has to
        // come from a return leg.
        if (i > 30) minAfterPeak = std::min(minAfterPeak, s);
    }
    EXPECT_NEAR(maxScale, 1.1f, 0.01f);
    EXPECT_NEAR(minAfterPeak, 1.0f, 0.01f);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(Tweens::IsTweening(n));
}

TEST(Tweens, FiniteYoyoEndsWhereItStarted) {
    TestWorld w;
    Node* n = Node::Create("n");
    // A loop is one leg: two make 1 to 3 and back to 1, done after 0.2 s.
    Tweens::Scale(n, 3.f, 0.1f).SetLoops(2, LoopType::Yoyo);
    w.Step(0.5f);
    EXPECT_EQ(n->localScale(), (Vec3{1, 1, 1}));
}

TEST(Tweens, KillByTargetStopsOnlyThatTargetsTweens) {
    TestWorld w;
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    bool aDone = false;
    Tweens::MoveX(a, 100, 1).OnComplete([&] { aDone = true; });
    Tweens::Scale(a, 2.f, 1);
    Tweens::MoveX(b, 100, 1);
    w.Step(0.5f);
    // Returns how many tweens it stopped, here the move and the scale of this target. They stay
    // where they were and their completion callback does not run, while the other node's tween
    // goes on to 100.
    EXPECT_EQ(Tweens::Kill(a), 2);
    float frozen = a->position().x;
    w.Step(1);
    EXPECT_EQ(a->position().x, frozen);
    EXPECT_FALSE(aDone);
    EXPECT_FLOAT_EQ(b->position().x, 100);
}

TEST(Tweens, AreDroppedSilentlyWhenTheirTargetIsDestroyed) {
    TestWorld w;
    Node* n = Node::Create("n");
    bool done = false;
    Tweens::MoveX(n, 100, 1).OnComplete([&] { done = true; });
    w.Step(0.2f);
    Node* m = Node::Create("m");
    // Bound to a component and not to the node, to show that a delayed call also goes when its
    // target is destroyed along with the node that owns it.
    Tweens::DelayedCall(5, [] {}).SetTarget(m->AddComponent<Image>());
    n->Destroy();
    m->Destroy();
    w.StepFrames(1);
    // Gone with their targets at the end of that frame, before any tick has dropped them.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_FALSE(Tweens::IsTweening(n));
    // Runs past the time the move would have ended, so a completion callback that survived would
    // show up here.
    w.Step(2);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tweens, DefaultEaseIsOutQuad) {
    // OutQuad is 1 - (1 - t)^2, so t = 0.5 gives 0.75; the tween below sets no ease and must
    // therefore be near 750 of 1000 at half time.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 1), 1);
    TestWorld w;
    Node* n = Node::Create("n");
    Tweens::MoveX(n, 1000, 1);
    w.Step(0.5f);
    EXPECT_NEAR(n->position().x, 750, 1);
}

// A call may not fire early and must come less than one frame late. A delay such as 0.11 s falls
// between two frames, so the later frame fires it. The small tolerance absorbs rounding in the
// summed frame times.
TEST(DelayedCalls, FireOnTheFirstFrameAtOrPastTheirDelay) {
    TestWorld w;
    std::vector<double> fired;
    for (float d : {0.f, 0.11f, 0.22f, 1.5f}) {
        Tweens::DelayedCall(d, [&] { fired.push_back(w.engine().clock().realtime); });
    }
    w.Step(2);
    ASSERT_EQ(fired.size(), 4u);
    const double expected[] = {0, 0.11, 0.22, 1.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(fired[i] + 1e-6, expected[i]);
        EXPECT_LT(fired[i], expected[i] + TestWorld::kFrame + 1e-6);
    }
}

// At half speed the first step brings 1.05 s of real time but 0.525 s of game time, so one call
// fires. After the second step game time is 1.025 s and the other fires too.
TEST(DelayedCalls, CountRealTimeUnlessAskedForGameTime) {
    TestWorld w;
    Time::SetTimeScale(0.5f);
    bool real = false, game = false;
    Tweens::DelayedCall(1, [&] { real = true; });
    Tweens::DelayedCall(1, [&] { game = true; }, /*ignoreTimeScale=*/false);
    w.Step(1.05f);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game) << "half speed: only half a second of game time has passed";
    w.Step(1);
    EXPECT_TRUE(game);
}

TEST(DelayedCalls, MadeInsideACallbackWaitTheirWholeDelay) {
    TestWorld w;
    double second = -1;
    Tweens::DelayedCall(0.5f, [&] { Tweens::DelayedCall(0.5f, [&] { second = Time::realtimeSinceStartup(); }); });
    w.Step(2);
    EXPECT_GE(second, 1.0 - 1e-6);
    // Each of the two calls can be up to a frame late, and the inner one starts counting only when
    // the outer one fires, so the bound allows two frames.
    EXPECT_LT(second, 1.0 + 2 * TestWorld::kFrame);
}

// Finished records are reused for new tweens, so a handle kept past its tween's end must
// keep reading that tween, never the one made after it.
TEST(Tweens, AHandleKeptPastTheEndNeverSeesALaterTween) {
    TestWorld w;
    int first = 0, second = 0;
    TweenHandle kept = Tweens::DelayedCall(0.1f, [&] { ++first; });
    w.Step(0.2f);
    ASSERT_EQ(first, 1);
    EXPECT_FALSE(kept.IsActive());
    // Several rounds give a new timer repeated chances to take over the finished record while the
    // old handle is still held.
    for (int i = 0; i < 4; ++i) {
        Tweens::DelayedCall(0.1f, [&] { ++second; });
        EXPECT_FALSE(kept.IsActive()) << "a new timer took over the kept one's record";
        w.Step(0.2f);
    }
    EXPECT_EQ(second, 4);
    // Asking for completion would run a callback if the handle still reached a tween; both
    // counters staying put shows that it reaches neither the old one nor a later one.
    kept.Kill(/*complete=*/true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 4);
}

namespace {
struct Counter : Component {
    int ticks = 0;
    // Has no end of its own, so it runs until the scheduler drops it, which happens when its host
    // is hidden or destroyed.
    Routine CountEverySecond() {
        while (true) {
            co_await WaitForSeconds{1};
            ++ticks;
        }
    }
    // Keeps the caller's pointer across the wait, so the flag must still exist when the routine
    // resumes.
    Routine RealTimeOnce(bool* flag) {
        co_await WaitForSecondsRealtime{0.5f};
        *flag = true;
    }
};
}  // namespace

// Hiding the host ends the routine for good and does not pause it, so after showing the node the
// test starts a new one. The tick count lives in the component and carries on from 3 to 4.
TEST(Routines, RepeatOnGameTimeAndStopWhenTheHostIsHiddenOrDestroyed) {
    TestWorld w;
    Node* n = Node::Create("host");
    auto* c = n->AddComponent<Counter>();
    RoutineHandle h = Scheduler::Start(c, c->CountEverySecond());
    w.Step(3.01f);
    EXPECT_EQ(c->ticks, 3);
    EXPECT_TRUE(h.IsRunning());
    n->SetActive(false);
    w.Step(2);
    EXPECT_EQ(c->ticks, 3);
    EXPECT_FALSE(h.IsRunning());
    n->SetActive(true);
    Scheduler::Start(c, c->CountEverySecond());
    w.Step(1.01f);
    EXPECT_EQ(c->ticks, 4);
    n->Destroy();
    w.Step(3);
    EXPECT_EQ(w.engine().scheduler().RunningCount(), 0);
}

TEST(Routines, RealTimeWaitsIgnoreTheTimeScale) {
    TestWorld w;
    auto* c = Node::Create("host")->AddComponent<Counter>();
    bool flag = false;
    // Game time stands still at scale 0, so a wait on it would make no progress; the flag can be
    // set only by the real-time wait.
    Time::SetTimeScale(0);
    Scheduler::Start(c, c->RealTimeOnce(&flag));
    w.Step(0.55f);
    EXPECT_TRUE(flag);
}
