/*
 * Plays presses and undos on a Board and hands back what changed. Press picks a run or moves the
 * picked one, logging the drop in the history that Undo reads. A cage filled with one kind keeps
 * its cats and is marked clearing until the caller runs Leave and then Clear, which empties it and
 * lands a drop that waited on it. ToState stands apart: it renumbers kinds for the fixed-size
 * State.
 */
#include "board/BoardRules.h"

#include <map>

namespace board_rules {

bool ToState(const std::vector<std::array<int, kSeats>>& cages, int empty, bool extraCage, State& st) {
    const int n = static_cast<int>(cages.size()) + (extraCage ? 1 : 0);
    if (n > kMaxCages) return false;
    st.n = n;
    std::map<int, std::uint8_t> ids;
    for (std::size_t i = 0; i < cages.size(); ++i) {
        for (int s = 0; s < kSeats; ++s) {
            const int kind = cages[i][s];
            if (kind == empty) {
                st.cages[i][s] = 0;
                continue;
            }
            auto it = ids.find(kind);
            if (it == ids.end()) {
                // State kinds stop at 31, since HasMove indexes arrays of 32 by kind and 0 means
                // empty. The first kind met becomes 1; a refusal here leaves st partly written.
                if (ids.size() >= 31) return false;
                it = ids.emplace(kind, static_cast<std::uint8_t>(ids.size() + 1)).first;
            }
            st.cages[i][s] = it->second;
        }
    }
    if (extraCage) st.cages[n - 1] = CageSeats{};
    return true;
}

bool Board::Won() const {
    for (int i = 0; i < size(); ++i) {
        // A clearing cage counts as empty, so the win shows on the filling press, before Clear.
        if (!clearing[i] && !Empty(cages[i])) return false;
    }
    return true;
}

namespace {

bool Valid(const Board& b, int cage) { return cage >= 0 && cage < b.size(); }

void Unpick(Board& b) {
    b.picked = -1;
    b.run = {};
    b.waiting = -1;
}

void Pick(Board& b, int cage) {
    b.picked = cage;
    b.run = RunOf(b.cages[cage]);
    if (b.run.empty()) b.picked = -1;
}

// The picked run into cage `to`, top first, each cat into the lowest empty seat; the cats
// that do not fit stay picked.
void DropInto(Board& b, int to, Outcome& out) {
    const int from = b.picked;
    out.what = Pressed::Dropped;
    out.from = from;
    b.history.push_back({to, from});
    CageSeats& dst = b.cages[to];
    const SeatList run = b.run;
    out.moved = static_cast<std::uint8_t>(
        Reseat(b.cages[from], run, dst, [&out, i = 0](SeatMove m) mutable { out.seats[i++] = m; }));
    SeatList left;
    for (int i = 0; i < run.n; ++i) {
        // Reseat zeroes the seats it empties, so those still occupied stayed behind. From
        // [5,2,2,2] onto [2,2,0,0], seats 3 and 2 move and seat 1 stays picked.
        if (b.cages[from][run.seat[i]] != 0) left.push(run.seat[i]);
    }
    b.run = left;
    if (b.run.empty()) b.picked = -1;
    if (out.checked && FullOfOneKind(dst)) {
        out.filled = true;
        b.clearing[to] = 1;
    }
}

}  // namespace

Outcome Press(Board& b, int cage) {
    Outcome out;
    out.cage = cage;
    if (!Valid(b, cage)) return out;
    const CageSeats& pressed = b.cages[cage];
    if (FullOfOneKind(pressed)) {
        // A run dropped on a cage whose cats are leaving waits, and lands once it is empty.
        if (b.clearing[cage] && b.picked >= 0 && b.picked != cage) {
            b.waiting = cage;
            out.what = Pressed::Waits;
        }
        return out;
    }
    b.waiting = -1;  // a press elsewhere: the player changed their mind
    out.hand = true;
    if (b.picked < 0) {
        if (Empty(pressed)) {
            out.what = Pressed::Nothing;
            return out;
        }
        out.vibrate = true;
        out.what = Pressed::Picked;
        Pick(b, cage);
        return out;
    }
    if (b.picked == cage) {
        out.what = Pressed::Unpicked;
        Unpick(b);
        return out;
    }
    out.idleReset = true;
    if (Empty(pressed)) {
        DropInto(b, cage, out);
    } else if (b.cages[b.picked][b.run.seat[0]] != TopKind(pressed) || EmptySeats(pressed) == 0) {
        out.vibrate = true;
        out.what = Pressed::Repicked;
        out.from = b.picked;
        Unpick(b);
        Pick(b, cage);
    } else {
        // Set before the drop, because DropInto tests for a full cage only when it is true.
        out.checked = true;
        DropInto(b, cage, out);
    }
    out.won = b.Won();
    return out;
}

int Undoable(const Board& b) {
    for (int i = static_cast<int>(b.history.size()) - 1; i >= 0; --i) {
        const Board::Entry& e = b.history[static_cast<std::size_t>(i)];
        if (!Valid(b, e.to) || !Valid(b, e.from)) continue;  // a cage of an old board
        const CageSeats& to = b.cages[e.to];
        if (Empty(to)) continue;
        // Stops rather than skips, so an older move is not undone ahead of this one.
        if (FullOfOneKind(to) || b.clearing[e.to] || b.clearing[e.from]) return -1;
        if (EmptySeats(b.cages[e.from]) == 0) continue;
        return i;
    }
    return -1;
}

Undone Undo(Board& b) {
    Undone out;
    const int i = Undoable(b);
    if (i < 0) return out;
    // The picked seats may be about to change, so the selection goes first, with any waiting drop.
    Unpick(b);
    b.history.resize(static_cast<std::size_t>(i) + 1);
    const Board::Entry e = b.history.back();
    b.history.pop_back();
    out.done = true;
    out.entry = i;
    out.to = e.to;
    out.from = e.from;
    CageSeats& back = b.cages[e.from];
    // Entries hold no count, so the whole top run goes back as far as there is room.
    out.moved = static_cast<std::uint8_t>(Reseat(b.cages[e.to], RunOf(b.cages[e.to]), back,
                                                 [&out, k = 0](SeatMove m) mutable { out.seats[k++] = m; }));
    if (FullOfOneKind(back)) {
        out.filled = true;
        b.clearing[e.from] = 1;
    }
    return out;
}

void Leave(Board& b, int cage) {
    // Runs before Clear, which may log a waiting drop into this same cage; run afterwards, it
    // would erase that new entry.
    std::erase_if(b.history, [cage](const Board::Entry& e) { return e.to == cage; });
}

Outcome Clear(Board& b, int cage) {
    if (!Valid(b, cage)) return {};
    b.cages[cage] = CageSeats{};
    b.clearing[cage] = 0;
    if (b.waiting != cage) return {};
    b.waiting = -1;
    // The seats are empty by now, so this press takes the drop branch with the run still picked.
    return Press(b, cage);
}

}  // namespace board_rules
