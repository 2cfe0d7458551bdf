#pragma once
// Finds and reads the level file of a level number, for the game screen's LoadLevel.
//
// The file of level n is the text resource "NewLevels/Level_" + n. When it is missing, a
// level is drawn from 10 to 49 (the shipped set always holds those). A file that cannot be
// built or won (not JSON, a wall missing, without cages or with more than kMaxCagesPerWall, a
// cage with more than four seats, no cat at all, more kinds than kMaxKinds, a kind whose cats
// are not in fours: see Unwinnable) is refused with one error naming it and treated
// like a missing one; a missing file within the shipped levels gives one warning. When the
// drawn level is unusable too, the other levels of 10 to 49 are tried in order after it,
// and as a last resort a small built-in level is played, so the player always gets a board.

#include <optional>
#include <string>
#include <string_view>

#include "board/LevelConfig.h"

class LevelLoader {
public:
    static constexpr int kFallbackFirst = 10;
    static constexpr int kFallbackEnd = 50;  // excluded
    static constexpr int kShippedLevels = 1000;  // levels 1 to 1000 ship; a missing one is a warning
    // The columns are laid out for the largest shipped board (eight cages on the left, seven
    // on the right, so the extra cage makes eight on the right); a longer column would squeeze
    // its cages past pressing.
    static constexpr int kMaxCagesPerWall = 8;
    // A level's kinds are group labels: any number but the empty seat's (19). The board
    // builder gives each label a kind of the cat skins in use, and exactly one skin of each of
    // the catalogue's 12 pairs is in use at any time.
    static constexpr int kMaxKinds = 12;

    struct Loaded {
        LevelConfig::Data CurrentData;    // the level as written
        LevelConfig::Data ConvertedData;  // an independent copy, for the kind substitution
        std::string path;                 // resource read, or "" for the built-in level
    };

    static std::string ResourcePath(int level);
    static Loaded Load(int level);

    // Why a level that can be built can never be won (a kind whose cats are not a multiple of
    // four), or "". The level tools and the game both refuse such a file.
    static std::string Unwinnable(const LevelConfig::Data& data);
    // Reads a level text into its records without asking whether a board can show it (the
    // level tools relabel what the editor saved); on failure `error` says why.
    static std::optional<LevelConfig::Data> ReadRecords(std::string_view text, std::string* error = nullptr);
    // Reads and checks a level text; on failure `error` says why.
    static std::optional<LevelConfig::Data> Parse(std::string_view text, std::string* error = nullptr);
    // The level file text: indented (one property per line) or compact.
    static std::string ToJson(const LevelConfig::Data& data, bool indented = true);
    // Two cages of two kinds and two empty cages; always solvable.
    static LevelConfig::Data BuiltInLevel();

private:
    // Reads the resource twice; nullopt when missing or refused (refusal is logged).
    static std::optional<Loaded> TryResource(const std::string& path, bool* missing);
};
