/*
 * Finds shortest wins with A* and provides the board helpers around it. Solve turns a board into
 * small seat codes, reduces it to a canonical state and packs that into a key; keys and nodes sit
 * in two vectors sharing one index, which the hash table finds again from a key. Moves are stored
 * in terms of canonical cages, so the winning path is replayed at the end to recover board
 * indices. ApplyMove goes through the same conversion and move rule, which keeps replays in step
 * with the search.
 */
#include "editor/Solver.h"

#include <algorithm>
#include <map>
#include <queue>

#include "editor/BoardRules.h"

namespace {

using namespace board_rules;

constexpr int kBitsPerSeat = 5;             // up to 31 kinds plus empty
constexpr int kBitsPerCage = kSeats * kBitsPerSeat;
constexpr int kCagesPerWord = 64 / kBitsPerCage;  // 3
// Rounds up, so that a last group of fewer than three cages still gets a word.
constexpr int kMaxWords = (kMaxCages + kCagesPerWord - 1) / kCagesPerWord;

int Heuristic(const State& st) {
    // Blocks of same-kind cats per kind (empty seats do not split a block). A move joins at
    // most one pair of blocks, and a cage that fills with one kind takes one block and four
    // cats away, so blocks - ceil(cats / 4) drops by at most one per move and is 0 when won.
    std::array<int, 32> blocks{};
    std::array<int, 32> cats{};
    for (int i = 0; i < st.n; ++i) {
        std::uint8_t prev = 0;
        for (int s = 0; s < kSeats; ++s) {
            std::uint8_t k = st.cages[i][s];
            if (k == 0) continue;
            if (k != prev) ++blocks[k];
            ++cats[k];
            prev = k;
        }
    }
    int h = 0;
    for (int k = 1; k < 32; ++k) {
        // Adding kSeats - 1 rounds the division up. Four cats in three blocks add 3 - 1 = 2; five
        // cats in three blocks add 3 - 2 = 1.
        if (cats[k]) h += blocks[k] - (cats[k] + kSeats - 1) / kSeats;
    }
    return h;
}

using Key = std::array<std::uint64_t, kMaxWords>;

// Seat 0 ends in the highest bits, so cages sort by their closed end first. An empty cage has code
// 0 and sorts to the front.
std::uint32_t CageCode(const CageSeats& c) {
    std::uint32_t code = 0;
    for (int s = 0; s < kSeats; ++s) code = (code << kBitsPerSeat) | c[s];
    return code;
}

// Canonical form: cages sorted, kinds renumbered by first appearance, twice over so the
// numbering and the order settle. `order` receives, for each canonical position, the index
// of the cage it came from.
State Canonical(const State& st, std::array<int, kMaxCages>& order) {
    State cur = st;
    for (int i = 0; i < st.n; ++i) order[i] = i;
    // Renumbering changes the cage codes, and with them possibly the sort order, hence the second
    // round. The search relies on equal results meaning equal boards up to cage order and kind
    // names.
    for (int round = 0; round < 2; ++round) {
        std::array<int, kMaxCages> idx{};
        for (int i = 0; i < cur.n; ++i) idx[i] = i;
        std::stable_sort(idx.begin(), idx.begin() + cur.n,
                         [&](int a, int b) { return CageCode(cur.cages[a]) < CageCode(cur.cages[b]); });
        State sorted;
        sorted.n = cur.n;
        std::array<int, kMaxCages> newOrder{};
        for (int i = 0; i < cur.n; ++i) {
            sorted.cages[i] = cur.cages[idx[i]];
            // Chains the two mappings: place i came from place idx[i] of the previous round, which
            // came from cage order[idx[i]] of the input.
            newOrder[i] = order[idx[i]];
        }
        order = newOrder;
        std::array<std::uint8_t, 32> relabel{};
        std::uint8_t next = 1;
        for (int i = 0; i < sorted.n; ++i) {
            for (int s = 0; s < kSeats; ++s) {
                std::uint8_t& k = sorted.cages[i][s];
                if (k == 0) continue;
                if (relabel[k] == 0) relabel[k] = next++;
                k = relabel[k];
            }
        }
        cur = sorted;
    }
    return cur;
}

// Puts three 20-bit cage codes in a word, the first in the lowest bits. Cage 4 goes to word 4 / 3
// = 1, shifted by (4 % 3) * 20 = 20 bits.
Key Pack(const State& st) {
    Key key{};
    for (int i = 0; i < st.n; ++i) {
        key[i / kCagesPerWord] |= static_cast<std::uint64_t>(CageCode(st.cages[i]))
                                  << ((i % kCagesPerWord) * kBitsPerCage);
    }
    return key;
}

// The caller must supply n, because an empty cage packs to zero just like an unused place in the
// key.
State Unpack(const Key& key, int n) {
    State st;
    st.n = n;
    for (int i = 0; i < n; ++i) {
        auto code = static_cast<std::uint32_t>((key[i / kCagesPerWord] >> ((i % kCagesPerWord) * kBitsPerCage)) &
                                               ((1u << kBitsPerCage) - 1));
        // Runs backwards because CageCode leaves the last seat in the lowest five bits.
        for (int s = kSeats - 1; s >= 0; --s) {
            st.cages[i][s] = static_cast<std::uint8_t>(code & 31u);
            code >>= kBitsPerSeat;
        }
    }
    return st;
}

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint64_t w : k) {
            h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xBF58476D1CE4E5B9ull;
        }
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

// Open addressing over node indices: the canonical keys live in the node list.
class KeyTable {
public:
    // Keeps a reference to the caller's vector, which must outlive the table. The slot count
    // starts at 65536 and must stay a power of two for the masks to work; -1 marks a free slot.
    explicit KeyTable(const std::vector<Key>& keys) : keys_(keys) { slots_.assign(1 << 16, -1); }
    int Find(const Key& k) const {
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = KeyHash{}(k) & mask;; i = (i + 1) & mask) {
            int s = slots_[i];
            if (s < 0) return -1;
            if (keys_[s] == k) return s;
        }
    }
    void Insert(int node) {
        // Growing above 70 percent keeps free slots in the table, and a free slot is what ends the
        // probe loops in Find and Place. The first growth comes with insertion 45876.
        if ((count_ + 1) * 10 > slots_.size() * 7) Grow();
        Place(node);
        ++count_;
    }

private:
    void Place(int node) {
        std::size_t mask = slots_.size() - 1;
        std::size_t i = KeyHash{}(keys_[node]) & mask;
        while (slots_[i] >= 0) i = (i + 1) & mask;
        slots_[i] = node;
    }
    void Grow() {
        std::vector<int> old;
        old.swap(slots_);
        slots_.assign(old.size() * 2, -1);
        // The mask has changed with the size, so the nodes are placed again from their keys
        // instead of being copied slot by slot.
        for (int s : old) {
            if (s >= 0) Place(s);
        }
    }
    const std::vector<Key>& keys_;
    std::vector<int> slots_;
    std::size_t count_ = 0;
};

}  // namespace

// Numbers the kinds from 1 in order of appearance, leaving 0 for an empty seat. Fails when the
// cages, with the extra one if asked for, exceed kMaxCages, or when a 32nd kind turns up that five
// bits cannot hold; st may then be partly filled.
bool board_rules::ToState(const SolverBoard& board, bool extraCage, State& st) {
    int n = static_cast<int>(board.cages.size()) + (extraCage ? 1 : 0);
    if (n > kMaxCages) return false;
    st.n = n;
    std::map<int, std::uint8_t> ids;
    for (std::size_t i = 0; i < board.cages.size(); ++i) {
        for (int s = 0; s < kSeats; ++s) {
            int kind = board.cages[i][s];
            if (kind == SolverBoard::kEmpty) {
                st.cages[i][s] = 0;
                continue;
            }
            auto it = ids.find(kind);
            if (it == ids.end()) {
                if (ids.size() >= 31) return false;
                it = ids.emplace(kind, static_cast<std::uint8_t>(ids.size() + 1)).first;
            }
            st.cages[i][s] = it->second;
        }
    }
    if (extraCage) st.cages[n - 1] = CageSeats{};
    return true;
}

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

// Relies on FromLevel listing the left column first: with three left cages, index 4 is position 1
// on the right. The index is not range checked.
std::pair<TYPE_WALL, int> SolverBoard::CagePosition(const LevelConfig::Data& level, int index) {
    const int left = static_cast<int>(level.LEFT_WALL.listCages.size());
    return index < left ? std::pair{TYPE_WALL::LEFT, index} : std::pair{TYPE_WALL::RIGHT, index - left};
}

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
    if (from < 0 || to < 0 || from >= n || to >= n) return false;
    State st;
    if (!ToState(board, false, st)) return false;
    // Map the solver's numbering back to the board's kinds.
    std::array<int, 32> back{};
    for (int i = 0; i < n; ++i) {
        // ToState gives a kind the same number in all cages, so one table filled from the seats
        // before the move can undo the numbering.
        for (int s = 0; s < kSeats; ++s) back[st.cages[i][s]] = board.cages[i][s];
    }
    if (Apply(st, from, to) == 0) return false;
    // Just the two cages named by the move are written back; a refused move returns above with the
    // board untouched.
    for (int i : {from, to}) {
        for (int s = 0; s < kSeats; ++s) {
            board.cages[i][s] = st.cages[i][s] == 0 ? SolverBoard::kEmpty : back[st.cages[i][s]];
        }
    }
    return true;
}

SolveResult Solver::Solve(const SolverBoard& board, Options options) {
    SolveResult result;
    State start;
    if (!ToState(board, options.extraCage, start)) {
        // A board that does not fit the packed state is reported as undecided, with states still
        // 0, and not as unwinnable.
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
    std::vector<Key> keys;
    std::vector<Node> nodes;
    KeyTable table(keys);
    struct Open {
        int f, g, node;
        // priority_queue serves its largest element, so the comparison on f is reversed to bring
        // out the smallest. On a tie the larger g wins, which favours states further along.
        bool operator<(const Open& o) const { return f != o.f ? f > o.f : g < o.g; }
    };
    std::priority_queue<Open> open;

    std::array<int, kMaxCages> order{};
    State canon = Canonical(start, order);
    keys.push_back(Pack(canon));
    nodes.push_back({-1, 0, 0, 0, false});
    table.Insert(0);
    open.push({Heuristic(canon), 0, 0});

    int goal = -1;
    while (!open.empty()) {
        Open top = open.top();
        open.pop();
        Node& cur = nodes[top.node];
        if (cur.closed || cur.g != top.g) continue;  // a stale entry
        cur.closed = true;
        ++result.states;
        State st = Unpack(keys[top.node], n);
        if (Won(st)) {
            goal = top.node;
            break;
        }
        // Tested after the win, so a goal taken as the last permitted state still counts.
        if (result.states >= options.maxStates) {
            result.exhausted = true;
            break;
        }
        // Copied because cur refers into nodes, and the push_back in the loops below can move that
        // storage.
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
                State next = st;
                if (Apply(next, from, to) == 0) continue;
                // A whole cage moved into an empty one: the same board, unless it closes a gap.
                if (Empty(dst) && Empty(next.cages[from]) && Compact(src)) continue;
                std::array<int, kMaxCages> ord{};
                State nc = Canonical(next, ord);
                Key k = Pack(nc);
                int found = table.Find(k);
                auto ng = static_cast<std::uint16_t>(g + 1);
                if (found >= 0) {
                    Node& other = nodes[found];
                    // The estimate drops by at most one per move, so a closed state already has
                    // its shortest distance. An open one is updated only by a strictly shorter
                    // route, and its older queue entry is skipped later because its g no longer
                    // matches.
                    if (other.closed || other.g <= ng) continue;
                    other = {top.node, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), ng, false};
                    open.push({ng + Heuristic(nc), ng, found});
                    continue;
                }
                int id = static_cast<int>(nodes.size());
                // The key goes in before Insert, which hashes keys_[node], and both vectors grow
                // together so that id is valid in each.
                keys.push_back(k);
                nodes.push_back({top.node, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), ng, false});
                table.Insert(id);
                open.push({ng + Heuristic(nc), ng, id});
            }
        }
    }
    // Without a goal, exhausted tells the cases apart: set when the limit stopped the search,
    // clear when the open list ran dry and no win exists.
    if (goal < 0) return result;

    // Each recorded move names cages of its parent's canonical state. Walk the path from
    // the start, keeping for every canonical position the real cage it stands for.
    std::vector<int> path;
    for (int v = goal; nodes[v].parent >= 0; v = nodes[v].parent) path.push_back(v);
    std::reverse(path.begin(), path.end());
    std::array<int, kMaxCages> real = order;  // canonical position -> board index, at the root
    int parent = 0;
    for (int v : path) {
        const int cf = nodes[v].from, ct = nodes[v].to;
        result.solution.push_back({real[cf], real[ct]});
        // The stored step does not hold the reordering that followed it, so the move is played
        // again and Canonical run for its order alone. If ord[0] is 2 and real[2] is 5, position 0
        // now stands for board cage 5.
        State next = Unpack(keys[parent], n);
        Apply(next, cf, ct);
        std::array<int, kMaxCages> ord{};
        Canonical(next, ord);
        std::array<int, kMaxCages> moved{};
        for (int i = 0; i < n; ++i) moved[i] = real[ord[i]];
        real = moved;
        parent = v;
    }
    result.solvable = true;
    result.moves = static_cast<int>(result.solution.size());
    return result;
}
