// Level files the game refuses (a kind that names no cat, a wall longer than the board, kinds
// not in fours), reported once per board with one fallback board drawn; a missing shipped
// level and a missing tutorial configuration each give one warning.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <set>

#include "support/GameWorld.h"

using namespace engine;

namespace {

// Level `level` is the damaged `text` (none when empty), every fallback level a good board.
GameWorld::Options WithFallbacks(int level, const std::string& damaged) {
    GameWorld::Options o;
    o.level = level;
    for (int n = 10; n < 50; ++n) o.levels[n] = GameWorld::Level({"AAAA", "...."}, {"BBBB", "...."});
    if (!damaged.empty()) {
        o.levels[level] = damaged;
        o.damagedOnPurpose = {level};
    }
    return o;
}

std::string Wall(int cages, int kind) {
    std::string list;
    for (int i = 0; i < cages; ++i) {
        list += std::string(i ? ", " : "") + "{\"listCats\": [{\"_type\": " + std::to_string(kind) + "}, {\"_type\": " +
                std::to_string(kind) + "}, {\"_type\": " + std::to_string(kind) + "}, {\"_type\": " + std::to_string(kind) +
                "}]}";
    }
    return "{\"listCages\": [" + list + "]}";
}

}  // namespace

TEST(LevelFileDamage, ARefusedLevelIsReportedOnceAndOneFallbackBoardIsDrawn) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"not JSON", "{ not json", "not valid JSON"},
        {"a kind that names no cat", "{\"LEFT_WALL\": " + Wall(1, 7) + ", \"RIGHT_WALL\": " + Wall(1, 1) + "}",
         "kind 7, which is no cat kind"},
        {"a wall longer than the board", "{\"LEFT_WALL\": " + Wall(9, 1) + ", \"RIGHT_WALL\": " + Wall(1, 3) + "}",
         "9 cages (the board shows at most 8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::Clear();
        GameWorld g(WithFallbacks(1, c.text));
        EXPECT_EQ(Log::Count(LogLevel::Error, "Level file NewLevels/Level_1 is damaged"), 1u);
        EXPECT_EQ(Log::Count(LogLevel::Error, c.reason), 1u);
        EXPECT_FALSE(g.Board().empty());
    }
}

TEST(LevelFileDamage, MissingShippedLevelsAndTutorialsGiveOneWarningAnUnwinnableLevelIsDamaged) {
    {
        Log::Clear();
        GameWorld g(WithFallbacks(3, ""));
        EXPECT_EQ(Log::Count(LogLevel::Warning, "Level file NewLevels/Level_3 is missing"), 1u);
        EXPECT_EQ(Log::Count(LogLevel::Warning, "TutorialConfig"), 1u);
    }
    {
        Log::Clear();
        GameWorld g(WithFallbacks(300, ""));  // past the shipped levels: a random one, by design
        EXPECT_EQ(Log::Count(LogLevel::Warning, "Level_300"), 0u);
    }
    {
        Log::Clear();
        GameWorld g(WithFallbacks(1, GameWorld::Level({"AAA.", "...."}, {"BBBB", "...."})));
        EXPECT_EQ(Log::Count(LogLevel::Error, "Level file NewLevels/Level_1 is damaged"), 1u);
        EXPECT_EQ(Log::Count(LogLevel::Error, "3 cats of kind"), 1u);
        EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
        EXPECT_EQ(Log::Count(LogLevel::Warning, "Level_1"), 0u);
        EXPECT_EQ(g.Board(), (std::vector<std::string>{"AAAA", "....", "BBBB", "...."})) << "a fallback board";
    }
}

// A fixture the game refuses would be played as some other board and the test would pass on
// it: the test support fails such a test unless it declares the level damaged on purpose.
TEST(LevelFileDamage, ATestWhoseLevelIsRefusedFailsUnlessItDeclaresTheLevelDamaged) {
    struct Case {
        const char* what;
        std::string text;
        std::set<int> damagedOnPurpose;
        const char* failure;
    };
    const std::string good = GameWorld::Level({"AAAA"}, {"...."});
    const Case cases[] = {
        {"unwinnable", GameWorld::Level({"AAA."}, {"...."}), {},
         "level 1 would be refused by the loader (it holds 3 cats of kind"},
        {"not JSON", "{ not json", {}, "level 1 would be refused by the loader (it is not valid JSON)"},
        {"declared damaged but plays", good, {1}, "level 1 is listed in damagedOnPurpose but the loader plays it"},
        {"declared damaged but not given", good, {5}, "level 5 is listed in damagedOnPurpose but not given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld::Options o;
        o.levels[1] = c.text;
        o.damagedOnPurpose = c.damagedOnPurpose;
        EXPECT_NONFATAL_FAILURE(GameWorld g(o), c.failure);
    }
}
