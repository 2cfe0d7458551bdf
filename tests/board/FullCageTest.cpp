#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BoardFixture.h"

using namespace engine;
using boardtest::FakeBoard;
using boardtest::StepUntil;

namespace {
constexpr double kTol = TestWorld::kFrame + 1e-6;
}

TEST(FullCage, CatsLeaveInRandomOrderAndTheCageEmptiesAtThreeSeconds) {
    std::set<std::vector<int>> orders;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        TestWorld::Options opts;
        opts.seed = seed;
        TestWorld w(opts);
        FakeBoard board(w, {"PPP.", "P...", "GG..", "...."});
        board.Press(0);
        board.Press(1);  // cage 1 is now full of pink
        const double filled = w.Now();
        ASSERT_TRUE(board.cage(1)->IsFullCats());
        CatController* cats[4];
        Ref<CatController> refs[4];
        for (int s = 0; s < 4; ++s) cats[s] = board.cat(1, s), refs[s] = cats[s];

        // A newer move in another cage keeps its entry: the effect takes only the move into
        // the full cage.
        w.Step(0.5f);
        board.Press(2);
        board.Press(3);
        ASSERT_EQ(board.gm->BackStepsList.size(), 2u);
        int hands = board.handMoves;
        board.Press(1);  // ignored while full of one kind
        EXPECT_EQ(board.handMoves, hands);
        EXPECT_EQ(board.gm->CURRENT_STEP(), STEP::START);

        double start[4] = {-1, -1, -1, -1};
        double entryGone = -1;
        int soundsAtLeave = -1;
        while (w.Now() - filled < 2.9) {
            w.StepFrames(1);
            double t = w.Now() - filled;
            if (entryGone < 0 && board.gm->BackStepsList.size() == 1) {
                entryGone = t;
                soundsAtLeave = board.fullSounds;
            }
            for (int s = 0; s < 4; ++s) {
                if (start[s] < 0 && refs[s] && cats[s]->isDoEnd) start[s] = t;
            }
        }
        EXPECT_NEAR(entryGone, CageController::kFullCageLeaveAt, kTol);
        ASSERT_EQ(board.gm->BackStepsList.size(), 1u);
        EXPECT_EQ(board.gm->BackStepsList[0].CurrentCage.Get(), board.cage(3));
        EXPECT_EQ(soundsAtLeave, 1);
        EXPECT_EQ(board.fullSounds, 1);

        std::vector<int> order{0, 1, 2, 3};
        std::sort(order.begin(), order.end(), [&](int a, int b) { return start[a] < start[b]; });
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(start[order[k]], 1.5 + 0.05 * k, kTol) << "cat " << k;
            EXPECT_FALSE(refs[k]) << "gone before the refresh";
        }
        orders.insert(order);

        // Until the refresh the cage still counts as full of one kind.
        EXPECT_EQ(board.Seats(1), "PPPP");
        EXPECT_TRUE(board.cage(1)->IsFullCats());
        double emptied = StepUntil(w, [&] { return board.cage(1)->IsEmptyCage(); }, 1);
        EXPECT_NEAR(w.Now() - filled, CageController::kFullCageRefreshAt, kTol);
        EXPECT_GE(emptied, 0);
        EXPECT_EQ(board.AllSeats(), (std::vector<std::string>{"....", "....", "....", "GG.."}));
    }
    EXPECT_GT(orders.size(), 1u) << "the leave order is drawn at random";
}

TEST(FullCage, ARefreshWhileItsCatsLeaveNeverCatchesTheCageHalfEmpty) {
    TestWorld w;
    FakeBoard board(w, {"PPP.", "P...", "G...", "....", "GG.."});
    board.Press(0);
    board.Press(1);
    const double filled = w.Now();
    board.gm->CheckFullAllCage();  // the effect is already running: not started twice
    board.Press(2);  // picks a grey, to be dropped while the pinks go
    // The first leaving cat is gone 2.4 s after the filling, the last one 2.55 s after.
    w.Step(2.47f - static_cast<float>(w.Now() - filled));
    Ref<CatController> left[4];
    int gone = 0;
    for (int s = 0; s < 4; ++s) {
        left[s] = board.cage(1)->StandPositionLists[s]->AssignedCat;
        gone += left[s] ? 0 : 1;
    }
    ASSERT_GT(gone, 0);
    ASSERT_LT(gone, 4);
    board.Press(3);  // a move: every seat is refreshed
    EXPECT_EQ(board.Seats(3), "G...");
    EXPECT_EQ(board.Seats(1), "PPPP");
    // Still full of one kind: no drop can land on the leaving cats' seats. It waits, and
    // lands once the cage counts as empty.
    board.Press(4);
    board.Press(1);
    EXPECT_EQ(board.Seats(1), "PPPP");
    EXPECT_EQ(board.Seats(4), "GG..");
    EXPECT_EQ(board.gm->WaitingDrop.Get(), board.cage(1));
    StepUntil(w, [&] { return board.Seats(1) != "PPPP"; }, 1);
    EXPECT_NEAR(w.Now() - filled, CageController::kFullCageRefreshAt, kTol);
    EXPECT_EQ(board.Seats(1), "GG..");
    EXPECT_EQ(board.Seats(4), "....");
    EXPECT_EQ(board.fullSounds, 1);
}

TEST(FullCage, ResultScreenOpensAboutThreePointSixSecondsAfterTheLastCageFilled) {
    TestWorld w;
    FakeBoard board(w, {"PPP.", "P..."});
    board.Press(0);
    board.Press(1);
    const double filled = w.Now();
    w.Step(3.5f);
    EXPECT_EQ(board.resultOpened, 0);
    ASSERT_GT(StepUntil(w, [&] { return board.resultOpened > 0; }, 1), 0);
    EXPECT_NEAR(board.resultOpenedAt - filled, 3.6, kTol);
    EXPECT_EQ(board.timeDelays.back(), (std::pair<float, int>{0, 100}));
    // The board is won: background presses do nothing now.
    int hands = board.handMoves;
    w.PressAt({100, 100});
    EXPECT_EQ(board.handMoves, hands);
}

TEST(FullCage, AFullCageDestroyedWithItsBoardTouchesNothingLater) {
    TestWorld w;
    FakeBoard board(w, {"PPP.", "P...", "G..."});
    board.Press(0);
    board.Press(1);
    board.Build({"G...", "....", "...."});
    board.gm->OnBoardBuilt();
    board.Press(0);
    board.Press(1);
    ASSERT_EQ(board.gm->BackStepsList.size(), 1u);
    w.Step(4);
    EXPECT_EQ(board.gm->BackStepsList.size(), 1u);  // the old cage's effect died with it
    EXPECT_EQ(board.fullSounds, 0);
    EXPECT_EQ(board.AllSeats(), (std::vector<std::string>{"....", "G...", "...."}));
}

// The effect's steps count real time and the cats' flights game time: a game sent to the
// background while its cats leave still finds the cage empty at the refresh, and is won.
TEST(FullCage, ACageClearingWhileTheGameIsInTheBackgroundIsEmptyAtItsRefresh) {
    TestWorld w;
    FakeBoard board(w, {"PPP.", "P..."});
    board.Press(0);
    board.Press(1);
    w.Step(1.6f);  // the first cats are on their way
    w.engine().SetPaused(true);
    w.Step(2.f);  // the refresh comes while the game clock stands still
    EXPECT_EQ(board.Seats(1), "....");
    EXPECT_TRUE(board.cage(1)->IsEmptyCage());
    w.engine().SetPaused(false);
    w.Step(1.5f);
    EXPECT_EQ(board.SceneSeats(1), "....") << "the cats flew off once the game was back";
    EXPECT_EQ(board.resultOpened, 1) << "and the level is won";
}
