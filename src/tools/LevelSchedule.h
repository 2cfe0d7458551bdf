#pragma once
// The generation schedule of the shipped levels (levels/schedule.json): for ranges of level
// numbers, the board (cages, kinds), the scramble's step count and the accepted length of
// the shortest win; and one seed. Level n's first scramble is seeded with
// seed + 1000 * n, so each level can be rebuilt on its own; rejected scrambles move on to
// the next seed.
//
//   {"seed": 7, "tutorialLevels": [1, 2],
//    "ranges": [{"from": 1, "to": 1, "cages": 3, "kinds": 2, "steps": 8, "maxMoves": 4}, ...]}
//
// Optional per range: "minMoves" and "maxMoves", the accepted length of the shortest win;
// "targets", one per level of the range: the random player's wins in percent that the
// level aims at, nearest of "candidates" scrambles (the range's, else the schedule's, else
// one) kept (tools/LevelGenerator.h); "breather": true marks the easier level that ends a
// group of levels whose difficulty rises.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/LevelGenerator.h"

class LevelSchedule {
public:
    static constexpr int kMaxCages = 11;  // the editor's limit
    static constexpr int kMaxKinds = 12;  // cat skins in use at the start of the game
    static constexpr std::uint64_t kSeedsPerLevel = 1000;

    struct Range {
        int from = 1, to = 1;
        LevelGenerator::Recipe recipe;
        std::vector<int> targets;  // one per level, or none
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
    // The recipe of level n with its seed; nothing outside the schedule.
    std::optional<LevelGenerator::Recipe> For(int level) const;
};
