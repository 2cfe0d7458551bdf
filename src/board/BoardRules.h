#pragma once
// The move rules, once, on plain numbers: no scene, no clock. A cage is four seats from the
// closed end (seat 0) to the open end (seat 3), each 0 (empty) or a kind 1..255. The game's
// move engine turns a press into a Press step here and animates what it returns; the solver,
// the player models, the press plans and the autoplayer play the same rules.

#include <array>
#include <cstdint>
#include <vector>

namespace board_rules {

constexpr int kSeats = 4;
constexpr int kMaxCages = 18;  // of the solver's fixed-size board

using CageSeats = std::array<std::uint8_t, kSeats>;  // 0 = empty, 1.. = kinds

inline bool Empty(const CageSeats& c) { return c[0] == 0 && c[1] == 0 && c[2] == 0 && c[3] == 0; }

// Occupied seats form a prefix: a cage without gaps, as every drop leaves it.
inline bool Compact(const CageSeats& c) {
    for (int s = 1; s < kSeats; ++s) {
        if (c[s] != 0 && c[s - 1] == 0) return false;
    }
    return true;
}

inline bool FullOfOneKind(const CageSeats& c) { return c[0] != 0 && c[1] == c[0] && c[2] == c[0] && c[3] == c[0]; }

inline int EmptySeats(const CageSeats& c) {
    int n = 0;
    for (std::uint8_t k : c) n += k == 0 ? 1 : 0;
    return n;
}

// Seats of one cage, in an order that matters (a run: top first).
struct SeatList {
    std::uint8_t n = 0;
    std::array<std::uint8_t, kSeats> seat{};
    bool empty() const { return n == 0; }
    void push(int s) { seat[n++] = static_cast<std::uint8_t>(s); }
    bool operator==(const SeatList& o) const {
        if (n != o.n) return false;
        for (int i = 0; i < n; ++i) {
            if (seat[i] != o.seat[i]) return false;
        }
        return true;
    }
};

// The run at the open end: seats from the top down, skipping empty seats, up to the first
// cat of another kind.
inline int Run(const CageSeats& c, std::array<int, kSeats>& seats, std::uint8_t& kind) {
    int len = 0;
    kind = 0;
    for (int s = kSeats - 1; s >= 0; --s) {
        if (c[s] == 0) continue;
        if (kind == 0) {
            kind = c[s];
        } else if (c[s] != kind) {
            break;
        }
        seats[len++] = s;
    }
    return len;
}

inline SeatList RunOf(const CageSeats& c) {
    std::array<int, kSeats> seats{};
    std::uint8_t kind = 0;
    SeatList out;
    const int n = Run(c, seats, kind);
    for (int i = 0; i < n; ++i) out.push(seats[i]);
    return out;
}

inline std::uint8_t TopKind(const CageSeats& c) {
    for (int s = kSeats - 1; s >= 0; --s) {
        if (c[s] != 0) return c[s];
    }
    return 0;
}

// What a drop needs to know of a cage: the run at its open end and its room.
struct Top {
    std::uint8_t kind = 0;  // of the run; 0 for an empty cage
    std::uint8_t run = 0;
    std::uint8_t room = 0;  // empty seats
    bool fixed = false;     // full of one kind: takes no part in a move
};

inline Top TopOf(const CageSeats& c) {
    std::array<int, kSeats> seats{};
    Top t;
    t.run = static_cast<std::uint8_t>(Run(c, seats, t.kind));
    t.room = static_cast<std::uint8_t>(EmptySeats(c));
    t.fixed = FullOfOneKind(c);
    return t;
}

// How many cats a drop from a cage onto another moves: 0 when the game refuses it (a cage
// full of one kind takes no part, the destination must be empty or show the run's kind on
// top).
inline int Moved(const Top& src, const Top& dst) {
    if (src.run == 0 || src.fixed || dst.fixed) return 0;
    if (dst.room < kSeats && dst.kind != src.kind) return 0;
    return src.run < dst.room ? src.run : dst.room;
}

inline int Movable(const CageSeats& src, const CageSeats& dst) { return Moved(TopOf(src), TopOf(dst)); }

// One cat of a drop or an undo: from a seat of the giving cage to a seat of the receiving one.
struct SeatMove {
    std::uint8_t from = 0, to = 0;
    bool operator==(const SeatMove&) const = default;
};

// Moves the cats of `seats` (in order) out of `src`, each into the lowest empty seat of
// `dst`, as long as `dst` has room; `moved(SeatMove)` hears of each. Returns how many moved.
// Kinds are not checked: a drop checks them first, an undo sends cats back whatever they land on.
template <class OnMove>
inline int Reseat(CageSeats& src, const SeatList& seats, CageSeats& dst, OnMove moved) {
    int count = 0;
    for (int i = 0; i < seats.n; ++i) {
        int target = 0;
        while (target < kSeats && dst[target] != 0) ++target;
        if (target == kSeats) break;  // no room left: the rest stays
        const int s = seats.seat[i];
        if (src[s] == 0) continue;
        dst[target] = src[s];
        src[s] = 0;
        moved(SeatMove{static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(target)});
        ++count;
    }
    return count;
}

// One drop between two cages with the game's outcome settled at once: a cage it fills with
// one kind is already empty. Returns how many cats moved (0: refused).
inline int Drop(CageSeats& src, CageSeats& dst) {
    const int moved = Movable(src, dst);
    if (moved == 0) return 0;
    const bool dstEmpty = Empty(dst);
    Reseat(src, RunOf(src), dst, [](SeatMove) {});
    // Only a drop onto cats of the same kind checks for a full cage; a drop into an empty
    // cage never fills it, since a run has at most three cats.
    if (!dstEmpty && FullOfOneKind(dst)) dst = CageSeats{};
    return moved;
}

// ---------------------------------------------------------------- a whole board, settled

// A fixed-size board where every full cage has cleared: what the solver and the player
// models search. Kinds are renumbered 1..31 (ToState).
struct State {
    int n = 0;
    std::array<CageSeats, kMaxCages> cages{};
};

// Applies one drop; returns how many cats moved.
inline int Apply(State& st, int from, int to) {
    if (from == to) return 0;
    return Drop(st.cages[from], st.cages[to]);
}

inline bool Won(const State& st) {
    for (int i = 0; i < st.n; ++i) {
        if (!Empty(st.cages[i])) return false;
    }
    return true;
}

// Some drop moves a cat: the player is not stuck (a won board has no move either). A drop
// needs a source that is neither empty nor full of one kind, and a destination other than
// it that is empty, or shows the same kind on top with room.
inline bool HasMove(const State& st) {
    int sources = 0, empties = 0;
    std::array<std::uint8_t, 32> tops{}, rooms{};  // per kind: cages showing it on top, of them with room
    for (int i = 0; i < st.n; ++i) {
        const Top t = TopOf(st.cages[i]);
        if (t.fixed) continue;
        if (t.run == 0) {
            ++empties;
            continue;
        }
        ++sources;
        ++tops[t.kind];
        if (t.room > 0) ++rooms[t.kind];
    }
    if (sources > 0 && empties > 0) return true;
    for (int k = 1; k < 32; ++k) {
        if (rooms[k] > 0 && tops[k] >= 2) return true;
    }
    return false;
}

// The drops a player can make, as (source, destination) pairs in board order; returns how many.
template <class Out>  // void(int from, int to, const Top& src, const Top& dst, int moved)
inline int ForEachMove(const State& st, Out out) {
    std::array<Top, kMaxCages> tops{};
    for (int i = 0; i < st.n; ++i) tops[i] = TopOf(st.cages[i]);
    int count = 0;
    for (int from = 0; from < st.n; ++from) {
        if (tops[from].run == 0) continue;
        for (int to = 0; to < st.n; ++to) {
            if (to == from) continue;
            const int moved = Moved(tops[from], tops[to]);
            if (moved == 0) continue;
            ++count;
            out(from, to, tops[from], tops[to], moved);
        }
    }
    return count;
}

// The first drop (in ForEachMove's order) for which `stop` says true; false when none does.
template <class Stop>  // bool(int from, int to, const Top& src, const Top& dst, int moved)
inline bool FindMove(const State& st, Stop stop) {
    std::array<Top, kMaxCages> tops{};
    for (int i = 0; i < st.n; ++i) tops[i] = TopOf(st.cages[i]);
    for (int from = 0; from < st.n; ++from) {
        if (tops[from].run == 0) continue;
        for (int to = 0; to < st.n; ++to) {
            if (to == from) continue;
            const int moved = Moved(tops[from], tops[to]);
            if (moved > 0 && stop(from, to, tops[from], tops[to], moved)) return true;
        }
    }
    return false;
}

// Cages of kind numbers (as level files number them, `empty` for an empty seat) as a State,
// kinds mapped to 1..K; false when there are too many kinds or cages. `extraCage` adds an
// empty cage at the end.
bool ToState(const std::vector<std::array<int, kSeats>>& cages, int empty, bool extraCage, State& st);

// ---------------------------------------------------------------- the board a player presses

// The board as the player plays it, press by press: the full-cage effect takes time here.
// A cage that a drop or an undo fills with one kind starts clearing: it keeps its seats
// (and ignores presses) until Clear, while its cats leave (Leave).
struct Board {
    struct Entry {
        int to = -1;    // the cage that received cats; -1: no longer on the board
        int from = -1;  // the cage that gave them
        bool operator==(const Entry&) const = default;
    };

    std::vector<CageSeats> cages;        // board order
    std::vector<std::uint8_t> clearing;  // per cage
    int picked = -1;                     // the cage whose run is picked, -1 for none
    SeatList run;                        // its picked seats, top first
    int waiting = -1;                    // a clearing cage the picked run waits to drop into
    std::vector<Entry> history;          // the undo history, oldest first

    int add(const CageSeats& seats) {
        cages.push_back(seats);
        clearing.push_back(0);
        return static_cast<int>(cages.size()) - 1;
    }
    int size() const { return static_cast<int>(cages.size()); }
    // Every cage is empty, or will be once the clearing ones have cleared.
    bool Won() const;
};

enum class Pressed : std::uint8_t {
    Ignored,   // a cage full of one kind: nothing at all
    Waits,     // a clearing cage pressed under a picked run: the drop waits for it to clear
    Nothing,   // nothing picked and an empty cage: only the tutorial hand moves on
    Picked,    // its run is picked
    Unpicked,  // the picked cage again
    Repicked,  // a drop refused (another top kind, or no room): the pressed cage's run is picked instead
    Dropped,   // cats moved into the pressed cage
};

struct Outcome {
    Pressed what = Pressed::Ignored;
    int cage = -1;     // the pressed cage
    int from = -1;     // a drop's source, a Repicked's old picked cage
    bool vibrate = false;
    bool hand = false;      // the tutorial hand moves on (every press but one on a full cage)
    bool idleReset = false;  // a second press on another cage: the idle hint starts over
    bool checked = false;    // a drop onto cats (not into an empty cage): it may fill the cage
    std::uint8_t moved = 0;
    std::array<SeatMove, kSeats> seats{};  // the cats of a drop, top of the run first
    bool filled = false;    // the drop filled the cage with one kind: it starts clearing
    bool won = false;
};

// One press on cage `cage`.
Outcome Press(Board& b, int cage);

struct Undone {
    bool done = false;  // false: nothing can go back; the board is untouched
    int entry = -1;     // the history entry taken back (the entries above it had nothing left)
    int to = -1;        // the cage that gives the cats back (the move's receiver)
    int from = -1;      // the cage they go back into
    std::uint8_t moved = 0;
    std::array<SeatMove, kSeats> seats{};
    bool filled = false;  // the cage they went back into is now full of one kind: it starts clearing
};

// The entry an undo would take back now, or -1. Entries are looked at newest first: one
// whose receiving cage holds no cat, or whose giving cage has no room, has nothing left to
// take back and is passed over; one whose receiving cage is full of one kind (the filling
// move) or either of whose cages is clearing waits, and so does every older one.
int Undoable(const Board& b);
// Clears the selection and sends back the run of the receiving cage of Undoable's entry,
// as far as the giving cage has room, dropping that entry and those above it.
Undone Undo(Board& b);

// A clearing cage's cats leave: the moves that brought cats into it have nothing left to
// take back, so their entries go (and only theirs).
void Leave(Board& b, int cage);
// A clearing cage counts as empty now. A drop waiting for it lands: its outcome, else Ignored.
Outcome Clear(Board& b, int cage);

}  // namespace board_rules
