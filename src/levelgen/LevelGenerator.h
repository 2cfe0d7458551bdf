#pragma once
// Makes levels with the editor's own algorithm, headless and at full speed: the editor scene
// is booted on a fresh engine seeded for the attempt, builds its solved board (one full cage
// per group), runs one automatic scramble to its end on the engine's virtual clock, empties
// its reserve cages and saves. Kinds are only group labels, so the saved groups are then
// labelled 1, 2, ... in order of first appearance, and when the recipe has more groups than
// kinds, groups share labels (group g takes label (g - 1) % kinds + 1): eight or twelve cats
// of one look, any four of which fill a cage.
//
// A level is kept only when no cage starts full of one kind, the solver proves it winnable
// without the extra cage and it opens fairly (editor/LevelCheck.h); otherwise the next seed
// is tried. With targets (the careful player's wins in percent, and optionally the random
// player's, editor/Difficulty.h), candidate scrambles are drawn from consecutive seeds,
// those whose first-seed figures lie near the targets are measured under every seed of
// kSeeds, and of those that hold their targets under every seed (each within its band) the
// one nearest the targets on average is kept (a best line with a drop that only partly fits
// counts as a little nearer); the next ones are offered as alternatives, in case the kept one
// is too near another level.
//
// Each attempt is a fresh run of the app: it must not run while another engine is current.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/LevelConfig.h"
#include "editor/Difficulty.h"
#include "editor/Openings.h"
#include "editor/Solver.h"

class LevelGenerator {
public:
    static constexpr float kFrame = 1.f / 60.f;
    // Bumped when the way a level is chosen changes, so kept results are made again.
    static constexpr int kVersion = 1;
    static constexpr int kMaxAttempts = 500;  // scrambles a level may try
    // The seeds whose playouts every target must hold under.
    static constexpr std::array<std::uint64_t, 5> kSeeds{1, 2, 3, 4, 5};
    // How far one seed's figure may lie from its target, in points.
    static constexpr int kCarefulBand = 10;
    static constexpr int kRandomBand = 15;
    // A candidate is measured under every seed only when its first seed's figures are this near.
    static constexpr int kScreenBand = 16;
    // A candidate whose shortest win the solver cannot find within this many states is passed
    // over, so checking the shipped levels stays quick.
    static constexpr std::uint64_t kMaxSolverStates = 40'000;
    // Points of miss forgiven a level whose best line drops a run that only partly fits.
    static constexpr double kPartialDropBonus = 3;

    struct Recipe {
        int cages = 3;
        int kinds = 2;    // labels
        int groups = -1;  // full cages of the solved board; -1: one per kind
        int steps = 100;
        // Cages the end of the scramble empties: -1 for every reserve cage (cages - groups, so
        // the other cages start full); fewer leave the rest of the empty seats spread, and
        // then a level must start with exactly this many empty cages.
        int emptyCages = -1;
        std::uint64_t seed = 1;  // the first attempt's seed; attempt k uses seed + k
        int minMoves = 0;        // the shortest win must be at least this long
        int maxMoves = -1;       // and at most this long (-1: any)
        int target = -1;         // the careful player's wins to aim at, in percent (-1: none)
        int randomTarget = -1;   // the random player's (-1: none)
        int candidates = 1;      // scrambles drawn for a target
        int Groups() const { return groups < 0 ? kinds : groups; }
    };

    struct Kept {
        std::uint64_t seed = 0;  // of the scramble
        std::string text;        // the level file
        LevelConfig::Data data;
        SolveResult solve;
        Openings::Figures openings;
        std::vector<Difficulty::Figures> perSeed;  // under kSeeds (the first seed only without a target)
        double miss = 0;  // how far the figures lie from the targets, on average over the seeds
    };

    struct Result {
        bool ok = false;
        int attempts = 0;
        Kept kept;
        std::vector<Kept> alternatives;  // further levels that hold the targets, nearest first
        std::string error;               // why nothing was kept
    };

    // Whether a figure holds its target: within `band` points.
    static bool Held(int target, double percent, int band);

    // One scramble with `seed`: the text the editor saved as level `level`, or nothing (with
    // `error` set) when the editor could not build or save.
    static std::optional<std::string> Scramble(const Recipe& recipe, int level, std::uint64_t seed,
                                               std::string* error = nullptr);
    // The editor's level with its groups labelled as the recipe says.
    static LevelConfig::Data Labelled(const Recipe& recipe, const LevelConfig::Data& saved);
    // Why a scrambled level is not kept ("" when it is); fills `solve` and `openings`.
    static std::string Rejection(const Recipe& recipe, const LevelConfig::Data& data, SolveResult& solve,
                                 Openings::Figures& openings);
    static Result Generate(const Recipe& recipe, int level, int maxAttempts = kMaxAttempts, int alternatives = 0);
};
