#pragma once
// How hard a board plays, measured by two player models on the game's rules, each over a
// number of seeded playouts (no undo, no extra cage, a move limit; a playout with no legal
// move left, or at the limit, is lost):
//   - the random player: each move drawn uniformly from the legal (source, destination)
//     pairs, so it is as blind as a player can be;
//   - the greedy player, closer to a person who looks one move ahead: it takes a move that
//     wins, else one after which some move is left, else one that leads to a board not yet
//     seen in this game; among those it completes a cage, else builds a cage of one kind,
//     else extends a run on another cage, else moves a run into an empty cage where that
//     uncovers other cats, else anything. Ties are drawn.
// Each playout draws from its own stream, made from the seed, the player and its number,
// so a figure is the same on every machine and for every order of measuring.

#include <cstdint>

#include "editor/Solver.h"

class Difficulty {
public:
    static constexpr int kPlayouts = 100;
    static constexpr int kMaxMoves = 400;
    static constexpr std::uint64_t kSeed = 1;

    enum class Player { Random, Greedy };

    struct Options {
        int playouts = kPlayouts;
        int maxMoves = kMaxMoves;
        std::uint64_t seed = kSeed;
    };

    struct Figures {
        int playouts = 0;
        int randomWins = 0;
        int greedyWins = 0;
        double RandomPercent() const { return Percent(randomWins); }
        double GreedyPercent() const { return Percent(greedyWins); }

    private:
        double Percent(int wins) const { return playouts > 0 ? 100.0 * wins / playouts : 0.0; }
    };

    // Playouts won by `player` out of options.playouts.
    static int Wins(const SolverBoard& board, Player player, Options options);
    static Figures Measure(const SolverBoard& board, Options options);
    static Figures Measure(const SolverBoard& board) { return Measure(board, Options{}); }
};
