#include "editor/Difficulty.h"

#include <algorithm>
#include <array>

#include "board/BoardRules.h"

using namespace board_rules;

namespace {

// SplitMix64: small, fast and the same everywhere, unlike the standard distributions.
class Stream {
public:
    explicit Stream(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n).
    int Below(int n) { return static_cast<int>((static_cast<unsigned __int128>(Next()) * static_cast<unsigned>(n)) >> 64); }

private:
    std::uint64_t state_;
};

std::uint64_t PlayoutSeed(std::uint64_t seed, Difficulty::Player player, int playout) {
    Stream s(seed);
    const std::uint64_t a = s.Next();
    Stream t(a ^ (static_cast<std::uint64_t>(player) + 1) * 0xD1B54A32D192ED03ull);
    return t.Next() + static_cast<std::uint64_t>(playout) * 0x9E3779B97F4A7C15ull;
}

struct Move {
    std::uint8_t from, to;
};

// Every cat of the cage is of one kind.
bool OneKind(const CageSeats& c) {
    const std::uint8_t k = TopKind(c);
    for (std::uint8_t seat : c) {
        if (seat != 0 && seat != k) return false;
    }
    return true;
}

// How much the greedy player likes a legal move, by what it does: higher is better.
int Liking(const State& st, int from, int to, const Top& src, const Top& dst, int moved) {
    const bool srcOneKind = OneKind(st.cages[from]);
    if (dst.room == kSeats) return srcOneKind ? 0 : 1;  // into an empty cage: worth it when it uncovers cats
    if (src.run != moved) return 0;                      // splits a run
    if (OneKind(st.cages[to])) return dst.room == moved ? 4 : 3;  // completes, or builds a cage of one kind
    return srcOneKind ? 0 : 2;  // extends a run on a mixed cage, from a mixed cage
}

// No legal move is left, and the board is not won.
bool Stuck(const State& st) { return !HasMove(st) && !Won(st); }

// The board leaves no way on within two moves: no move at all, or every move ends stuck.
bool DeadWithinTwo(const State& st) {
    if (Won(st)) return false;
    return !FindMove(st, [&](int from, int to, const Top&, const Top&, int) {
        State next = st;
        Apply(next, from, to);
        return !Stuck(next);
    });
}

std::uint64_t Hash(const State& st) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (int i = 0; i < st.n; ++i) {
        for (std::uint8_t k : st.cages[i]) h = (h ^ k) * 0x100000001B3ull;
    }
    return h | 1;  // 0 marks a free slot
}

// The boards of one game, by hash: a game has at most a few hundred.
class SeenBoards {
public:
    bool Has(std::uint64_t h) const {
        for (std::size_t i = h & kMask; slots_[i] != 0; i = (i + 1) & kMask) {
            if (slots_[i] == h) return true;
        }
        return false;
    }
    void Add(std::uint64_t h) {
        if (count_ * 2 >= slots_.size()) return;  // full enough: forget the rest
        std::size_t i = h & kMask;
        for (; slots_[i] != 0; i = (i + 1) & kMask) {
            if (slots_[i] == h) return;
        }
        slots_[i] = h;
        ++count_;
    }

private:
    static constexpr std::size_t kMask = 1023;
    std::array<std::uint64_t, kMask + 1> slots_{};
    std::size_t count_ = 0;
};

// The greedy and careful players' ranking of a move: a move that wins, then one that leaves
// a way on (one move ahead for the greedy player: some move is left; two for the careful
// one: no dead end within two moves), then one that leads to a board not seen in this game,
// then its liking.
int Rank(const State& st, int from, int to, const Top& src, const Top& dst, int moved, const SeenBoards& seen,
         Difficulty::Player player) {
    State next = st;
    Apply(next, from, to);
    if (Won(next)) return 1000;
    int rank = Liking(st, from, to, src, dst, moved);
    if (!seen.Has(Hash(next))) rank += 10;
    const bool open = player == Difficulty::Player::Careful ? !DeadWithinTwo(next) : !Stuck(next);
    if (open) rank += 100;
    return rank;
}

bool Playout(State st, Difficulty::Player player, Stream& rng, int maxMoves) {
    std::array<Move, kMaxCages * kMaxCages> moves{};
    const bool greedy = player != Difficulty::Player::Random;
    SeenBoards seen;
    if (greedy) seen.Add(Hash(st));
    for (int m = 0; m < maxMoves; ++m) {
        if (Won(st)) return true;
        int count = 0, best = -1;
        ForEachMove(st, [&](int from, int to, const Top& src, const Top& dst, int moved) {
            if (greedy) {
                const int rank = Rank(st, from, to, src, dst, moved, seen, player);
                if (rank < best) return;
                if (rank > best) best = rank, count = 0;
            }
            moves[count++] = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)};
        });
        if (count == 0) return false;  // stuck
        const Move move = moves[rng.Below(count)];
        Apply(st, move.from, move.to);
        if (greedy) seen.Add(Hash(st));
    }
    return Won(st);
}

}  // namespace

int Difficulty::Wins(const SolverBoard& board, Player player, Options options) {
    State start;
    if (!ToState(board.cages, SolverBoard::kEmpty, false, start)) return 0;
    int wins = 0;
    for (int i = 0; i < options.playouts; ++i) {
        Stream rng(PlayoutSeed(options.seed, player, i));
        wins += Playout(start, player, rng, options.maxMoves) ? 1 : 0;
    }
    return wins;
}

Difficulty::Figures Difficulty::Measure(const SolverBoard& board, Options options) {
    Figures f;
    f.playouts = options.playouts;
    f.randomWins = Wins(board, Player::Random, options);
    f.greedyWins = Wins(board, Player::Greedy, options);
    f.carefulWins = Wins(board, Player::Careful, options);
    return f;
}

int Difficulty::Figures::WinsOf(Player p) const {
    switch (p) {
        case Player::Random: return randomWins;
        case Player::Greedy: return greedyWins;
        case Player::Careful: return carefulWins;
    }
    return 0;
}

const char* Difficulty::Name(Player p) {
    switch (p) {
        case Player::Random: return "random";
        case Player::Greedy: return "greedy";
        case Player::Careful: return "careful";
    }
    return "?";
}

Difficulty::Spread Difficulty::Over(const SolverBoard& board, Player player, const std::vector<std::uint64_t>& seeds,
                                    int playouts) {
    Spread s;
    for (std::uint64_t seed : seeds) {
        const int wins = Wins(board, player, {.playouts = playouts, .seed = seed});
        s.perSeed.push_back(playouts > 0 ? 100.0 * wins / playouts : 0.0);
    }
    if (s.perSeed.empty()) return s;
    s.min = s.max = s.perSeed.front();
    double sum = 0;
    for (double v : s.perSeed) {
        sum += v;
        s.min = std::min(s.min, v);
        s.max = std::max(s.max, v);
    }
    s.mean = sum / static_cast<double>(s.perSeed.size());
    return s;
}
