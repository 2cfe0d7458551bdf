/*
 * Turns moves into presses by replaying them on a copy of the board while tracking which cage
 * still has cats picked. Each move is judged on the seats as they stand before it and then applied
 * with Solver::ApplyMove, so the copy and the picked cage must advance together.
 */
#include "editor/PressPlan.h"

namespace {

constexpr int kEmpty = SolverBoard::kEmpty;
using Seats = std::array<int, SolverBoard::kSeats>;

int TopKind(const Seats& c) {
    for (int s = SolverBoard::kSeats - 1; s >= 0; --s) {
        if (c[s] != kEmpty) return c[s];
    }
    return kEmpty;
}

// Counts from the open end, skipping empty seats, until another kind appears: seats 5, 3, empty, 3
// give 2. An empty cage gives 0.
int RunLength(const Seats& c) {
    int kind = kEmpty, n = 0;
    for (int s = SolverBoard::kSeats - 1; s >= 0; --s) {
        if (c[s] == kEmpty) continue;
        if (kind == kEmpty) {
            kind = c[s];
        } else if (c[s] != kind) {
            break;
        }
        ++n;
    }
    return n;
}

int EmptySeats(const Seats& c) {
    int n = 0;
    for (int k : c) n += k == kEmpty;
    return n;
}

}  // namespace

std::vector<int> PressPlan::FromMoves(const SolverBoard& start, const std::vector<std::pair<int, int>>& moves) {
    SolverBoard board = start;
    std::vector<int> presses;
    int picked = -1;  // the cage whose top cats are still picked after a partial drop
    for (auto [from, to] : moves) {
        if (from < 0 || to < 0 || from >= static_cast<int>(board.cages.size()) ||
            to >= static_cast<int>(board.cages.size())) {
            return {};
        }
        const Seats& src = board.cages[static_cast<std::size_t>(from)];
        if (picked != from) {
            if (picked >= 0) {
                // Pressing the source would drop the picked cats onto it when it can take them.
                const Seats& held = board.cages[static_cast<std::size_t>(picked)];
                if (TopKind(src) == TopKind(held) && EmptySeats(src) > 0) presses.push_back(picked);
            }
            presses.push_back(from);
        }
        const Seats& dst = board.cages[static_cast<std::size_t>(to)];
        const bool intoEmpty = EmptySeats(dst) == SolverBoard::kSeats;
        // Worked out before ApplyMove, which changes the seats src and dst refer to. A run of 3
        // into 2 empty seats leaves one cat picked; an empty cage has room for any run.
        const bool leftover = !intoEmpty && RunLength(src) > EmptySeats(dst);
        presses.push_back(to);
        if (!Solver::ApplyMove(board, from, to)) return {};
        picked = leftover ? from : -1;
    }
    return presses;
}
