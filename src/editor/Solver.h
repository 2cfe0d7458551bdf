#pragma once
// Decides whether a board can be won under the game's rules (board/BoardRules.h, with every
// full cage cleared at once) and finds a shortest win.
//
// Rules, as the cages play them: pressing a cage that is not full of one kind picks its run
// (the same-kind cats at the open end; empty seats in between are skipped); pressing
// another cage that is not full of one kind drops min(run, empty seats) cats into its
// lowest empty seats when it is empty or its open-end cat is of the run's kind. A cage whose
// four seats then hold one kind leaves the board empty. A board is won when every cage is
// empty. A cage that starts full of one kind never clears, so such a board cannot be won.
//
// Search: A* over states with an admissible bound (each move joins at most one pair of
// same-kind blocks), deduplicated by a canonical form (cages as a multiset, kinds relabelled
// in order of first appearance).

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "board/LevelConfig.h"

struct SolverBoard {
    static constexpr int kSeats = 4;
    static constexpr int kEmpty = 19;  // the empty-seat kind number
    // Each cage's seats from the closed end (0) to the open end (3), as kind numbers.
    std::vector<std::array<int, kSeats>> cages;

    // A level's board with its cages in the game's board order: the left column's cages,
    // then the right column's. Seats a file leaves out are empty; seats past the fourth are
    // ignored (the game cannot build such a cage).
    static SolverBoard FromLevel(const LevelConfig::Data& level);
    // The column and the position in it of cage `index` of FromLevel's order.
    static std::pair<TYPE_WALL, int> CagePosition(const LevelConfig::Data& level, int index);
};

struct SolveResult {
    bool solvable = false;
    bool exhausted = false;  // the state limit was reached before an answer
    int moves = -1;          // length of the shortest win, -1 when none
    std::uint64_t states = 0;  // states taken from the open list
    std::vector<std::pair<int, int>> solution;  // (from, to) cage indices in board order
};

class Solver {
public:
    struct Options {
        bool extraCage = false;            // one more empty cage at the end of the list
        std::uint64_t maxStates = 4'000'000;
        // Only drops whose whole run fits (or into an empty cage): how a level plays for a
        // player who never splits a run.
        bool wholeRunsOnly = false;
        // Among the shortest wins, one with the most drops that only partly fit.
        bool preferPartialDrops = false;
    };

    static SolveResult Solve(const SolverBoard& board, Options options);
    static SolveResult Solve(const SolverBoard& board) { return Solve(board, Options{}); }

    // One press pair applied to a board under the game's rules; false when it moves nothing.
    // On success `board` holds the result (full cages of one kind already emptied).
    static bool ApplyMove(SolverBoard& board, int from, int to);
    static bool IsWon(const SolverBoard& board);
    static bool IsFullOfOneKind(const std::array<int, SolverBoard::kSeats>& cage);
};
