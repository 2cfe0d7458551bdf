#include "editor/PressPlan.h"

#include "board/BoardRules.h"

std::vector<int> PressPlan::FromMoves(const SolverBoard& start, const std::vector<std::pair<int, int>>& moves) {
    // The presses are found by pressing: the rules' own board, played by a patient player
    // who lets each full cage clear before the next press.
    board_rules::Board board;
    for (const auto& c : start.cages) {
        board_rules::CageSeats seats{};
        for (int s = 0; s < board_rules::kSeats; ++s) {
            if (c[s] == SolverBoard::kEmpty) continue;
            if (c[s] < 0 || c[s] > 254) return {};  // no seat number for it
            seats[s] = static_cast<std::uint8_t>(c[s] + 1);
        }
        board.add(seats);
    }
    std::vector<int> presses;
    auto press = [&](int cage) {
        presses.push_back(cage);
        const board_rules::Outcome o = board_rules::Press(board, cage);
        if (o.filled) {
            board_rules::Leave(board, cage);
            board_rules::Clear(board, cage);
        }
        return o.what;
    };
    using board_rules::Pressed;
    for (auto [from, to] : moves) {
        if (from < 0 || to < 0 || from >= board.size() || to >= board.size()) return {};
        if (board.picked != from) {
            if (board.picked >= 0) {
                // Pressing the source would drop the picked cats onto it when it can take them:
                // the picked cage is pressed once more first, to put them down.
                board_rules::Board trial = board;
                if (board_rules::Press(trial, from).what == Pressed::Dropped) press(board.picked);
            }
            press(from);
        }
        if (press(to) != Pressed::Dropped) return {};
    }
    return presses;
}
