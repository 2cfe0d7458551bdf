// The jump arc, its curve and the routine host it runs on, on the virtual clock.
#include <gtest/gtest.h>

#include "common/Brindle/CoroutineRunner.h"
#include "common/Brindle/OrvoExtensions.h"
#include "support/TestWorld.h"

using namespace engine;
using Brindle::CoroutineRunner;
using Brindle::Curve;
using Brindle::OrvoExtensions;

// Samples run from s = 0.005 to s = 0.5, so only the rising half is checked for order. The falling
// half is covered by comparing each value with the one at 1 - s, for example 0.1 against 0.9.
TEST(BrindleCurve, JumpingCurveRisesToOneAtMidTimeAndFallsBack) {
    const Curve& c = OrvoExtensions::jumpingCurve;
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0) << "holds the end values outside its keys";
    EXPECT_FLOAT_EQ(c.Evaluate(2), 0);
    float prev = 0;
    for (int i = 1; i <= 100; ++i) {
        float s = i / 200.f, v = c.Evaluate(s);
        ASSERT_GE(v, prev) << "rising at " << s;
        ASSERT_LE(v, 1.0001f);
        ASSERT_NEAR(v, c.Evaluate(1 - s), 1e-4) << "the keys mirror each other";
        prev = v;
    }
    // A straight rise to 1 at mid time would give only 0.2 here, and a flat-start ease about 0.1,
    // so 0.4 tells the steep take-off from both.
    EXPECT_GT(c.Evaluate(0.1f), 0.4f) << "steep take-off: tangent 6.2";
}

TEST(BrindleCurve, ThirdWeightsGiveTheHermiteSpline) {
    // Unweighted handles are a third of the segment long: the Bezier form must equal the
    // Hermite basis with the same tangents.
    const Curve c{{0, 0, 0, 3}, {2, 1, -1, 0}};
    // The Hermite basis works on a segment of length 1, so time is divided by dt and each tangent
    // multiplied by it. At t = 1, s is 0.5 and the terms are 0.75 + 0.5 + 0.25 = 1.5.
    for (float t : {0.1f, 0.5f, 1.f, 1.3f, 1.9f}) {
        float s = t / 2, dt = 2;
        float h = (2 * s * s * s - 3 * s * s + 1) * 0 + (s * s * s - 2 * s * s + s) * dt * 3 +
                  (-2 * s * s * s + 3 * s * s) * 1 + (s * s * s - s * s) * dt * -1;
        EXPECT_NEAR(c.Evaluate(t), h, 1e-4) << t;
    }
}

TEST(BrindleCoroutineRunner, IsMadeOnceAndSurvivesSceneChanges) {
    TestWorld w;
    EXPECT_EQ(w.Find(CoroutineRunner::kNodeName), nullptr) << "not before first use";
    CoroutineRunner* r = CoroutineRunner::Instance();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->node()->name(), "===COROUTINE RUNNER===");
    EXPECT_TRUE(r->node()->IsPersistent());
    EXPECT_EQ(CoroutineRunner::Instance(), r);
    EXPECT_EQ(w.engine().FindObjectsOfType<CoroutineRunner>().size(), 1u);

    r->node()->SetActive(false);  // a hidden host would end every routine at once
    // A cached runner is not handed back once its node is inactive; the next call supplies a
    // different, active one.
    CoroutineRunner* fresh = CoroutineRunner::Instance();
    EXPECT_NE(fresh, r);
    EXPECT_TRUE(fresh->IsActive());
}

// The lookup goes by component, not by node name: the runner sits on a node called "Services" and
// is still taken over, so no second host appears.
TEST(BrindleCoroutineRunner, ReusesARunnerAlreadyInTheSceneAndRunsRoutines) {
    TestWorld w;
    auto* placed = Node::Create("Services")->AddComponent<CoroutineRunner>();
    EXPECT_EQ(CoroutineRunner::Instance(), placed);
    EXPECT_EQ(w.Find(CoroutineRunner::kNodeName), nullptr);

    struct Counter {
        // The counter is passed by pointer and written on every resume, so it has to outlive the
        // routine.
        static Routine Count(int* n) {
            for (int i = 0; i < 3; ++i) {
                ++*n;
                co_await WaitForSeconds{0.5f};
            }
        }
    };
    int n = 0;
    RoutineHandle h = CoroutineRunner::Run(Counter::Count(&n));
    EXPECT_EQ(n, 1) << "runs up to its first wait at once";
    // The increments fall at 0, 0.5 and 1.0 s. At 1.1 s all three are done, but the routine still
    // sits in its last wait until 1.5 s, hence the further step before it counts as finished.
    w.Step(1.1f);
    EXPECT_EQ(n, 3);
    w.Step(0.6f);
    EXPECT_FALSE(h.IsRunning());
}

// The inner block ends the first world before the second begins. The static pointer must be empty
// by then, and it is read before Instance() because that call would fill it.
TEST(BrindleCoroutineRunner, EachRunOfTheAppStartsWithoutOne) {
    {
        TestWorld w;
        CoroutineRunner::Instance();
    }
    TestWorld w;
    EXPECT_FALSE(CoroutineRunner::instance);
    CoroutineRunner* r = CoroutineRunner::Instance();
    EXPECT_EQ(w.Find(CoroutineRunner::kNodeName), r->node());
}

// Members are built in declaration order, so the world exists before the cat is created in it.
class BrindleJump : public ::testing::Test {
protected:
    TestWorld w;
    Node* cat = Node::Create("cat");
    int ended = 0;
    Vec3 atEnd{-1, -1, -1};
    // Records where the cat is at the moment of the call, which lets a test tell whether the end
    // call came before or after the final placement. It reads the cat, so it suits only jumps
    // whose cat is still alive at the end.
    std::function<void()> OnEnd() {
        return [this] {
            ++ended;
            atEnd = cat->position();
        };
    }
};

TEST_F(BrindleJump, FollowsTheArcAndLandsExactlyAfterTheEndCall) {
    w.StepFrames(1);
    cat->SetPosition({0, 0, 0});
    // Arc height: 50 above the path plus the 100 the cat climbs.
    RoutineHandle h = OrvoExtensions::JumpTo(cat, {300, 100, 0}, 50, 1.f, OnEnd());
    ASSERT_NE(w.Find("===COROUTINE RUNNER==="), nullptr);
    EXPECT_TRUE(h.IsRunning());

    w.StepFrames(30);  // the last placement used half the duration
    // Half of 300 across; upwards, 50 along the straight path plus the full arc height of 150,
    // since the curve is 1 at mid time.
    EXPECT_NEAR(cat->position().x, 150, 0.5f);
    EXPECT_NEAR(cat->position().y, 50 + 150, 0.5f);

    // One frame before the end the straight path is only at about 98.3, so the rest of the arc has
    // to keep the cat above 100.
    float lowest = 1e9f;
    for (int i = 0; i < 29; ++i) {
        w.StepFrames(1);
        lowest = std::min(lowest, cat->position().y);
    }
    EXPECT_GT(lowest, 100) << "stays above the landing point until it lands";
    EXPECT_EQ(ended, 0);

    w.StepFrames(3);
    EXPECT_EQ(ended, 1);
    EXPECT_NE(atEnd, (Vec3{300, 100, 0})) << "the end call comes before the landing";
    EXPECT_EQ(cat->position(), (Vec3{300, 100, 0}));
    EXPECT_FALSE(h.IsRunning());
    w.Step(1);
    EXPECT_EQ(ended, 1);
}

// The explicit start replaces the node's own position. Both ends are at height 40, so no climb is
// added to the arc height of 80.
TEST_F(BrindleJump, StartsFromTheGivenStartPosition) {
    cat->SetPosition({-200, 40, 0});
    OrvoExtensions::JumpTo(cat, {200, 40, 0}, 80, 0.5f, OnEnd(), Vec3{0, 40, 0});
    EXPECT_EQ(cat->position(), (Vec3{0, 40, 0})) << "put at the start at once";
    w.StepFrames(2);
    EXPECT_GT(cat->position().x, 0);
    EXPECT_GT(cat->position().y, 40);
    w.Step(0.6f);
    EXPECT_EQ(cat->position(), (Vec3{200, 40, 0}));
    EXPECT_EQ(ended, 1);
}

// No frame is stepped before the checks: the end call and the landing both happen inside JumpTo,
// in that order.
TEST_F(BrindleJump, ZeroTimeLandsOnTheFirstFrameAfterTheEndCall) {
    cat->SetPosition({10, 20, 0});
    RoutineHandle h = OrvoExtensions::JumpTo(cat, {-50, 300, 0}, 100, 0, OnEnd());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(atEnd, (Vec3{10, 20, 0}));
    EXPECT_EQ(cat->position(), (Vec3{-50, 300, 0}));
    EXPECT_FALSE(h.IsRunning());

    // A broken duration lands at once too instead of flying forever.
    OrvoExtensions::JumpTo(cat, {0, 0, 0}, 100, std::nanf(""), OnEnd());
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(cat->position(), (Vec3{0, 0, 0}));
    w.StepFrames(5);
    EXPECT_EQ(ended, 2);
}

// The end call still comes when the cat is gone, so callers waiting for it are not left hanging.
// The callback here only counts, as it must not touch the destroyed node.
TEST_F(BrindleJump, AJumperDestroyedOnTheWayEndsTheJumpWithOneEndCall) {
    int gone = 0;
    RoutineHandle h = OrvoExtensions::JumpTo(cat, {100, 0, 0}, 50, 1.f, [&] { ++gone; });
    w.StepFrames(10);
    cat->Destroy();
    w.StepFrames(3);
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(h.IsRunning());
    w.Step(1.5f);
    EXPECT_EQ(gone, 1);

    RoutineHandle none = OrvoExtensions::JumpTo(nullptr, {100, 0, 0}, 50, 1.f, [&] { ++gone; });
    EXPECT_EQ(gone, 2) << "no jumper: ended at once";
    EXPECT_FALSE(none.IsRunning());
}
