#pragma once
// The generation schedule of the shipped levels (levels/schedule.json): for ranges of level
// numbers, the board (cages, kinds, groups, the cages left empty), the scramble's step count
// and the accepted length of the shortest win; and one seed. Level n's first scramble is
// seeded with seed + 1000 * n, so each level can be rebuilt on its own; rejected scrambles
// move on to the next seed.
//
//   {"seed": 7, "tutorialLevels": [1, 2],
//    "ranges": [{"from": 1, "to": 1, "cages": 3, "kinds": 2, "steps": 8, "maxMoves": 4}, ...]}
//
// Optional per range: "groups", full cages of the solved board when more than the kinds
// (groups then share labels); "empty", the cages the end of the scramble empties when fewer
// than the cages without a group (the other empty seats stay spread); "minMoves" and
// "maxMoves", the accepted length of the shortest win; "targets", one per level of the range
// (a list, or {"from": a, "to": b} for an even fall): the careful player's wins in percent
// that the level aims at, nearest of "candidates" scrambles (the range's, else the
// schedule's, else one) kept (levelgen/LevelGenerator.h); "randomTargets", the random player's,
// the same way; "breather": true marks the easier level that ends a group of levels whose
// difficulty rises.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/LevelLoader.h"
#include "levelgen/LevelGenerator.h"

class LevelSchedule {
public:
    // The largest board the game lays out: eight cages on the left, seven on the right (the
    // editor puts the odd cage on the left), so the extra cage makes eight on the right.
    static constexpr int kMaxCages = 15;
    static constexpr int kMaxKinds = LevelLoader::kMaxKinds;  // labels: the cat skins in use
    static constexpr int kMaxGroups = 14;                     // full cages of a solved board
    static constexpr std::uint64_t kSeedsPerLevel = 1000;

    struct Range {
        int from = 1, to = 1;
        LevelGenerator::Recipe recipe;
        std::vector<int> targets;        // the careful player's, one per level, or none
        std::vector<int> randomTargets;  // the random player's, one per level, or none
        bool breather = false;     // an easier level after a group's rise
    };

    std::uint64_t seed = 1;
    int candidates = 1;  // scrambles drawn for a level with a target, unless its range says
    std::vector<int> tutorialLevels;
    std::vector<Range> ranges;

    // Reads and checks a schedule: ranges in order, from level 1 without gaps or overlaps,
    // boards within the limits above. On failure `error` says why.
    static std::optional<LevelSchedule> Parse(std::string_view text, std::string* error = nullptr);

    int LastLevel() const { return ranges.empty() ? 0 : ranges.back().to; }
    // Why a level's figures under `seeds` miss its targets, or "" when every one holds.
    static std::string Unheld(const LevelGenerator::Recipe& recipe, const std::vector<Difficulty::Figures>& perSeed,
                              const std::vector<std::uint64_t>& seeds);
    // The recipe of level n with its seed; nothing outside the schedule.
    std::optional<LevelGenerator::Recipe> For(int level) const;
    const Range* RangeOf(int level) const;
};
