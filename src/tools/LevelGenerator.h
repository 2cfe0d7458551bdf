#pragma once
// Makes levels with the editor's own algorithm, headless and at full speed: the editor scene
// is booted on a fresh engine seeded for the attempt, builds its solved board, runs one
// automatic scramble to its end on the engine's virtual clock, empties its reserve cages
// and saves. A level is kept only when the solver proves it winnable without the extra
// cage and no cage starts full of one kind; otherwise the next seed is tried.
//
// With a target (the random player's wins in percent, editor/Difficulty.h), a number of
// candidate scrambles are drawn from consecutive seeds and the one nearest the target that
// passes those checks is kept. It never lands in a harder band than its target asks for:
// a target of 60 % or more keeps a level of at least 60 %, one of 10 % or more a level of at
// least 10 %. Only when no candidate passes are further seeds drawn, the first passing one
// kept.
//
// Each attempt is a fresh run of the app: it must not run while another engine is current.

#include <cstdint>
#include <optional>
#include <string>

#include "board/LevelConfig.h"
#include "editor/Difficulty.h"
#include "editor/Solver.h"

class LevelGenerator {
public:
    static constexpr float kFrame = 1.f / 60.f;
    static constexpr int kMaxAttempts = 500;  // scrambles a level may try

    struct Recipe {
        int cages = 3;
        int kinds = 2;
        int steps = 100;
        std::uint64_t seed = 1;  // the first attempt's seed; attempt k uses seed + k
        int minMoves = 0;        // the shortest win must be at least this long
        int maxMoves = -1;       // and at most this long (-1: any)
        int target = -1;         // the random player's wins to aim at, in percent (-1: none)
        int candidates = 1;      // scrambles drawn for a target
    };

    struct Result {
        bool ok = false;
        int attempts = 0;
        std::uint64_t seed = 0;  // the seed of the kept scramble
        std::string text;        // the level file as the editor saved it
        LevelConfig::Data data;
        SolveResult solve;
        Difficulty::Figures difficulty;  // the player models' wins on the kept level
        std::string error;       // why nothing was kept
    };

    // The lowest random-player wins a target accepts: its band's floor.
    static int Floor(int target);

    // One scramble with `seed`: the text the editor saved as level `level`, or nothing (with
    // `error` set) when the editor could not build or save.
    static std::optional<std::string> Scramble(const Recipe& recipe, int level, std::uint64_t seed,
                                               std::string* error = nullptr);
    // Why a scrambled level is not kept ("" when it is); fills `solve`.
    static std::string Rejection(const Recipe& recipe, const LevelConfig::Data& data, SolveResult& solve);
    static Result Generate(const Recipe& recipe, int level, int maxAttempts = kMaxAttempts);
};
