/*
 * Measures how much room for error a board leaves at its start and along a given winning line.
 * Measure replays the line and records its positions as wins in a WinOracle, then asks the oracle
 * about the moves from each position. That order matters, because later searches can stop as soon
 * as they touch a recorded board. First moves proved lost go on to RegionSize and StuckWithin,
 * which tell how large and how sudden the trap is.
 */
#include "editor/Openings.h"

#include <queue>
#include <unordered_map>
#include <vector>

#include "board/BoardRules.h"
#include "editor/StateKeys.h"

namespace {

using namespace board_rules;
using namespace board_keys;

// Answers "can this board still be won?" and remembers what it proved.
class WinOracle {
public:
    // Open means the search hit its limit with nothing proved, so such an answer is not
    // remembered.
    enum class Verdict { Win, Lost, Open };

    explicit WinOracle(std::uint64_t limit) : limit_(limit) {}

    // The caller vouches for the win; a wrong entry would spread to every board whose search
    // reaches it.
    void KnowWin(const State& st) { memo_[KeyOf(st)] = true; }

    // A node's number is its index in both keys and parent, so the two must grow together. The
    // search asks whether a win exists, not how short it is, so the depth g merely breaks ties.
    Verdict Ask(const State& start) {
        if (Won(start)) return Verdict::Win;
        const Key root = KeyOf(start);
        if (auto it = memo_.find(root); it != memo_.end()) return it->second ? Verdict::Win : Verdict::Lost;
        std::vector<Key> keys{root};
        std::vector<int> parent{-1};
        KeyTable table(keys, 1024);
        table.Insert(0);
        struct Entry {
            int h, g, node;
            // Nearest the win first; deeper first among equals, to run down a line.
            bool operator<(const Entry& o) const { return h != o.h ? h > o.h : g < o.g; }
        };
        // The queue pops its greatest entry, hence the reversed test on h: h 2 comes out before h
        // 3, and of two entries with h 2 the one with the larger g goes first.
        std::priority_queue<Entry> open;
        open.push({Heuristic(Unpack(root, start.n)), 0, 0});
        int found = -1;
        while (!open.empty() && found < 0) {
            const Entry e = open.top();
            open.pop();
            // Unpacked into a value of its own, since the push_back below may move the storage of
            // keys.
            const State st = Unpack(keys[e.node], start.n);
            ForEachMove(st, [&](int from, int to, const Top&, const Top&, int) {
                if (found >= 0) return;
                State next = st;
                Apply(next, from, to);
                if (Won(next)) {
                    // The won board gets no node; its predecessor is enough to trace the path
                    // back. The return leaves just this callback, so the test at its top skips the
                    // remaining moves.
                    found = e.node;
                    return;
                }
                const Key k = KeyOf(next);
                if (auto it = memo_.find(k); it != memo_.end()) {
                    if (it->second) found = e.node;
                    return;  // a known loss leads nowhere
                }
                if (table.Find(k) >= 0) return;
                keys.push_back(k);
                parent.push_back(e.node);
                const int id = static_cast<int>(keys.size()) - 1;
                table.Insert(id);
                open.push({Heuristic(Unpack(k, start.n)), e.g + 1, id});
            });
            // Checked after a board's moves are all tried, so keys can pass the limit by one
            // board's successors, and a win found in that step still counts.
            if (found < 0 && keys.size() > limit_) return Verdict::Open;
        }
        if (found >= 0) {
            // Boards on the path to the win are proved winnable; others visited stay unrecorded,
            // as nothing is known of them.
            for (int v = found; v >= 0; v = parent[static_cast<std::size_t>(v)]) memo_[keys[static_cast<std::size_t>(v)]] = true;
            return Verdict::Win;
        }
        // Every board reachable from the start was visited and none wins.
        for (const Key& k : keys) memo_[k] = false;
        return Verdict::Lost;
    }

private:
    std::uint64_t limit_;
    std::unordered_map<Key, bool, KeyHash> memo_;
};

// The boards reachable from a lost board (itself included), up to `limit`.
std::uint64_t RegionSize(const State& start, std::uint64_t limit) {
    std::vector<Key> keys{KeyOf(start)};
    KeyTable table(keys, 1024);
    table.Insert(0);
    // The list is both the queue and the record of what was seen. When the limit ends the loop,
    // the size is a lower bound on the region, not its exact count.
    for (std::size_t i = 0; i < keys.size() && keys.size() < limit; ++i) {
        const State st = Unpack(keys[i], start.n);
        ForEachMove(st, [&](int from, int to, const Top&, const Top&, int) {
            State next = st;
            Apply(next, from, to);
            const Key k = KeyOf(next);
            if (table.Find(k) >= 0) return;
            keys.push_back(k);
            table.Insert(static_cast<int>(keys.size()) - 1);
        });
    }
    return keys.size();
}

// Every line from the board ends with no move left within `moves` moves, none of them won.
bool StuckWithin(const State& st, int moves) {
    // Tested before the lack of moves, so that a won board with no move left does not count as
    // stuck.
    if (Won(st)) return false;
    if (!HasMove(st)) return true;
    if (moves == 0) return false;
    // Looks for one move that escapes. With one move left to spend, the board is stuck if every
    // move leads to a board that is not won and has no move.
    return !FindMove(st, [&](int from, int to, const Top&, const Top&, int) {
        State next = st;
        Apply(next, from, to);
        return !StuckWithin(next, moves - 1);
    });
}

}  // namespace

Openings::Figures Openings::Measure(const SolverBoard& board, const SolveResult& line) {
    Figures f;
    State start;
    if (!ToState(board.cages, SolverBoard::kEmpty, false, start)) {
        f.complete = false;
        return f;
    }
    WinOracle oracle(kSearchLimit);
    // The line's positions, each known to be winnable.
    std::vector<State> positions{start};
    if (line.solvable) {
        f.winnable = true;
        State st = start;
        for (auto [from, to] : line.solution) {
            // Both tops are read before Apply changes the cages. A run of 3 going onto cats with
            // room for 2 sets partialDrop; an empty cage as target does not.
            const Top src = TopOf(st.cages[from]), dst = TopOf(st.cages[to]);
            if (dst.room < kSeats && src.run > dst.room) f.partialDrop = true;
            if (Apply(st, from, to) == 0) break;  // not this board's line
            oracle.KnowWin(st);
            positions.push_back(st);
        }
        // A line of n moves pushed n + 1 positions, so n remain. If the start was already won,
        // none remain and the measure ends below.
        positions.pop_back();  // the won board asks nothing
    }
    if (positions.empty()) return f;  // won before the first move

    // Collects proved losses alone in `losing`, so a move left open affects neither the quick
    // deaths nor the dead regions.
    auto safeMoves = [&](const State& st, std::vector<State>* losing) {
        int safe = 0;
        ForEachMove(st, [&](int from, int to, const Top&, const Top&, int) {
            State next = st;
            Apply(next, from, to);
            switch (oracle.Ask(next)) {
                case WinOracle::Verdict::Win: ++safe; break;
                case WinOracle::Verdict::Lost:
                    if (losing) losing->push_back(next);
                    break;
                case WinOracle::Verdict::Open: f.complete = false; break;
            }
        });
        return safe;
    };

    std::vector<State> losing;
    f.firstMoves = ForEachMove(start, [](int, int, const Top&, const Top&, int) {});
    f.safeFirstMoves = safeMoves(start, &losing);
    for (const State& lost : losing) {
        const std::uint64_t size = RegionSize(lost, kSearchLimit);
        // Zero can stand for no region yet because a region includes the lost board itself and so
        // is at least 1.
        if (f.smallestDeadRegion == 0 || size < f.smallestDeadRegion) f.smallestDeadRegion = size;
        if (StuckWithin(lost, kQuickDeathMoves)) ++f.quickDeaths;
    }
    if (!line.solvable) return f;

    f.lineLength = static_cast<int>(positions.size());
    f.narrowest = f.safeFirstMoves;
    int run = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const int safe = i == 0 ? f.safeFirstMoves : safeMoves(positions[i], nullptr);
        f.narrowest = std::min(f.narrowest, safe);
        // Safe counts of 3, 1, 1, 2, 1 along the line give runs of 0, 1, 2, 0, 1, so forcedRun is
        // 2 and narrowest is 1.
        run = safe == 1 ? run + 1 : 0;
        f.forcedRun = std::max(f.forcedRun, run);
    }
    return f;
}
