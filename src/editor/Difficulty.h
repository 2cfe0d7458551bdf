#pragma once
// How hard a board plays, measured by a panel of player models on the game's rules, each
// over a number of seeded playouts (no undo, no extra cage, a move limit; a playout with no
// legal move left, or at the limit, is lost):
//   - the random player: each move drawn uniformly from the legal (source, destination)
//     pairs, so it is as blind as a player can be;
//   - the greedy player, a person who looks one move ahead: it takes a move that wins, else
//     one after which some move is left, else one that leads to a board not yet seen in
//     this game; among those it completes a cage, else builds a cage of one kind, else
//     extends a run on another cage, else moves a run into an empty cage where that uncovers
//     other cats, else anything. Ties are drawn;
//   - the careful player, a person who thinks two moves ahead: the greedy player's choices,
//     except that it never enters a dead end within two moves (a board with no move left,
//     or one whose every move leaves none) while another move is open.
// Each playout draws from its own stream, made from the seed, the player and its number,
// so a figure is the same on every machine and for every order of measuring.

#include <cstdint>
#include <vector>

#include "editor/Solver.h"

class Difficulty {
public:
    static constexpr int kPlayouts = 100;
    static constexpr int kMaxMoves = 400;
    static constexpr std::uint64_t kSeed = 1;

    enum class Player { Random, Greedy, Careful };
    static constexpr Player kPanel[] = {Player::Random, Player::Greedy, Player::Careful};
    static const char* Name(Player p);

    struct Options {
        int playouts = kPlayouts;
        int maxMoves = kMaxMoves;
        std::uint64_t seed = kSeed;
    };

    struct Figures {
        int playouts = 0;
        int randomWins = 0;
        int greedyWins = 0;
        int carefulWins = 0;
        int WinsOf(Player p) const;
        double RandomPercent() const { return Percent(randomWins); }
        double GreedyPercent() const { return Percent(greedyWins); }
        double CarefulPercent() const { return Percent(carefulWins); }
        double PercentOf(Player p) const { return Percent(WinsOf(p)); }

    private:
        double Percent(int wins) const { return playouts > 0 ? 100.0 * wins / playouts : 0.0; }
    };

    // One player's wins in percent over several seeds: how far the figure moves with the draw.
    struct Spread {
        double mean = 0;
        double min = 0, max = 0;
        std::vector<double> perSeed;
    };

    // Playouts won by `player` out of options.playouts.
    static int Wins(const SolverBoard& board, Player player, Options options);
    static Figures Measure(const SolverBoard& board, Options options);
    static Figures Measure(const SolverBoard& board) { return Measure(board, Options{}); }
    // `player`'s wins in percent under each of `seeds`.
    static Spread Over(const SolverBoard& board, Player player, const std::vector<std::uint64_t>& seeds,
                       int playouts = kPlayouts);
};
