#pragma once
// Finds and reads the level file of a level number, for the game screen's LoadLevel.
//
// The file of level n is the text resource "NewLevels/Level_" + n. When it is missing, a
// level is drawn from 10 to 49 (the shipped set always holds those). A file that cannot be
// built or won (not JSON, a wall missing, without cages or with more than kMaxCagesPerWall, a
// cage with more than four seats, a kind that is no cat kind, no cat at all, a kind whose
// cats are not in fours: see Unwinnable) is refused with one error naming it and treated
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
    static constexpr int kShippedLevels = 200;  // levels 1 to 200 ship; a missing one is a warning
    // The columns are laid out for the shipped boards (six cages at most) and the extra cage,
    // with room to spare; a longer column would squeeze its cages past pressing.
    static constexpr int kMaxCagesPerWall = 8;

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
