/*
 * Presses cages on small fake boards, steps a simulated clock and checks when cats take off, how
 * they fly, what they look like on the way and how they land or leave. A first press picks the run
 * of equal cats on top of a cage and a second press orders the move. Seats change hands at once,
 * while the flights play out over the following frames, so seat data is read straight after a
 * press but motion is polled through flags such as isDoJump and isDoEnd. Seat strings list a cage
 * from its lowest seat upwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"

using namespace engine;
using boardtest::FakeBoard;
using boardtest::Outlined;
using boardtest::StepUntil;

namespace {
// An event is noticed only once a frame has been stepped, so a measured time can be off by up to
// one frame; the 1e-6 absorbs rounding.
constexpr double kTol = TestWorld::kFrame + 1e-6;

// A cat with no SpineAnim gives an empty string instead of a null dereference.
std::string Anim(const CatController* c) { return c->SpineAnim ? c->SpineAnim->CurrentAnimationName(0) : ""; }
}  // namespace

TEST(CatFlight, RunTakesOffElevenHundredthsApartAndLandsAtRest) {
    TestWorld w;
    FakeBoard board(w, {"PPP.", "...."});
    // The index is both the take-off order and the new seat in cage 1: the cat from seat 2 leaves
    // first and gets seat 0.
    CatController* cats[3] = {board.cat(0, 2), board.cat(0, 1), board.cat(0, 0)};  // top of the run first
    board.Press(0);
    for (auto* c : cats) EXPECT_TRUE(Outlined(c));
    board.Press(1);
    const double pressed = w.Now();
    // Each cat already sits in its new seat, lowest seat for the top cat.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(board.cat(1, i), cats[i]);

    // A value of -1 means not seen yet. The tests for a negative value below make each slot keep
    // the first frame on which its event shows.
    double takeOff[3] = {-1, -1, -1}, atRest[3] = {-1, -1, -1}, landed[3] = {-1, -1, -1};
    bool outlinedUntilLanding = true;
    // The last cat is down at about 0.22 + 0.625 s plus one frame, so 1.2 s covers the whole run.
    while (w.Now() - pressed < 1.2) {
        for (int i = 0; i < 3; ++i) {
            CatController* c = cats[i];
            // Sampling comes before the step, so the top cat, which has no wait, is recorded at 0
            // and not one frame late.
            if (takeOff[i] < 0 && c->isDoJump) takeOff[i] = w.Now() - pressed;
            if (takeOff[i] >= 0 && atRest[i] < 0 && Vec3::Distance(c->node()->localPosition(), c->InitialPos) < 1e-3f)
                atRest[i] = w.Now() - pressed;
            // isDoJump is also false while a cat waits for its turn, so a landing counts only
            // after a recorded take-off.
            if (takeOff[i] >= 0 && landed[i] < 0 && !c->isDoJump) landed[i] = w.Now() - pressed;
            if (c->isDoJump && !Outlined(c)) outlinedUntilLanding = false;
        }
        w.StepFrames(1);
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(takeOff[i], 0.11 * i, kTol);
        EXPECT_NEAR(atRest[i] - takeOff[i], 0.625, kTol);
        // The flight ends on the frame after it reaches its rest position.
        EXPECT_NEAR(landed[i] - atRest[i], TestWorld::kFrame, 1e-6);
        EXPECT_FALSE(Outlined(cats[i]));
        EXPECT_FALSE(cats[i]->cvs->overrideSorting);
        // Exact equality, unlike the 1e-3 used in the loop: the landing has to leave the cat
        // precisely on its rest position.
        EXPECT_EQ(cats[i]->node()->localPosition(), cats[i]->InitialPos);
    }
    EXPECT_TRUE(outlinedUntilLanding);
}

TEST(CatFlight, ArcsAboveTheStraightLineAndIsDrawnOnTopFromTheOrder) {
    TestWorld w;
    FakeBoard board(w, {"P...", "P...", "...."});
    CatController* cat = board.cat(0, 0);
    board.Press(0);
    board.Press(1);
    // Drawn above the cages from the order, while still waiting (no wait here: delay 0).
    EXPECT_TRUE(cat->cvs->overrideSorting);
    Vec3 start = cat->StartPos;
    // Starts far below any real height so that the first sample replaces it.
    float highest = -1e9f;
    for (int f = 0; f < 38; ++f) {
        w.StepFrames(1);
        // The cat's time serves as the fraction of the flight done. Clamping it keeps the
        // reference line between its two end points.
        float c = std::clamp(cat->time, 0.f, 1.f);
        float lineY = start.y + (cat->InitialPos.y - start.y) * c;
        highest = std::max(highest, cat->node()->localPosition().y - lineY);
    }
    // The peak can fall between two sampled frames, hence the tolerance of 2 units.
    EXPECT_NEAR(highest, CatController::kJumpHeight, 2);
}

TEST(CatFlight, MirroredCatLandsFacingTheDefaultWayAndBumpsThePlatform) {
    TestWorld w;
    FakeBoard board(w, {"P...", "...."});
    CatController* cat = board.cat(0, 0);
    // A negative x scale mirrors the cat before it flies; landing has to make it positive again.
    cat->node()->SetLocalScale({-1, 1, 1});
    board.Press(0);
    board.Press(1);
    Node* plat = board.cage(1)->platform->node();
    Vec3 rest = board.cage(1)->PlatformInitialPos;
    ASSERT_GT(StepUntil(w, [&] { return !cat->isDoJump; }, 1), 0);
    EXPECT_GT(cat->node()->localScale().x, 0);
    // Checked on the landing frame itself, when the platform is at its lowest. One bump time plus
    // a frame later it must be back exactly at rest.
    EXPECT_NEAR(plat->localPosition().y, rest.y - CageController::kPlatformDrop, 1e-3);
    w.Step(CageController::kPlatformBumpTime + TestWorld::kFrame);
    EXPECT_EQ(plat->localPosition(), rest);
}

TEST(CatFlight, BodyAnimationsChainFromTakeOffToIdle) {
    TestWorld w;
    FakeBoard board(w, {"P...", "...."});
    CatController* cat = board.cat(0, 0);
    EXPECT_EQ(Anim(cat), "idle");
    board.Press(0);
    board.Press(1);
    EXPECT_EQ(Anim(cat), "jump1");
    // Seeded with the current animation, so back() is valid and a name is added only when it
    // changes. Many frames of one animation collapse into one entry.
    std::vector<std::string> seen{"jump1"};
    for (int f = 0; f < 120; ++f) {
        w.StepFrames(1);
        if (Anim(cat) != seen.back()) seen.push_back(Anim(cat));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"jump1", "jump2", "jump3", "idle"}));
}

TEST(CatFlight, RestingCatFidgetsEveryThreeToElevenSeconds) {
    TestWorld w;
    FakeBoard board(w, {"P...", "...."});
    CatController* cat = board.cat(0, 0);
    std::vector<double> fidgets;
    std::string last = Anim(cat);
    double start = w.Now();
    // With gaps of at most 11 s, five fidgets need at most 55 s, so 60 s is enough for the count
    // asserted below.
    while (w.Now() - start < 60) {
        w.StepFrames(1);
        std::string a = Anim(cat);
        // Only the change into idle2 counts, because one fidget spans many frames.
        if (a == "idle2" && last != "idle2") fidgets.push_back(w.Now() - start);
        last = a;
    }
    ASSERT_GE(fidgets.size(), 5u);
    // The first cycle of the fidget ends back in the idle loop.
    EXPECT_EQ(Anim(cat) == "idle" || Anim(cat) == "idle2", true);
    double prev = 0;
    for (double t : fidgets) {
        // Both ends of a gap are sampled times, each with its own frame of error, so the tolerance
        // is doubled.
        EXPECT_GE(t - prev, 3 - 2 * kTol);
        EXPECT_LE(t - prev, 11 + 2 * kTol);
        prev = t;
    }
}

TEST(CatFlight, StoppingTheCatsTweensNeverCancelsAPendingTakeOff) {
    TestWorld w;
    FakeBoard board(w, {"PP..", "...."});
    CatController* second = board.cat(0, 0);
    board.Press(0);
    board.Press(1);
    EXPECT_FALSE(second->isDoJump);  // waits 0.11 s
    // Kills by owner. If the wait before take-off were a tween owned by the cat, this call would
    // remove it and the cat would never leave.
    Tweens::Kill(static_cast<const Object*>(second));
    second->LoopDoIdle2();  // restarts the fidget timer, which also stops the cat's tweens
    EXPECT_GT(StepUntil(w, [&] { return second->isDoJump; }, 0.5), 0);
}

TEST(CatFlight, FlatBodiedCatFliesOutlinesAndLandsWithoutAnimations) {
    TestWorld w;
    FakeBoard board(w, {"....", "...."});
    w.engine().resources().RegisterTemplate("FlatPink", [](Node& root) { BuildCatTemplate(root, TYPE_CAT::PINK, false); });
    // The cat is placed under the seat's node by hand, so the cage learns of it only through the
    // reload that follows.
    Resources::Instantiate("FlatPink", board.cage(0)->StandPositionLists[0]->node());
    board.ReloadAllCages();
    w.StepFrames(1);
    CatController* cat = board.cat(0, 0);
    ASSERT_EQ(cat->SpineAnim, nullptr);
    ASSERT_NE(cat->Image, nullptr);
    EXPECT_EQ(Tweens::IsTweening(static_cast<const Object*>(cat)), false);  // no fidget timer
    board.Press(0);
    // A flat cat shows its outline by a swapped image material, and landing sets that material
    // back to null.
    EXPECT_EQ(cat->Image->material, cat->Outline_image);
    board.Press(1);
    ASSERT_GT(StepUntil(w, [&] { return !cat->isDoJump; }, 1), 0);
    EXPECT_EQ(cat->Image->material, nullptr);
    EXPECT_EQ(cat->node()->localPosition(), cat->InitialPos);
    EXPECT_EQ(board.cat(1, 0), cat);
}

TEST(CatFlight, ACatMovedAgainMidFlightWaitsWhereItIsThenFliesOn) {
    TestWorld w;
    FakeBoard board(w, {"PP..", "....", "...."});
    CatController* low = board.cat(0, 1);  // top of the run: lands lowest in cage 1
    board.Press(0);
    board.Press(1);
    w.StepFrames(15);
    ASSERT_TRUE(low->isDoJump);
    // `low` now sits in seat 0 of cage 1 with the other cat above it, so the order of the run is
    // reversed for the next move.
    board.Press(1);  // picks both again, the other cat on top now
    board.Press(2);  // `low` goes second: it waits 0.11 s before its new take-off
    ASSERT_EQ(board.cat(2, 1), low);
    // World position, because the local one is relative to a parent and the cat now belongs to a
    // seat in another cage.
    Vec3 held = low->node()->position();
    for (int f = 0; f < 5; ++f) {
        w.StepFrames(1);
        EXPECT_EQ(low->node()->position(), held) << "frame " << f;
    }
    double t = StepUntil(w, [&] { return low->isDoJump; }, 1);
    EXPECT_GE(t, 0);
    ASSERT_GT(StepUntil(w, [&] { return !low->isDoJump; }, 1), 0);
    EXPECT_EQ(low->node()->localPosition(), low->InitialPos);
    EXPECT_EQ(board.AllSeats(), (std::vector<std::string>{"....", "....", "PP.."}));
}

TEST(CatLeave, LeavingCatIsGoneNineTenthsAfterItsOwnStart) {
    TestWorld w;
    FakeBoard board(w, {"P...", "...."});
    CatController* cat = board.cat(0, 0);
    // The Ref turns false once the cat is destroyed, which a raw pointer cannot show. After that,
    // `cat` must not be used.
    Ref<CatController> ref(cat);
    cat->DoAnimEnd(0.2f);
    EXPECT_TRUE(cat->cvs->overrideSorting);
    double start = StepUntil(w, [&] { return cat->isDoEnd; }, 1);
    EXPECT_NEAR(start, 0.2, kTol);
    // Counted from the start of the leaving, so the 0.2 s delay is not part of the expected time.
    double gone = StepUntil(w, [&] { return !ref; }, 2);
    EXPECT_NEAR(gone, CatController::kEndGone, kTol);
    board.ReloadAllCages();
    EXPECT_EQ(board.Seats(0), "....");
}

TEST(CatFlight, ACatPickedAgainInTheAirKeepsItsOutlineWhenItLands) {
    TestWorld w;
    FakeBoard board(w, {"PP..", "....", "G..."});
    board.Press(0);
    board.Press(1);
    CatController* flying = board.cat(1, 0);
    board.Press(1);  // picks both again while they fly in
    ASSERT_EQ(board.gm->FirstChosenList.size(), 2u);
    // The cat in seat 1 took off 0.11 s after the other, so when its sorting override ends both
    // have landed. An outline still shown then comes from the new pick.
    ASSERT_GT(StepUntil(w, [&] { return !board.cat(1, 1)->cvs->overrideSorting; }, 1), 0);
    EXPECT_TRUE(Outlined(flying));
    EXPECT_TRUE(Outlined(board.cat(1, 1)));
    board.Press(1);  // unpicked: the outline goes
    EXPECT_FALSE(Outlined(flying));
}
