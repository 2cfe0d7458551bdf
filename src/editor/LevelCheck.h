#pragma once
// Checks shipped level files: each reads with the game's level reader (kinds are group
// labels), stays within what the board can show (kMaxCagesPerWall cages a wall, kMaxKinds
// kinds: the cat skins in use), can be won without the extra cage, opens fairly, and is no
// copy of an earlier level. Gives each level's shortest win and the states the solver
// explored for it, what the panel of player models wins of it (editor/Difficulty.h) under
// each seed asked for, and what the level itself asks of a player (editor/Openings.h): the
// difficulty figures of the level curve.
//
// Opening fairly, so that a careful player is never killed by the first tap:
//   - at least a third of the legal first moves leave a win (kMinSafeThirds);
//   - the best line never needs a single exact move more than kMaxForcedRun times in a row.
// And no two levels are the same puzzle or near it: under the best matching of cages and
// kinds at most Likeness::kNearSeats seats apart (editor/Likeness.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/LevelLoader.h"
#include "editor/Difficulty.h"
#include "editor/Likeness.h"
#include "editor/Openings.h"

class LevelCheck {
public:
    static constexpr int kMaxCagesPerWall = LevelLoader::kMaxCagesPerWall;
    static constexpr int kMaxKinds = LevelLoader::kMaxKinds;
    static constexpr int kMinSafeThirds = 1;  // thirds of the first moves that must be safe
    static constexpr int kMaxForcedRun = 2;

    struct Options {
        std::vector<std::uint64_t> seeds{Difficulty::kSeed};  // the panel's playouts, per seed
        bool openings = true;   // measure (and hold to) the fair opening
        bool likeness = true;   // compare the levels of a folder with each other
        int jobs = 1;           // levels measured at once
    };

    struct Report {
        int level = 0;
        std::string file;
        bool ok = false;
        bool measured = false;  // it reads and can be won: the figures below are filled in
        std::string error;      // why not ok
        int cages = 0;
        int kinds = 0;
        Likeness::Shape shape;
        int moves = -1;            // shortest win
        std::uint64_t states = 0;  // states the solver explored
        Difficulty::Figures difficulty;            // the panel's wins under the first seed
        std::vector<Difficulty::Figures> perSeed;  // under each seed asked for
        Openings::Figures openings;
        int nearLevel = 0;  // an earlier level this one is the same as or near, 0 for none
        int nearSeats = 0;  // and how many seats apart
        SolverBoard board;  // as read, for comparing levels
        // `player`'s lowest, mean and highest wins in percent over the seeds.
        Difficulty::Spread SpreadOf(Difficulty::Player player) const;
    };

    static Report CheckText(int level, const std::string& file, std::string_view text, const Options& options);
    static Report CheckText(int level, const std::string& file, std::string_view text) {
        return CheckText(level, file, text, Options{});
    }
    static constexpr std::size_t kMaxLevelBytes = 4u << 20;  // a real level is a few kilobytes
    // Every "Level_<n>.json" in `dir`, by level number. One that cannot be read (a link that
    // leads nowhere or to itself, a device, a FIFO, a folder, one too large) is a failed report
    // with the reason; each run of numbers missing between 1 and the highest is one failed
    // report at its first number; so is a folder without level files.
    static std::vector<Report> CheckDir(const std::string& dir, const Options& options);
    static std::vector<Report> CheckDir(const std::string& dir) { return CheckDir(dir, Options{}); }
    // Marks each report whose board is the same as, or near, an earlier one's.
    static void CompareLevels(std::vector<Report>& reports);
    // The level number of a file name "Level_<n>.json" (no leading zeros), or 0.
    static int LevelNumberOf(std::string_view fileName);
};
