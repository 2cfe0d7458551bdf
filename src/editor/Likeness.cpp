/*
 * Finds the fewest seats in which two boards differ under any pairing of cages and kinds, and sums
 * up a board's layout. Distance first rules out pairs by cage count, kind count and how full the
 * cages are, because the exact search in Matching is costly. There Cage picks a partner for one
 * cage and Seat walks the pair's seats, then calls Cage for the next. Both share the best cost so
 * far and the current pairings, and undo their own changes on return.
 */
#include "editor/Likeness.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "board/BoardRules.h"

namespace {

using namespace board_rules;

int Cats(const CageSeats& c) { return kSeats - EmptySeats(c); }

// The fewest differing seats over every matching of cages and kinds, searched depth first
// and cut off at the best found so far (or past the budget).
class Matching {
public:
    // Starting one above the budget makes every costlier matching fail the cut, so Run returns
    // budget + 1 when nothing fits.
    Matching(const State& a, const State& b, int budget) : a_(a), b_(b), best_(budget + 1) {
        // The fullest cages first: they fix the most kinds early, so wrong matchings end soon.
        for (int i = 0; i < a.n; ++i) orderA_[i] = i;
        std::stable_sort(orderA_.begin(), orderA_.begin() + a.n,
                         [&](int x, int y) { return Cats(a.cages[x]) > Cats(a.cages[y]); });
    }

    int Run() {
        Cage(0, 0);
        return best_;
    }

private:
    // The other board must have as many cages, which Distance checks first; then using up one
    // board's cages uses up the other's too.
    void Cage(int i, int cost) {
        if (cost >= best_) return;
        if (i == a_.n) {
            best_ = cost;
            return;
        }
        const CageSeats& ca = a_.cages[orderA_[i]];
        std::vector<CageSeats> tried;  // cages of b alike seat for seat are one choice
        for (int j = 0; j < b_.n; ++j) {
            if (usedB_[j]) continue;
            const CageSeats& cb = b_.cages[j];
            if (std::find(tried.begin(), tried.end(), cb) != tried.end()) continue;
            tried.push_back(cb);
            usedB_[j] = true;
            Seat(ca, cb, 0, i, cost);
            usedB_[j] = false;
        }
    }

    // Seats are compared place by place. A kind tied here stays tied while the later cages are
    // matched, since the recursion runs on before the tie is undone.
    void Seat(const CageSeats& ca, const CageSeats& cb, int s, int i, int cost) {
        if (cost >= best_) return;
        if (s == kSeats) {
            Cage(i + 1, cost);
            return;
        }
        const std::uint8_t x = ca[s], y = cb[s];
        if (x == 0 || y == 0) {
            Seat(ca, cb, s + 1, i, cost + (x == y ? 0 : 1));
        } else if (ab_[x] == y) {
            Seat(ca, cb, s + 1, i, cost);
        } else if (ab_[x] == 0 && ba_[y] == 0) {
            // Ties are kept in both directions so that two kinds of one board can't share a kind
            // of the other.
            ab_[x] = y;
            ba_[y] = x;
            Seat(ca, cb, s + 1, i, cost);
            ab_[x] = 0;
            ba_[y] = 0;
            Seat(ca, cb, s + 1, i, cost + 1);  // or the kinds stay apart and this seat differs
        } else {
            Seat(ca, cb, s + 1, i, cost + 1);
        }
    }

    const State& a_;
    const State& b_;
    int best_;
    std::array<int, kMaxCages> orderA_{};
    std::array<bool, kMaxCages> usedB_{};
    // Indexed by kind, so kinds must stay below 32. Zero means not tied yet, which is free for
    // that use because empty seats are handled before any lookup.
    std::array<std::uint8_t, 32> ab_{}, ba_{};
};

int Kinds(const State& st) {
    std::set<std::uint8_t> k;
    for (int i = 0; i < st.n; ++i) {
        for (std::uint8_t seat : st.cages[i]) {
            if (seat != 0) k.insert(seat);
        }
    }
    return static_cast<int>(k.size());
}

}  // namespace

int Likeness::Distance(const SolverBoard& a, const SolverBoard& b, int budget) {
    State sa, sb;
    if (!ToState(a.cages, SolverBoard::kEmpty, false, sa) || !ToState(b.cages, SolverBoard::kEmpty, false, sb)) return budget + 1;
    if (sa.n != sb.n || Kinds(sa) != Kinds(sb)) return budget + 1;
    // Each differing seat changes one cage's count of cats by at most one.
    std::vector<int> fa, fb;
    for (int i = 0; i < sa.n; ++i) {
        fa.push_back(Cats(sa.cages[i]));
        fb.push_back(Cats(sb.cages[i]));
    }
    std::sort(fa.begin(), fa.end());
    std::sort(fb.begin(), fb.end());
    // Pairing the counts in sorted order gives the smallest possible sum, so this is a lower bound
    // on the distance. Counts 4,4,0 against 4,2,2 sort to 0,4,4 and 2,2,4, which are 4 apart: over
    // a budget of 2, so the answer is 3.
    int apart = 0;
    for (std::size_t i = 0; i < fa.size(); ++i) apart += std::abs(fa[i] - fb[i]);
    if (apart > budget) return budget + 1;
    return Matching(sa, sb, budget).Run();
}

Likeness::Shape Likeness::ShapeOf(int leftCages, const SolverBoard& board) {
    Shape s;
    s.left = leftCages;
    s.right = static_cast<int>(board.cages.size()) - leftCages;
    std::set<int> kinds;
    int cats = 0;
    for (const auto& c : board.cages) {
        int empty = 0;
        for (int k : c) {
            if (k == SolverBoard::kEmpty) {
                ++empty;
            } else {
                kinds.insert(k);
                ++cats;
            }
        }
        // A cage without cats is counted once and adds nothing to the spread: cages with 4, 2, 2
        // and 0 cats give one empty cage and 4 spread seats.
        if (empty == SolverBoard::kSeats) {
            ++s.emptyCages;
        } else {
            s.spreadSeats += empty;
        }
    }
    s.kinds = static_cast<int>(kinds.size());
    s.groups = cats / SolverBoard::kSeats;
    return s;
}

std::string Likeness::Shape::Text() const {
    std::string t = std::to_string(left) + "+" + std::to_string(right) + " cages, " + std::to_string(kinds) + (kinds == 1 ? " kind" : " kinds");
    if (groups > kinds) t += " in " + std::to_string(groups) + " groups";
    t += ", " + std::to_string(emptyCages) + " empty cage" + (emptyCages == 1 ? "" : "s");
    if (spreadSeats > 0) t += ", " + std::to_string(spreadSeats) + (spreadSeats == 1 ? " seat" : " seats") + " spread";
    return t;
}
