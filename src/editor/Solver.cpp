/*
 * Turns level data into a flat list of cages, plays single moves on that list, and runs a
 * best-first search for a cheapest win. The search works on renumbered, sorted states from
 * StateKeys.h, so boards that differ only in cage order or kind numbers can share one node. Since
 * sorting loses the caller's cage order, the winning path is replayed at the end to turn canonical
 * positions back into board indices. Single moves and the search both leave the dropping itself to
 * the shared board rules.
 */
#include "editor/Solver.h"

#include <algorithm>
#include <queue>

#include "board/BoardRules.h"
#include "editor/StateKeys.h"

namespace {

using namespace board_rules;
using namespace board_keys;

}  // namespace

SolverBoard SolverBoard::FromLevel(const LevelConfig::Data& level) {
    SolverBoard b;
    for (const Wall* w : {&level.LEFT_WALL, &level.RIGHT_WALL}) {
        for (const ::Cage& c : w->listCages) {
            std::array<int, kSeats> seats;
            seats.fill(kEmpty);
            for (std::size_t i = 0; i < c.listCats.size() && i < kSeats; ++i) seats[i] = ToInt(c.listCats[i]._type);
            b.cages.push_back(seats);
        }
    }
    return b;
}

// The index is not range-checked. With 6 left cages, index 5 gives left 5 and index 6 gives right
// 0.
std::pair<TYPE_WALL, int> SolverBoard::CagePosition(const LevelConfig::Data& level, int index) {
    const int left = static_cast<int>(level.LEFT_WALL.listCages.size());
    return index < left ? std::pair{TYPE_WALL::LEFT, index} : std::pair{TYPE_WALL::RIGHT, index - left};
}

// Testing the first seat against empty is enough: four equal seats would otherwise also match a
// cage with no cats.
bool Solver::IsFullOfOneKind(const std::array<int, SolverBoard::kSeats>& c) {
    return c[0] != SolverBoard::kEmpty && c[1] == c[0] && c[2] == c[0] && c[3] == c[0];
}

bool Solver::IsWon(const SolverBoard& board) {
    for (const auto& c : board.cages) {
        for (int k : c) {
            if (k != SolverBoard::kEmpty) return false;
        }
    }
    return true;
}

bool Solver::ApplyMove(SolverBoard& board, int from, int to) {
    int n = static_cast<int>(board.cages.size());
    if (from < 0 || to < 0 || from >= n || to >= n || from == to) return false;
    // The two cages in the rules' numbers (at most eight kinds between them), and back.
    std::array<int, 2 * kSeats + 1> kinds{};
    // Number 0 is kept for an empty seat, so real kinds count from 1. A source of {5, 5, 7, 19}
    // becomes {1, 1, 2, 0}, with kinds[1] = 5 and kinds[2] = 7 for the way back.
    int known = 1;
    auto number = [&](int kind) -> std::uint8_t {
        if (kind == SolverBoard::kEmpty) return 0;
        for (int i = 1; i < known; ++i) {
            if (kinds[i] == kind) return static_cast<std::uint8_t>(i);
        }
        kinds[known] = kind;
        return static_cast<std::uint8_t>(known++);
    };
    std::array<CageSeats, 2> cages{};
    for (int c = 0; c < 2; ++c) {
        for (int s = 0; s < kSeats; ++s) cages[c][s] = number(board.cages[c == 0 ? from : to][s]);
    }
    // Drop works on the renumbered copies, so a refused move leaves the caller's board untouched.
    if (Drop(cages[0], cages[1]) == 0) return false;
    for (int c = 0; c < 2; ++c) {
        for (int s = 0; s < kSeats; ++s) {
            board.cages[c == 0 ? from : to][s] = cages[c][s] == 0 ? SolverBoard::kEmpty : kinds[cages[c][s]];
        }
    }
    return true;
}

SolveResult Solver::Solve(const SolverBoard& board, Options options) {
    SolveResult result;
    State start;
    if (!ToState(board.cages, SolverBoard::kEmpty, options.extraCage, start)) {
        // A board that cannot be turned into a state was never searched, so it is reported as
        // undecided, not as unwinnable.
        result.exhausted = true;
        return result;
    }
    for (int i = 0; i < start.n; ++i) {
        if (FullOfOneKind(start.cages[i])) return result;  // never clears
    }
    const int n = start.n;

    struct Node {
        int parent;
        std::uint8_t from, to;  // in the parent's canonical order
        std::uint16_t g;
        bool closed;
    };
    // A node's id indexes both keys and nodes, so the two must grow together. The table keeps a
    // reference to keys and hashes keys[id] on insertion, so the key has to be pushed before
    // Insert.
    std::vector<Key> keys;
    std::vector<Node> nodes;
    KeyTable table(keys);
    struct Open {
        int f, g, node;
        // priority_queue pops its largest element, so the comparison is reversed: the lowest f
        // comes out first, and on a tie the larger g, the entry further along its path.
        bool operator<(const Open& o) const { return f != o.f ? f > o.f : g < o.g; }
    };
    std::priority_queue<Open> open;

    // Costs per move: with partial drops preferred a move costs kScale and a partial drop one
    // less, so fewer moves always win and, among as many, more partial drops. The bound is
    // scaled by the cheapest move, so it stays admissible and consistent.
    constexpr int kScale = 64;
    // With the preference on, three moves of which two are partial cost 64 + 63 + 63 = 190,
    // against 192 for three whole drops and 128 for two.
    const int unit = options.preferPartialDrops ? kScale : 1;
    const int bound = options.preferPartialDrops ? kScale - 1 : 1;
    std::array<int, kMaxCages> order{};
    State canon = Canonical(start, order);
    keys.push_back(Pack(canon));
    nodes.push_back({-1, 0, 0, 0, false});
    table.Insert(0);
    open.push({bound * Heuristic(canon), 0, 0});

    int goal = -1;
    while (!open.empty()) {
        Open top = open.top();
        open.pop();
        Node& cur = nodes[top.node];
        // A cheaper route pushes a second entry instead of changing the queued one, so the
        // outdated entry surfaces later and is dropped here.
        if (cur.closed || cur.g != top.g) continue;  // a stale entry
        cur.closed = true;
        ++result.states;
        State st = Unpack(keys[top.node], n);
        // The win is tested when a state is taken out, not when it is generated, because only then
        // is its cost known to be the least.
        if (Won(st)) {
            goal = top.node;
            break;
        }
        if (result.states >= options.maxStates) {
            result.exhausted = true;
            break;
        }
        // Copied because nodes.push_back below may reallocate and leave cur dangling.
        const int g = cur.g;
        for (int from = 0; from < n; ++from) {
            const CageSeats& src = st.cages[from];
            if (Empty(src) || FullOfOneKind(src)) continue;
            bool firstEmptyTried = false;
            for (int to = 0; to < n; ++to) {
                if (to == from) continue;
                const CageSeats& dst = st.cages[to];
                if (Empty(dst)) {
                    if (firstEmptyTried) continue;  // empty cages are all alike
                    firstEmptyTried = true;
                }
                const Top srcTop = TopOf(src), dstTop = TopOf(dst);
                // A run of 3 facing 2 free seats moves 2 and is partial.
                const bool partial = Moved(srcTop, dstTop) < srcTop.run;
                if (partial && options.wholeRunsOnly) continue;
                State next = st;
                if (Apply(next, from, to) == 0) continue;
                // A whole cage moved into an empty one: the same board, unless it closes a gap.
                if (Empty(dst) && Empty(next.cages[from]) && Compact(src)) continue;
                std::array<int, kMaxCages> ord{};
                State nc = Canonical(next, ord);
                Key k = Pack(nc);
                int found = table.Find(k);
                auto ng = static_cast<std::uint16_t>(g + (partial && options.preferPartialDrops ? unit - 1 : unit));
                if (found >= 0) {
                    Node& other = nodes[found];
                    // With a consistent bound a closed node already has its least cost, so it is
                    // never reopened.
                    if (other.closed || other.g <= ng) continue;
                    other = {top.node, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), ng, false};
                    open.push({ng + bound * Heuristic(nc), ng, found});
                    continue;
                }
                int id = static_cast<int>(nodes.size());
                keys.push_back(k);
                nodes.push_back({top.node, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), ng, false});
                table.Insert(id);
                open.push({ng + bound * Heuristic(nc), ng, id});
            }
        }
    }
    // Here exhausted tells the two failures apart: true when the state limit stopped the search,
    // false when no states were left to try.
    if (goal < 0) return result;

    // Each recorded move names cages of its parent's canonical state. Walk the path from
    // the start, keeping for every canonical position the real cage it stands for.
    std::vector<int> path;
    // The root has parent -1 and is left out, so a board that starts won gives an empty path and 0
    // moves.
    for (int v = goal; nodes[v].parent >= 0; v = nodes[v].parent) path.push_back(v);
    std::reverse(path.begin(), path.end());
    std::array<int, kMaxCages> real = order;  // canonical position -> board index, at the root
    int parent = 0;
    for (int v : path) {
        const int cf = nodes[v].from, ct = nodes[v].to;
        result.solution.push_back({real[cf], real[ct]});
        State next = Unpack(keys[parent], n);
        Apply(next, cf, ct);
        std::array<int, kMaxCages> ord{};
        Canonical(next, ord);
        std::array<int, kMaxCages> moved{};
        // ord[i] is the parent position that landed at i. With real {2, 0, 1} and ord {1, 2, 0}
        // the result is {0, 1, 2}. A separate array is needed because writing into real would
        // overwrite entries still to be read.
        for (int i = 0; i < n; ++i) moved[i] = real[ord[i]];
        real = moved;
        parent = v;
    }
    result.solvable = true;
    result.moves = static_cast<int>(result.solution.size());
    return result;
}
