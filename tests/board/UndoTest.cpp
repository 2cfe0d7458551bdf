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

TEST(Undo, RefusedWhileTheTopCatFliesButNotBeforeItTakesOff) {
    TestWorld w;
    FakeBoard board(w, {"GPP.", "...."});
    board.Press(0);
    board.Press(1);
    // The run's last cat (top of the receiving cage) waits 0.11 s: undo is allowed then.
    ASSERT_FALSE(board.cat(1, 1)->isDoJump);
    board.gm->UndoStep();
    EXPECT_EQ(board.AllSeats(), (Seats{"GPP.", "...."}));
    w.Step(1);

    board.Press(0);
    board.Press(1);
    w.Step(0.2f);
    ASSERT_TRUE(board.cat(1, 1)->isDoJump);
    board.gm->UndoStep();
    EXPECT_EQ(board.AllSeats(), (Seats{"G...", "PP.."}));
    EXPECT_EQ(board.gm->BackStepsList.size(), 1u);
    StepUntil(w, [&] { return !board.cat(1, 1)->isDoJump; }, 1);
    board.gm->UndoStep();
    EXPECT_EQ(board.AllSeats(), (Seats{"GPP.", "...."}));
    EXPECT_TRUE(board.gm->BackStepsList.empty());
}

TEST(Undo, RefusedWhileTheReceivingCageIsFullOfOneKind) {
    TestWorld w;
    FakeBoard board(w, {"PP..", "PP.."});
    board.Press(0);
    board.Press(1);
    w.Step(1);
    board.gm->UndoStep();
    EXPECT_EQ(board.AllSeats(), (Seats{"....", "PPPP"}));
    EXPECT_EQ(board.gm->BackStepsList.size(), 1u);
    // From 1.5 s the entry is gone anyway: the filling move can never be taken back.
    w.Step(0.6f);
    EXPECT_TRUE(board.gm->BackStepsList.empty());
}

TEST(Undo, OneUndoDropsEntriesWithNothingLeftAndTakesBackTheNextOne) {
    TestWorld w;
    FakeBoard board(w, {"PG..", "....", "PPP.", "...."});
    board.Press(0);
    board.Press(3);  // entry 0: grey from cage 0 to cage 3
    w.Step(0.7f);
    board.Press(0);
    board.Press(1);  // entry 1: pink from cage 0 to cage 1
    w.Step(0.7f);
    board.Press(2);
    board.Press(1);  // entry 2: three pinks fill cage 1; its effect removes entry 2
    w.Step(3.1f);
    ASSERT_EQ(board.AllSeats(), (Seats{"....", "....", "....", "G..."}));
    ASSERT_EQ(board.gm->BackStepsList.size(), 2u);
    // Entry 1's receiving cage left the board empty: dropped, and entry 0 is taken back.
    board.gm->UndoStep();
    EXPECT_EQ(board.AllSeats(), (Seats{"G...", "....", "....", "...."}));
    EXPECT_TRUE(board.gm->BackStepsList.empty());
    board.gm->UndoStep();  // an empty history: nothing happens
    EXPECT_EQ(board.AllSeats(), (Seats{"G...", "....", "....", "...."}));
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
