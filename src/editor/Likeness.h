#pragma once
// How alike two levels are as puzzles. Kinds are only group labels and the order of the
// cages on the board changes nothing of the puzzle, so two boards are compared under the
// best matching of their cages and of their kinds: their distance is the fewest seats that
// differ (a seat holding another kind, or a cat where the other has an empty seat). Distance
// 0 is the same puzzle; two cats swapped give 2.
//
// A level's shape is what a player sees of it before reading the cats: the cages on each
// wall, the kinds and the groups of four (more groups than kinds: some kinds have eight or
// twelve cats), and how the empty seats lie: how many cages start empty; the others' empty
// seats are spread over partly filled cages.

#include <string>

#include "editor/Solver.h"

class Likeness {
public:
    // Near the same puzzle: this many seats apart or fewer.
    static constexpr int kNearSeats = 2;

    // The distance of two boards when it is at most `budget`, else budget + 1 (boards with
    // different numbers of cages or kinds are always further apart).
    static int Distance(const SolverBoard& a, const SolverBoard& b, int budget = kNearSeats);

    struct Shape {
        int left = 0, right = 0;  // cages on each wall
        int kinds = 0;
        int groups = 0;      // cats in fours
        int emptyCages = 0;  // cages that start without a cat
        int spreadSeats = 0;  // empty seats in cages that hold cats
        bool operator==(const Shape&) const = default;
        auto operator<=>(const Shape&) const = default;
        // "8+7 cages, 12 kinds in 14 groups, 1 empty cage, 8 seats spread"
        std::string Text() const;
    };
    static Shape ShapeOf(int leftCages, const SolverBoard& board);
};
