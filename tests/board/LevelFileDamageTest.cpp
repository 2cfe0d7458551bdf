// Level files the game refuses (more labels than cat skins to stand for them, a wall longer
// than the board, kinds not in fours), reported once per board with one fallback board drawn;
// a missing shipped level and a missing tutorial configuration each give one warning. Kinds
// are group labels: a number that names no cat kind plays like any other.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <set>

#include "board/CageController.h"
#include "board/StandPos.h"
#include "progress/Facade.h"
#include "screens/pfb_GamePlay.h"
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

std::string WallOf(int cages, int kind, int step = 0) {
    std::string list;
    for (int i = 0; i < cages; ++i) {
        const std::string k = std::to_string(kind + step * i);
        list += std::string(i ? ", " : "") + "{\"listCats\": [{\"_type\": " + k + "}, {\"_type\": " + k +
                "}, {\"_type\": " + k + "}, {\"_type\": " + k + "}]}";
    }
    return "{\"listCages\": [" + list + "]}";
}

// A cage's seats as kind numbers.
std::string CageOf(std::initializer_list<int> kinds) {
    std::string cats;
    for (int k : kinds) cats += std::string(cats.empty() ? "" : ", ") + "{\"_type\": " + std::to_string(k) + "}";
    return "{\"listCats\": [" + cats + "]}";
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
        {"more labels than cat skins", "{\"LEFT_WALL\": " + WallOf(7, 100, 1) + ", \"RIGHT_WALL\": " + WallOf(6, 200, 1) + "}",
         "13 kinds of cat, more than the 12 cat skins in use"},
        {"a wall longer than the board", "{\"LEFT_WALL\": " + WallOf(9, 1) + ", \"RIGHT_WALL\": " + WallOf(1, 3) + "}",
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

TEST(LevelFileDamage, AnyNumberButTheEmptySeatsIsAGroupLabelGivenACatSkinOfThoseInUse) {
    // Labels 99, 2 and -7 name no cat kind; 2 and 7 sit in the gaps of the kinds' numbers.
    const std::string level = "{\"LEFT_WALL\": {\"listCages\": [" + CageOf({99, 2, 99, 2}) + ", " + CageOf({2, 99, 2, 99}) +
                              ", " + CageOf({-7, -7, -7}) + "]}, \"RIGHT_WALL\": {\"listCages\": [" +
                              CageOf({-7, 19, 19, 19}) + ", " + CageOf({}) + "]}}";
    Log::Clear();
    GameWorld::Options o;
    o.levels[1] = level;
    GameWorld g(o);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    EXPECT_EQ(g.Board(), (std::vector<std::string>{"ABAB", "BABA", "CCC.", "C...", "...."}));
    // Each label stands for one kind of the cat skins in use.
    std::set<TYPE_CAT> kinds;
    for (CageController* c : g.game()->CageList) {
        for (const auto& seat : c->StandPositionLists) {
            if (seat->TYPE_CAT == TYPE_CAT::NULL_) continue;
            kinds.insert(seat->TYPE_CAT);
            EXPECT_TRUE(EnumUtil::IsDeclared(seat->TYPE_CAT));
            bool inUse = false;
            for (const auto& e : Facade::Instance()->_DataCats) inUse = inUse || (e->isUsed && e->TYPE_CAT == seat->TYPE_CAT);
            EXPECT_TRUE(inUse) << ToInt(seat->TYPE_CAT);
        }
    }
    EXPECT_EQ(kinds.size(), 3u);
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
        GameWorld g(WithFallbacks(1300, ""));  // past the shipped levels: a random one, by design
        EXPECT_EQ(Log::Count(LogLevel::Warning, "Level_1300"), 0u);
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
