#pragma once
// Checks shipped level files: each reads with the game's level reader, stays within the
// board limits (at most 11 cages, at most 12 kinds: the cat skins in use at the start), and
// can be won without the extra cage. Gives each level's shortest win and the states the
// solver explored for it and how often the player models win it (editor/Difficulty.h): the
// difficulty figures of the level curve.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/Difficulty.h"

class LevelCheck {
public:
    static constexpr int kMaxCages = 11;
    static constexpr int kMaxKinds = 12;

    struct Report {
        int level = 0;
        std::string file;
        bool ok = false;
        std::string error;  // why not ok
        int cages = 0;
        int kinds = 0;
        int moves = -1;           // shortest win
        std::uint64_t states = 0;  // states the solver explored
        Difficulty::Figures difficulty;  // the player models' wins, measured with `seed`
    };

    static Report CheckText(int level, const std::string& file, std::string_view text,
                            std::uint64_t seed = Difficulty::kSeed);
    static constexpr std::size_t kMaxLevelBytes = 4u << 20;  // a real level is a few kilobytes
    // Every "Level_<n>.json" in `dir`, by level number. One that cannot be read (a link that
    // leads nowhere or to itself, a device, a FIFO, a folder, one too large) is a failed report
    // with the reason; each run of numbers missing between 1 and the highest is one failed
    // report at its first number; so is a folder without level files.
    static std::vector<Report> CheckDir(const std::string& dir, std::uint64_t seed = Difficulty::kSeed);
    // The level number of a file name "Level_<n>.json" (no leading zeros), or 0.
    static int LevelNumberOf(std::string_view fileName);
};
