/*
 * Drives the move engine through a fake board whose cages are written as strings, one letter per
 * cat, a dot per empty seat, seat 0 first. A press either picks the top run of a cage, unpicks it,
 * drops it or picks another run, and the tests read the result from the seats, the step, the
 * picked list and the counters. Seat assignments change during the press itself, while the cats in
 * the scene catch up as time is stepped. That is why seats are compared both before and after
 * stepping. Later tests cover undo entries, the delayed win check, clearing full cages, presses on
 * the background and rebuilding under a selection.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"

using namespace engine;
using boardtest::FakeBoard;
using boardtest::Outlined;
using boardtest::PickedSeats;

namespace {

struct PressCase {
    const char* name;
    std::vector<std::string> board;
    std::vector<int> presses;  // cage indices, in order
    std::vector<std::string> after;
    STEP step;
    // A negative value makes PressTable skip the comparison, so such a row says nothing about
    // CurrentCage.
    int currentCage;             // -1: none expected
    std::vector<int> picked;     // seat indices of the picked run, top first
    // In these rows each run picked adds one, including a run picked in place of another; dropping
    // and unpicking add none.
    int vibrations;
    // Counts the presses that were acted on, even one on an empty cage. A cage full of one kind
    // adds nothing, so presses {1, 0, 0} on "GGGG", "P..." give 1.
    int handMoves;
};

// A drop is limited by the free seats of the target. With "PPP." pressed onto "GP.." two seats are
// free, so two pinks move and the one in seat 0 stays picked: the step remains END, the current
// cage remains 0 and picked is {0}. Once a whole run has moved, the step is START and the current
// cage is the target.
const PressCase kCases[] = {
    {"start on an empty cage: only the hand moves", {"....", "P..."}, {0}, {"....", "P..."}, STEP::START, -1, {}, 0, 1},
    {"start on a cage with cats: pick its run", {"GPP.", "...."}, {0}, {"GPP.", "...."}, STEP::END, 0, {2, 1}, 1, 1},
    {"press the picked cage again: unpick", {"GPP.", "...."}, {0, 0}, {"GPP.", "...."}, STEP::START, -1, {}, 1, 2},
    {"drop on an empty cage: the whole run moves", {"GPP.", "...."}, {0, 1}, {"G...", "PP.."}, STEP::START, 1, {}, 1, 2},
    {"drop on another top kind: that run is picked instead", {"GPP.", "PG.."}, {0, 1}, {"GPP.", "PG.."}, STEP::END, 1, {1}, 2, 2},
    {"drop on a full cage of the same top kind: its run is picked", {".PPP", "GGPP"}, {0, 1}, {".PPP", "GGPP"}, STEP::END, 1, {3, 2}, 2, 2},
    {"drop with room for all: everything moves", {"PPP.", "P..."}, {0, 1}, {"....", "PPPP"}, STEP::START, 1, {}, 1, 2},
    {"drop with room for some: the rest stays picked", {"PPP.", "GP.."}, {0, 1}, {"P...", "GPPP"}, STEP::END, 0, {0}, 1, 2},
    {"a cage full of one kind ignores presses, picked or not", {"GGGG", "P..."}, {1, 0, 0}, {"GGGG", "P..."}, STEP::END, 1, {0}, 1, 1},
    {"after a partial drop, pressing the source unpicks", {"PPP.", "GP.."}, {0, 1, 0}, {"P...", "GPPP"}, STEP::START, -1, {}, 1, 3},
    {"after a partial drop, the rest can go elsewhere", {"PPP.", "GP..", "...."}, {0, 1, 2}, {"....", "GPPP", "P..."}, STEP::START, 2, {}, 1, 3},
};

}  // namespace

TEST(MoveEngine, PressTable) {
    for (const PressCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh world and board for each row keep the vibration and hand counts from carrying
        // over.
        TestWorld w;
        FakeBoard board(w, c.board);
        for (int i : c.presses) board.Press(static_cast<std::size_t>(i));
        // No time has passed yet, so this shows that seats are reassigned by the press and not by
        // the landing.
        EXPECT_EQ(board.AllSeats(), c.after);
        w.Step(1);  // every cat has landed
        EXPECT_EQ(board.AllSeats(), c.after);
        for (std::size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(board.SceneSeats(i), c.after[i]);
        EXPECT_EQ(board.gm->CURRENT_STEP(), c.step);
        if (c.currentCage >= 0) {
            EXPECT_EQ(board.gm->CurrentCage.Get(), board.cage(static_cast<std::size_t>(c.currentCage)));
        }
        EXPECT_EQ(PickedSeats(board.gm), c.picked);
        EXPECT_EQ(w.Vibrations(), c.vibrations);
        EXPECT_EQ(board.handMoves, c.handMoves);
        // Exactly the picked cats wear the outline once everything has landed.
        int outlined = 0;
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            for (int s = 0; s < 4; ++s) {
                if (CatController* cat = board.cat(i, s); cat && Outlined(cat)) ++outlined;
            }
        }
        EXPECT_EQ(outlined, static_cast<int>(c.picked.size()));
        // The count alone could match with the wrong cats outlined; this ties the outlines to the
        // picked seats.
        for (const auto& s : board.gm->FirstChosenList) EXPECT_TRUE(Outlined(s->AssignedCat.Get()));
    }
}

TEST(MoveEngine, SecondPressResetsIdleHintAndMoveRecordsOneUndoEntry) {
    TestWorld w;
    FakeBoard board(w, {"GPP.", "P...", "...."});
    board.Press(0);
    // A pick alone leaves the idle hint as it was; the drop below is what resets it.
    EXPECT_TRUE(board.timeDelays.empty());
    board.Press(1);
    ASSERT_EQ(board.timeDelays.size(), 1u);
    EXPECT_EQ(board.timeDelays[0], (std::pair<float, int>{0.7f, 10}));
    ASSERT_EQ(board.gm->BackStepsList.size(), 1u);
    const auto& e = board.gm->BackStepsList[0];
    EXPECT_EQ(e.index, 0);
    EXPECT_EQ(e.CurrentCage.Get(), board.cage(1));
    EXPECT_EQ(e.BackCage.Get(), board.cage(0));
    EXPECT_GE(board.undoButtonRefreshes, 1) << "the screen hears of the new entry";
    // During the move the second list holds the destination's four seats.
    ASSERT_EQ(board.gm->SecondChosenList.size(), 4u);
    EXPECT_EQ(board.gm->SecondChosenList[0].Get(), board.cage(1)->StandPositionLists[0].Get());
    // No time is stepped between the moves, so this picks cats that were only just dropped. Cage 1
    // holds "PPP." by now, its own pink plus two from cage 0, and all three go on to cage 2.
    board.Press(1);
    board.Press(2);
    ASSERT_EQ(board.gm->BackStepsList.size(), 2u);
    EXPECT_EQ(board.gm->BackStepsList[1].index, 1);
    EXPECT_EQ(board.AllSeats(), (std::vector<std::string>{"G...", "....", "PPP."}));
}

TEST(MoveEngine, StepAlwaysFollowsThePickedRun) {
    TestWorld w;
    FakeBoard board(w, {"GPP.", "...."});
    GameManager* gm = board.gm;
    gm->CURRENT_STEP(STEP::END);  // nothing picked: the value is ignored
    EXPECT_EQ(gm->CURRENT_STEP(), STEP::START);
    // Filling the list directly, without a press, shows that the step and CurrentCage are derived
    // from the picked seats: passing START below still yields END, and the cage is the one owning
    // the seat.
    gm->FirstChosenList.emplace_back(board.cage(0)->StandPositionLists[2].Get());
    gm->CURRENT_STEP(STEP::START);
    EXPECT_EQ(gm->CURRENT_STEP(), STEP::END);
    EXPECT_EQ(gm->CurrentCage.Get(), board.cage(0));
}

TEST(MoveEngine, WinIsCheckedSixTenthsAfterEachRefresh) {
    TestWorld w;
    FakeBoard board(w, {"P...", "...."});
    // Emptying the seats by hand: the result opens only once a refresh's check runs.
    board.cat(0, 0)->node()->Destroy();
    w.StepFrames(1);
    board.ReloadAllCages();
    // Two seconds is well beyond the win delay, so a check scheduled by the reload would have
    // shown up by now.
    w.Step(2);
    EXPECT_EQ(board.resultOpened, 0);
    board.gm->UpdateAllTypeCat();
    double t = boardtest::StepUntil(w, [&] { return board.resultOpened > 0; });
    // Time advances in whole frames, so the result may open up to one frame off the exact delay.
    EXPECT_NEAR(t, GameManager::kWinCheckDelay, TestWorld::kFrame + 1e-6);
    ASSERT_FALSE(board.timeDelays.empty());
    EXPECT_EQ(board.timeDelays.back(), (std::pair<float, int>{0, 100}));
}

TEST(MoveEngine, CheckFullAllCageStartsEveryFullCage) {
    TestWorld w;
    FakeBoard board(w, {"PPPP", "GGGG", "PPP."});
    board.gm->CheckFullAllCage();
    // Long enough for both full cages to finish clearing. Cage 2 holds a single kind too, but its
    // empty seat keeps it out.
    w.Step(3.1f);
    EXPECT_EQ(board.AllSeats(), (std::vector<std::string>{"....", "....", "PPP."}));
    EXPECT_EQ(board.fullSounds, 2);
}

TEST(BackgroundPress, ActsOnTheNearestCageAndIsIgnoredAfterAWin) {
    TestWorld w;
    FakeBoard board(w, {"GPP.", "....", "B...", "...."});
    // Between the rows, slightly nearer cage 2 (left column, second row) than cage 0.
    Vec3 c0 = board.cage(0)->node()->position();
    Vec3 c2 = board.cage(2)->node()->position();
    Vec3 p{c2.x - 200, (c0.y + c2.y) / 2 - 20, 0};
    // World positions have their origin at the canvas centre and hit testing at its corner, hence
    // the added half sizes. The assertion makes sure the background, and not a cage, receives the
    // press.
    ASSERT_EQ(w.engine().input().HitTest(w.engine().root(), {p.x + kCanvasWidth / 2, p.y + kCanvasHeight / 2}),
              board.background);
    w.PressWorld(p);
    EXPECT_EQ(board.gm->CURRENT_STEP(), STEP::END);
    EXPECT_EQ(board.gm->CurrentCage.Get(), board.cage(2));
    EXPECT_EQ(w.Vibrations(), 1);
    auto* bg = board.background->GetComponent<BackgroundController>();
    EXPECT_NEAR(bg->PointerPosition.x, p.x + kCanvasWidth / 2, 1e-3);
    EXPECT_EQ(bg->PointerPosition.z, 0);
    // Next to the right column's empty cage: the picked black cat drops there.
    w.PressWorld(board.cage(3)->node()->position() + Vec3{0, -140, 0});
    EXPECT_EQ(board.Seats(3), "B...");

    board.Build({"....", "...."});  // a won board
    board.gm->OnBoardBuilt();
    // Earlier presses already moved the hand, so the count is compared with this value and not
    // with zero.
    int hands = board.handMoves;
    w.PressWorld(p);
    EXPECT_EQ(board.handMoves, hands);
}

TEST(MoveEngine, ABoardBuiltUnderAPickedRunNeverMovesTheOldCats) {
    TestWorld w;
    FakeBoard board(w, {"GPP.", "...."});
    board.Press(0);
    ASSERT_EQ(board.gm->CURRENT_STEP(), STEP::END);
    // The picked run belongs to the old board. OnBoardBuilt has to drop it and the undo history,
    // or the next press would try to move cats that are gone.
    board.Build({"B...", "...."});
    board.gm->OnBoardBuilt();
    EXPECT_EQ(board.gm->CURRENT_STEP(), STEP::START);
    EXPECT_TRUE(board.gm->BackStepsList.empty());
    board.Press(1);  // an empty cage: nothing to drop
    EXPECT_EQ(board.AllSeats(), (std::vector<std::string>{"B...", "...."}));

    // Even a build that forgets to drop the selection leaves nothing stale to act on.
    board.Press(0);
    // OnBoardBuilt is left out on purpose here, so the press itself has to cope with a selection
    // from the previous board and treat cage 1 as a plain empty cage.
    board.Build({"G...", "...."});
    board.Press(1);
    EXPECT_EQ(board.gm->CURRENT_STEP(), STEP::START);
    EXPECT_EQ(board.AllSeats(), (std::vector<std::string>{"G...", "...."}));
    EXPECT_TRUE(board.gm->BackStepsList.empty());
}

TEST(MoveEngine, WithoutAHostCatsStillTakeOneSeatEach) {
    TestWorld w;
    FakeBoard board(w, {"GPP.", "...."});
    board.gm->SetHost(nullptr);
    board.Press(0);
    board.Press(1);
    // Nothing has been stepped, so without a host the cats must already be in their new seats when
    // the press returns; the undo below works the same way.
    EXPECT_EQ(board.SceneSeats(1), "PP..");
    board.gm->UndoStep();
    EXPECT_EQ(board.SceneSeats(0), "GPP.");
    EXPECT_EQ(w.Vibrations(), 0);  // no screen to vibrate through
}
