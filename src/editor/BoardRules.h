#pragma once
// The game's move rules on a compact board, shared by the solver and the player models:
// kinds renumbered 1.. (0 is an empty seat), seats from the closed end (0) to the open end.

#include <array>
#include <cstdint>

#include "editor/Solver.h"

namespace board_rules {

constexpr int kSeats = SolverBoard::kSeats;
constexpr int kMaxCages = 18;

using CageSeats = std::array<std::uint8_t, kSeats>;  // 0 = empty, 1.. = kinds

struct State {
    int n = 0;
    std::array<CageSeats, kMaxCages> cages{};
};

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

// The run at the open end: seats from the top down, skipping empty seats.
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

// Applies one drop; returns how many cats moved.
inline int Apply(State& st, int from, int to) {
    if (from == to) return 0;
    CageSeats& src = st.cages[from];
    CageSeats& dst = st.cages[to];
    const int moved = Movable(src, dst);
    if (moved == 0) return 0;
    const bool dstEmpty = Empty(dst);
    std::array<int, kSeats> run{};
    std::uint8_t kind = 0;
    Run(src, run, kind);
    for (int i = 0; i < moved; ++i) {
        int target = 0;
        while (dst[target] != 0) ++target;  // the lowest empty seat; Movable counted it
        dst[target] = kind;
        src[run[i]] = 0;
    }
    // Only a drop onto cats of the same kind checks for a full cage; a drop into an empty
    // cage never fills it, since a run has at most three cats.
    if (!dstEmpty && FullOfOneKind(dst)) dst = CageSeats{};
    return moved;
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

// The board's kind numbers mapped to 1..K; false when there are too many kinds or cages.
bool ToState(const SolverBoard& board, bool extraCage, State& st);

}  // namespace board_rules
