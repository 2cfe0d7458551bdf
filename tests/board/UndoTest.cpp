#include <gtest/gtest.h>

#include "BoardFixture.h"

using namespace engine;
using boardtest::FakeBoard;
using boardtest::Outlined;
using boardtest::StepUntil;

namespace {
constexpr double kTol = TestWorld::kFrame + 1e-6;
using Seats = std::vector<std::string>;
}  // namespace

TEST(Undo, SendsBackTheWholeRunAsFarAsTheSourceHasRoom) {
    struct Case {
        const char* name;
        Seats board;
        std::vector<int> presses;
        Seats afterMove, afterUndo;
    };
    const Case cases[] = {
        // One pink moved onto a pink: both go back, the one that sat there before too.
        {"more than were moved", {"GP..", "GP.."}, {0, 1}, {"G...", "GPP."}, {"GPP.", "G..."}},
        {"only as many as fit", {"GGP.", "PP.."}, {0, 1}, {"GG..", "PPP."}, {"GGPP", "P..."}},
        {"a run of two back in order", {"BPP.", "...."}, {0, 1}, {"B...", "PP.."}, {"BPP.", "...."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        FakeBoard board(w, c.board);
        for (int i : c.presses) board.Press(static_cast<std::size_t>(i));
        w.Step(1);
        EXPECT_EQ(board.AllSeats(), c.afterMove);
        board.gm->UndoStep();
        EXPECT_EQ(board.AllSeats(), c.afterUndo);
        w.Step(1);
        for (std::size_t i = 0; i < c.afterUndo.size(); ++i) EXPECT_EQ(board.SceneSeats(i), c.afterUndo[i]);
        EXPECT_TRUE(board.gm->BackStepsList.empty());
        EXPECT_EQ(board.gm->CURRENT_STEP(), STEP::START);
    }
}

TEST(Undo, ClearsTheSelectionAndStaggersTheFlightsFromTheLowestSeat) {
    TestWorld w;
    FakeBoard board(w, {"GPP.", "....", "B..."});
    board.Press(0);
    board.Press(1);
    w.Step(1);
    board.Press(2);  // a picked black cat is dropped by the undo
    ASSERT_TRUE(Outlined(board.cat(2, 0)));
    CatController* top = board.cat(1, 1);
    CatController* second = board.cat(1, 0);
    board.gm->UndoStep();
    EXPECT_FALSE(Outlined(board.cat(2, 0)));
    EXPECT_TRUE(board.gm->FirstChosenList.empty());
    EXPECT_EQ(board.cat(0, 1), top);  // the top of the run goes into the lowest empty seat
    EXPECT_EQ(board.cat(0, 2), second);
    double t0 = StepUntil(w, [&] { return top->isDoJump; }, 1);
    EXPECT_NEAR(t0, 0, kTol);
    double t1 = StepUntil(w, [&] { return second->isDoJump; }, 1);
    EXPECT_NEAR(t0 + t1, 0.11, kTol);
}

TEST(Undo, CatsStillWaitingOrInTheAirTurnRoundAndFlyBack) {
    struct Case {
        const char* name;
        float after;  // seconds after the drop
    };
    for (const Case& c : {Case{"before the last take-off", 0.05f}, Case{"high in the air", 0.25f}}) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        FakeBoard board(w, {"GPP.", "...."});
        board.Press(0);
        board.Press(1);
        w.Step(c.after);
        CatController* top = board.cat(1, 1);
        ASSERT_TRUE(board.gm->CanUndo());
        ASSERT_TRUE(board.gm->UndoStep());
        EXPECT_EQ(board.AllSeats(), (Seats{"GPP.", "...."}));
        EXPECT_TRUE(board.gm->BackStepsList.empty());
        w.Step(1.5f);
        EXPECT_EQ(board.SceneSeats(0), "GPP.");
        EXPECT_FALSE(top->isDoJump);
        EXPECT_EQ(top->node()->localPosition(), top->InitialPos) << "landed back in its seat";
    }
}

TEST(Undo, AFillingMoveWaitsAndItsCageLeavingTakesTheMovesIntoItButNoOther) {
    TestWorld w;
    // Cage 0 fills from cages 1 and 3; a grey goes from cage 2 to cage 4 meanwhile.
    FakeBoard board(w, {"PP..", "P...", "GG..", "P...", "...."});
    board.Press(1);
    board.Press(0);  // entry 0: into cage 0
    w.Step(0.7f);
    board.Press(3);
    board.Press(0);  // entry 1: fills cage 0
    ASSERT_TRUE(board.cage(0)->IsFullCats());
    EXPECT_FALSE(board.gm->CanUndo()) << "the filling move cannot be taken back";
    EXPECT_FALSE(board.gm->UndoStep());
    board.Press(2);
    board.Press(4);  // entry 2, during the effect
    w.Step(0.7f);
    ASSERT_EQ(board.gm->BackStepsList.size(), 3u);
    w.Step(0.9f);  // 1.6 s: the pinks leave
    ASSERT_EQ(board.gm->BackStepsList.size(), 1u) << "both moves into cage 0 are gone";
    EXPECT_EQ(board.gm->BackStepsList[0].CurrentCage.Get(), board.cage(4)) << "the grey's move is kept";
    ASSERT_TRUE(board.gm->UndoStep());
    EXPECT_EQ(board.AllSeats(), (Seats{"PPPP", "....", "GG..", "....", "...."}));
}

TEST(Undo, PassesOverMovesWithNothingLeftAndWaitsForAGivingCageThatIsClearing) {
    TestWorld w;
    FakeBoard board(w, {"PG..", "....", "PPP.", "...."});
    board.Press(0);
    board.Press(3);  // entry 0: grey from cage 0 to cage 3
    w.Step(0.7f);
    board.Press(0);
    board.Press(1);  // entry 1: pink from cage 0 to cage 1
    w.Step(0.7f);
    board.Press(1);
    board.Press(2);  // entry 2: that pink on to cage 2, which fills and leaves
    w.Step(1.6f);
    ASSERT_EQ(board.gm->BackStepsList.size(), 2u) << "entry 2 went with cage 2";
    // Entry 1's cat has left the board with cage 2: nothing of it to take back. Entry 0
    // sends the grey home.
    EXPECT_EQ(board.gm->UndoableStep(), 0);
    ASSERT_TRUE(board.gm->UndoStep());
    EXPECT_EQ(board.AllSeats(), (Seats{"G...", "....", "PPPP", "...."}));
    EXPECT_TRUE(board.gm->BackStepsList.empty());
    EXPECT_FALSE(board.gm->UndoStep()) << "an empty history";

    // A move out of a cage that then fills and clears: its cats go home once it counts as empty.
    TestWorld w2;
    FakeBoard b2(w2, {"PPG.", "....", "PP.."});
    b2.Press(0);
    b2.Press(1);  // entry 0: grey from cage 0 to cage 1
    w2.Step(0.7f);
    b2.Press(2);
    b2.Press(0);  // entry 1: cage 0 fills with pink
    w2.Step(2.f);
    ASSERT_EQ(b2.gm->BackStepsList.size(), 1u);
    EXPECT_FALSE(b2.gm->CanUndo()) << "cage 0 still counts as full";
    w2.Step(1.1f);  // 3.1 s: cage 0 counts as empty
    ASSERT_TRUE(b2.gm->UndoStep());
    EXPECT_EQ(b2.AllSeats(), (Seats{"G...", "....", "...."}));
}

TEST(Undo, FillingTheGivingCageWithOneKindStartsItsEffect) {
    TestWorld w;
    FakeBoard board(w, {"PPP.", "GP.."});
    board.Press(0);
    board.Press(1);  // two of the three fit
    w.Step(1);
    ASSERT_EQ(board.AllSeats(), (Seats{"P...", "GPPP"}));
    board.gm->UndoStep();  // three pinks fly back: the giving cage is full of pink
    EXPECT_EQ(board.AllSeats(), (Seats{"PPPP", "G..."}));
    EXPECT_TRUE(board.gm->BackStepsList.empty());
    w.Step(3.1f);
    EXPECT_EQ(board.AllSeats(), (Seats{"....", "G..."}));
    EXPECT_EQ(board.fullSounds, 1);
}
