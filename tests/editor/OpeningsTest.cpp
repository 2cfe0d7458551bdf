// What a level asks of a player: the safe moves at its start and along its best line, and
// where the losing ones lead.
#include <gtest/gtest.h>

#include "editor/Openings.h"

namespace {

constexpr int E = SolverBoard::kEmpty;

SolverBoard Board(std::vector<std::array<int, 4>> cages) { return SolverBoard{std::move(cages)}; }

const SolverBoard kPartial = Board({{1, 1, 1, E}, {3, 1, 1, E}, {3, 3, 3, E}, {1, 1, 1, E}});

}  // namespace

TEST(Openings, CountTheSafeFirstMovesTheNarrowestPlacesOfTheLineAndTheTrapsBehindTheLosingMoves) {
    struct Case {
        const char* what;
        SolverBoard board;
        int firstMoves, safeFirstMoves, forcedRun, quickDeaths;
        bool partialDrop;
    };
    const Case cases[] = {
        // Both runs can go into the empty cage or onto each other: every move is safe.
        {"all safe", Board({{1, 1, 1, 3}, {E, E, E, E}, {3, 3, 3, 1}}), 2, 2, 1, 0, false},
        // Of four first moves only one leaves a win, and the line needs one exact move three
        // times in a row.
        {"a trap", Board({{1, 2, 3, 4}, {1, 2, 4, 2}, {E, E, E, E}, {3, 2, 3, 3}, {4, 4, 1, 1}}), 4, 1, 3, 0, false},
        // Every first move is safe, but the line passes three positions in a row with one.
        {"narrow", Board({{1, 2, 3, 2}, {3, 1, 4, 1}, {E, E, E, E}, {4, 4, 2, 4}, {3, 3, 1, 2}}), 4, 4, 3, 0, false},
        // One of three first moves loses, and the board it leaves is stuck within three more.
        {"a quick death", Board({{E, E, E, E}, {3, 3, 1, 4}, {4, 1, 1, 4}, {1, 3, 4, 3}}), 3, 2, 1, 1, false},
        // Eight cats of one label, three and two and three on top of cages with one seat free:
        // every drop of them moves one cat of its run, and the one that fits a cage fills it.
        {"partial drops", kPartial, 6, 6, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SolveResult line = Solver::Solve(c.board, {.preferPartialDrops = true});
        ASSERT_TRUE(line.solvable);
        const Openings::Figures f = Openings::Measure(c.board, line);
        EXPECT_TRUE(f.complete);
        EXPECT_TRUE(f.winnable);
        EXPECT_EQ(f.firstMoves, c.firstMoves);
        EXPECT_EQ(f.safeFirstMoves, c.safeFirstMoves);
        EXPECT_EQ(f.forcedRun, c.forcedRun);
        EXPECT_EQ(f.quickDeaths, c.quickDeaths);
        EXPECT_EQ(f.partialDrop, c.partialDrop);
        EXPECT_EQ(f.lineLength, line.moves);
        EXPECT_LE(f.narrowest, f.safeFirstMoves);
        EXPECT_EQ(f.smallestDeadRegion > 0, f.safeFirstMoves < f.firstMoves);
    }
}

TEST(Openings, ABoardThatCannotBeWonHasNoSafeMoveAndABoardAlreadyWonAsksNothing) {
    const SolverBoard dead = Board({{1, 3, 4, 1}, {1, 3, 4, 1}, {3, 3, 4, 4}, {E, E, E, E}});
    const Openings::Figures f = Openings::Measure(dead);
    EXPECT_FALSE(f.winnable);
    EXPECT_GT(f.firstMoves, 0);
    EXPECT_EQ(f.safeFirstMoves, 0);
    EXPECT_GE(f.smallestDeadRegion, 1u) << "the boards still reachable, the losing move's own included";
    EXPECT_EQ(f.lineLength, 0);

    const Openings::Figures won = Openings::Measure(Board({{E, E, E, E}, {E, E, E, E}}));
    EXPECT_EQ(won.firstMoves, 0);
    EXPECT_DOUBLE_EQ(won.SafeShare(), 1.0);
}

TEST(Openings, AShortestWinWithPartialDropsIsPreferredAndSomeBoardsNeedThem) {
    const SolverBoard board = kPartial;
    const SolveResult plain = Solver::Solve(board);
    const SolveResult preferred = Solver::Solve(board, {.preferPartialDrops = true});
    ASSERT_TRUE(plain.solvable);
    ASSERT_TRUE(preferred.solvable);
    EXPECT_EQ(preferred.moves, plain.moves);
    EXPECT_TRUE(Openings::Measure(board, preferred).partialDrop);
    // Without drops that split a run the board takes longer, or cannot be won at all.
    const SolveResult whole = Solver::Solve(board, {.wholeRunsOnly = true});
    EXPECT_TRUE(!whole.solvable || whole.moves > preferred.moves);
}
