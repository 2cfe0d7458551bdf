#pragma once
// The presses that play a list of moves on the game board. A move is two presses (its
// source cage, then its destination), except where the game's selection gets in the way:
// after a partial drop the cats that did not fit stay picked, so a next move from the same
// cage needs only its destination, and a next move from a cage whose top cats could take
// them needs the picked cage pressed once more first to put them down.

#include <utility>
#include <vector>

#include "editor/Solver.h"

class PressPlan {
public:
    // Cage indices in board order; empty when some move moves nothing on `start`.
    static std::vector<int> FromMoves(const SolverBoard& start, const std::vector<std::pair<int, int>>& moves);
};
