/*
 * Checks the solver's move rules and its search on small boards, written as four kind numbers for
 * each cage from the lowest seat up, with no game running. Single moves with known results pin
 * down ApplyMove. The search tests build on it: a solution is accepted when replaying its moves
 * through ApplyMove ends in IsWon. An extra cage takes the number after the last one, so a replay
 * of such a solution needs an empty cage appended to the board first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "editor/Solver.h"

namespace {

constexpr int E = SolverBoard::kEmpty;
// P and G must equal the numbers of TYPE_CAT::PINK and TYPE_CAT::GREY, because the level-reading
// test compares them. The other tests only need the kinds to differ.
constexpr int P = 15;  // pink
constexpr int G = 8;   // grey
constexpr int B = 1;   // black

SolverBoard Board(std::vector<std::array<int, 4>> cages) { return SolverBoard{std::move(cages)}; }

// Replays a solution with the same move rules and checks that it wins.
bool Wins(SolverBoard b, const std::vector<std::pair<int, int>>& moves) {
    for (auto [from, to] : moves) {
        // A refused move fails the replay at once, so a solution with an illegal step cannot pass
        // on the strength of its last board.
        if (!Solver::ApplyMove(b, from, to)) return false;
    }
    return Solver::IsWon(b);
}

}  // namespace

TEST(Solver, AnEmptyBoardIsWonInNoMoves) {
    auto r = Solver::Solve(Board({{E, E, E, E}, {E, E, E, E}}));
    EXPECT_TRUE(r.solvable);
    EXPECT_EQ(r.moves, 0);
    EXPECT_TRUE(r.solution.empty());
}

TEST(Solver, OneMoveFromSolved) {
    auto r = Solver::Solve(Board({{P, P, P, E}, {P, E, E, E}}));
    ASSERT_TRUE(r.solvable);
    EXPECT_EQ(r.moves, 1);
    // Moving 0 to 1 would win in one move as well, three pinks into three free seats. The expected
    // pair therefore also fixes which of the two equal answers the search returns.
    EXPECT_EQ(r.solution, (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST(Solver, FollowsTheDropRules) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 4>> cages;
        int from, to;
        bool moves;
        std::vector<std::array<int, 4>> after;
    };
    // In the first case the run passes over the empty seat 1, takes the pinks from seats 0 and 2
    // and sets them down in seats 0 and 1. In the second the run is three pinks but cage 1 has two
    // free seats, so one pink stays on the grey.
    const Case cases[] = {
        {"run skips empty seats and lands in the lowest empty seats",
         {{P, E, P, E}, {E, E, E, E}}, 0, 1, true, {{E, E, E, E}, {P, P, E, E}}},
        {"partial drop moves as many as fit, top of the run first",
         {{G, P, P, P}, {G, P, E, E}}, 0, 1, true, {{G, P, E, E}, {G, P, P, P}}},
        {"other top kind: nothing moves", {{P, E, E, E}, {G, E, E, E}}, 0, 1, false, {}},
        {"same top kind but no room: nothing moves", {{P, E, E, E}, {G, G, G, P}}, 0, 1, false, {}},
        {"a cage full of one kind cannot be picked", {{P, P, P, P}, {E, E, E, E}}, 0, 1, false, {}},
        {"four of one kind leave the board", {{P, P, E, E}, {P, P, E, E}}, 0, 1, true, {{E, E, E, E}, {E, E, E, E}}},
    };
    for (const auto& c : cases) {
        SolverBoard b = Board(c.cages);
        EXPECT_EQ(Solver::ApplyMove(b, c.from, c.to), c.moves) << c.what;
        // Refused moves leave `after` empty in the table, so the boards are compared only when
        // something moved.
        if (c.moves) {
            EXPECT_EQ(b.cages, c.after) << c.what;
        }
    }
}

TEST(Solver, KnownDeadlockWithOneEmptyCageNeedsTheExtraCage) {
    // Every line of play ends with each top run blocked.
    SolverBoard b = Board({{B, G, P, B}, {B, G, P, B}, {G, G, P, P}, {E, E, E, E}});
    auto without = Solver::Solve(b);
    EXPECT_FALSE(without.solvable);
    // Not solvable and not exhausted together mean that the search ran out of positions, not that
    // it stopped at its limit. That makes the answer a proof that no win exists.
    EXPECT_FALSE(without.exhausted);
    // More than the starting position was looked at, so the board was not turned down before any
    // move was tried.
    EXPECT_GT(without.states, 1u);
    auto with = Solver::Solve(b, {.extraCage = true});
    ASSERT_TRUE(with.solvable);
    SolverBoard extended = b;
    // The solution may name cage 4, which `b` lacks, so the replay runs on a board with that cage
    // added.
    extended.cages.push_back({E, E, E, E});
    EXPECT_TRUE(Wins(extended, with.solution));
}

TEST(Solver, ABoardStartingWithAFullCageOfOneKindCannotBeWon) {
    // The greys could leave in one move, three and one. What blocks the win is the pink cage: full
    // from the start, it cannot be picked.
    auto r = Solver::Solve(Board({{P, P, P, P}, {G, G, G, E}, {G, E, E, E}}));
    EXPECT_FALSE(r.solvable);
}

TEST(Solver, ShortestSolutionsReplayToAWinAndKindNumbersDoNotMatter) {
    SolverBoard a = Board({{P, G, P, G}, {G, P, G, P}, {E, E, E, E}, {E, E, E, E}});
    // The same layout with other numbers, P as B and G as 3. Only equality between kinds should
    // matter, so both boards need the same number of moves.
    SolverBoard relabelled = Board({{B, 3, B, 3}, {3, B, 3, B}, {E, E, E, E}, {E, E, E, E}});
    auto ra = Solver::Solve(a);
    auto rb = Solver::Solve(relabelled);
    ASSERT_TRUE(ra.solvable);
    EXPECT_EQ(ra.moves, rb.moves);
    EXPECT_TRUE(Wins(a, ra.solution));
    // No shorter win exists: check every sequence one move shorter fails (small board).
    std::function<bool(SolverBoard, int)> anyWin = [&](SolverBoard s, int depth) {
        // The win is tested before the depth, so a board won by the last allowed move still
        // counts.
        if (Solver::IsWon(s)) return true;
        if (depth == 0) return false;
        for (int f = 0; f < 4; ++f) {
            for (int t = 0; t < 4; ++t) {
                // Each pair is tried on a fresh copy, so one branch leaves no trace in the next.
                // With 16 pairs at each level and no memory of visited boards, this is practical
                // only for short solutions.
                SolverBoard n = s;
                if (Solver::ApplyMove(n, f, t) && anyWin(n, depth - 1)) return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(anyWin(a, ra.moves - 1));
}

TEST(Solver, GivesUpAtTheStateLimit) {
    SolverBoard b = Board({{P, G, B, 3}, {3, B, G, P}, {G, P, 3, B}, {B, 3, P, G}, {E, E, E, E}, {E, E, E, E}});
    auto r = Solver::Solve(b, {.extraCage = false, .maxStates = 5});
    // Exhausted and not solvable means undecided: five positions were too few to tell whether the
    // board can be won.
    EXPECT_TRUE(r.exhausted);
    EXPECT_FALSE(r.solvable);
    EXPECT_LE(r.states, 5u);
}

TEST(Solver, ReadsALevelInBoardOrderLeftColumnFirst) {
    LevelConfig::Data level;
    auto cage = [](int index, std::vector<TYPE_CAT> kinds) {
        Cage c;
        c.index = index;
        for (TYPE_CAT k : kinds) c.listCats.push_back(Cat{k, false});
        return c;
    };
    level.LEFT_WALL.listCages = {cage(0, {TYPE_CAT::PINK, TYPE_CAT::GREY}), cage(1, {})};
    level.RIGHT_WALL._type = TYPE_WALL::RIGHT;
    // The index starts again at 0 on each wall. The null cat holds its seat as an empty one, so
    // the cats above it do not slide down.
    level.RIGHT_WALL.listCages = {cage(0, {TYPE_CAT::GREY, TYPE_CAT::NULL_, TYPE_CAT::PINK, TYPE_CAT::GREY})};
    SolverBoard b = SolverBoard::FromLevel(level);
    EXPECT_EQ(b.cages, (std::vector<std::array<int, 4>>{{P, G, E, E}, {E, E, E, E}, {G, E, P, G}}));
    // The way back from a board number to a wall: the left wall has two cages, so 1 is its second
    // and 2 is the first on the right.
    EXPECT_EQ(SolverBoard::CagePosition(level, 1), (std::pair{TYPE_WALL::LEFT, 1}));
    EXPECT_EQ(SolverBoard::CagePosition(level, 2), (std::pair{TYPE_WALL::RIGHT, 0}));
}

TEST(Solver, SolutionsOfManyRandomBoardsReplayToAWin) {
    // Canonical states renumber cages; the solution must still name the board's own cages.
    std::mt19937 rng(3);
    int solved = 0;
    for (int round = 0; round < 150; ++round) {
        const int cages = 4 + round % 5, kinds = std::max(1, cages - 2);
        std::vector<int> cats;
        for (int k = 0; k < kinds; ++k) cats.insert(cats.end(), 4, k + 1);
        std::shuffle(cats.begin(), cats.end(), rng);
        SolverBoard b;
        b.cages.assign(static_cast<std::size_t>(cages), {E, E, E, E});
        // Fills all but two cages to the top, cat 9 going to cage 2, seat 1. The shuffle that
        // follows moves the two empty cages away from the end.
        for (std::size_t i = 0; i < cats.size(); ++i) b.cages[i / 4][i % 4] = cats[i];
        std::shuffle(b.cages.begin(), b.cages.end(), rng);
        auto r = Solver::Solve(b);
        if (!r.solvable) continue;
        ++solved;
        EXPECT_EQ(r.moves, static_cast<int>(r.solution.size()));
        EXPECT_TRUE(Wins(b, r.solution)) << "round " << round;
    }
    // Boards without a solution are skipped above, so this keeps the test from passing with a
    // solver that finds hardly any.
    EXPECT_GT(solved, 50);
}
