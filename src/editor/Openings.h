#pragma once
// What a level asks of a player who wants to win, measured on the level itself rather than
// by a player model: which moves are safe (a win remains after them) at the start and at
// every position of the best line, and what the losing moves lead into.
//
//   - safe first moves: of the legal first moves (source, destination pairs), those after
//     which the board can still be won without the extra cage;
//   - the best line (BestLine): the solver's shortest win; along it, the fewest safe moves at one
//     position (`narrowest`) and the longest run of positions in a row where exactly one move
//     is safe (`forcedRun`: a player must find that one move each time);
//   - the dead regions: after each losing first move, every board still reachable is lost;
//     `smallestDeadRegion` is the fewest such boards behind one losing first move, and
//     `quickDeaths` counts the losing first moves after which every line is stuck within
//     three more moves (the player sees the trap only once it has shut).
//
// A board is winnable when a best-first search from it reaches a won board; every board a
// finished search proved is remembered for the rest of the measure, so the line's positions
// share their work. A search that meets its limit leaves the answer open: that move is
// counted as not safe and `complete` is false.

#include <cstdint>

#include "editor/Solver.h"

class Openings {
public:
    static constexpr std::uint64_t kSearchLimit = 400'000;  // boards one question may visit
    static constexpr int kQuickDeathMoves = 3;

    struct Figures {
        int firstMoves = 0;
        int safeFirstMoves = 0;
        int lineLength = 0;  // positions measured: the best line's moves
        int narrowest = 0;   // fewest safe moves at a position of the line
        int forcedRun = 0;   // most positions in a row on the line with a single safe move
        int quickDeaths = 0;
        std::uint64_t smallestDeadRegion = 0;  // 0 when no first move loses
        bool partialDrop = false;  // the line drops a run that only partly fits
        bool winnable = false;
        bool complete = true;
        double SafeShare() const { return firstMoves > 0 ? static_cast<double>(safeFirstMoves) / firstMoves : 1.0; }
    };

    // The best line: the solver's shortest win, and of those one with the most drops that only
    // partly fit. Every measure of a level is taken along this same line.
    static SolveResult BestLine(const SolverBoard& board, std::uint64_t maxStates = Solver::Options{}.maxStates) {
        return Solver::Solve(board, {.maxStates = maxStates, .preferPartialDrops = true});
    }

    // `line` is a win of `board` (its best line); without one, only the first moves are
    // measured.
    static Figures Measure(const SolverBoard& board, const SolveResult& line);
    static Figures Measure(const SolverBoard& board) { return Measure(board, BestLine(board)); }
};
