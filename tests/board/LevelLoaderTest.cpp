/*
 * Checks how level files are written, parsed and chosen for play, with real files in a temporary
 * folder. The loading tests fill a LevelFolder, build a TestWorld on it through InFolder and then
 * call LevelLoader::Load. Tagged puts a number into a level and TagOf reads it back, which shows
 * which file was loaded. The folder is declared before the world, so it is removed only after the
 * world is gone. Where log lines are counted, the log is cleared once the world is built, so that
 * only the load is counted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "board/LevelLoader.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An assets folder of our own, with level files in NewLevels/.
class LevelFolder {
public:
    LevelFolder() {
        // mkdtemp replaces the X's in place, so it needs a writable string; the unique name keeps
        // tests running at the same time apart.
        std::string tmpl = (fs::temp_directory_path() / "cattery-levels-XXXXXX").string();
        dir_ = ::mkdtemp(tmpl.data());
        fs::create_directories(fs::path(dir_) / "NewLevels");
    }
    ~LevelFolder() {
        // With an error code a failed removal is ignored rather than thrown; an exception leaving
        // a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The name comes without its extension, and the text is written as it is, so damaged content
    // can be stored too. The stream is a temporary, closed at the end of the statement, so the
    // file is complete on return.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(fs::path(dir_) / "NewLevels" / (name + ".json")) << text;
    }
    void WriteLevel(int n, const LevelConfig::Data& d) { Write("Level_" + std::to_string(n), LevelLoader::ToJson(d)); }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

TestWorld::Options InFolder(const LevelFolder& f) {
    TestWorld::Options o;
    // The folder above NewLevels, not NewLevels itself: the loader's paths already start with that
    // name.
    o.assetsDir = f.dir();
    return o;
}

// A level whose first left cage has `index` = tag, so a loaded copy tells which file it was.
LevelConfig::Data Tagged(int tag) {
    LevelConfig::Data d = LevelLoader::BuiltInLevel();
    d.LEFT_WALL.listCages[0].index = tag;
    return d;
}

// at() throws when there is no left cage, so the test fails there instead of reading past the end.
int TagOf(const LevelConfig::Data& d) { return d.LEFT_WALL.listCages.at(0).index; }

}  // namespace

TEST(LevelFile, WritesFieldNamesInOrderWithEnumsAsNumbers) {
    LevelConfig::Data d;
    d.LEFT_WALL.listCages.push_back(Cage{0, {Cat{TYPE_CAT::PINK, false}, Cat{}}});
    d.RIGHT_WALL._type = TYPE_WALL::RIGHT;
    d.RIGHT_WALL.listCages.push_back(Cage{0, {}});
    // Compared as a whole string, so a renamed, reordered or dropped property fails here, even one
    // that Parse would tolerate.
    EXPECT_EQ(LevelLoader::ToJson(d, false),
              R"({"LEFT_WALL":{"_type":0,"listCages":[{"index":0,"listCats":[{"_type":15,"isConverted":false},)"
              R"({"_type":19,"isConverted":false}]}]},"RIGHT_WALL":{"_type":1,"listCages":[{"index":0,"listCats":[]}]}})");
    // The indented form puts one property per line, and reads back the same.
    std::string pretty = LevelLoader::ToJson(d, true);
    // listCages lies two levels deep, so its eight spaces mean four per level.
    EXPECT_NE(pretty.find("\n        \"listCages\": ["), std::string::npos) << pretty;
    LevelConfig::Data withCat = d;
    withCat.RIGHT_WALL.listCages[0].listCats.push_back(Cat{TYPE_CAT::PINK, false});
    auto back = LevelLoader::Parse(LevelLoader::ToJson(withCat, true));
    // An assertion rather than an expectation, because the next line dereferences the result. The
    // level holds just two PINK cats, no set of four, and Parse still accepts it.
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, withCat);
}

TEST(LevelFile, ReadsDefaultsUnknownPropertiesShortCagesAndUnknownKinds) {
    auto d = LevelLoader::Parse(R"({
        "extra": [1, 2, 3],
        "RIGHT_WALL": {"listCages": [{"listCats": [{"_type": 8}, {"isConverted": true}]}]},
        "LEFT_WALL": {"_type": 0, "note": "x", "listCages": [{"index": 2, "listCats": [{"_type": 15, "isConverted": false, "x": {}}]}]}
    })");
    ASSERT_TRUE(d);
    const Cage& left = d->LEFT_WALL.listCages.at(0);
    EXPECT_EQ(left.index, 2);
    ASSERT_EQ(left.listCats.size(), 1u);  // a short cage: the upper seats are empty
    EXPECT_EQ(left.listCats[0]._type, TYPE_CAT::PINK);
    const Cage& right = d->RIGHT_WALL.listCages.at(0);
    EXPECT_EQ(right.index, 0);
    EXPECT_EQ(right.listCats[0]._type, TYPE_CAT::GREY);
    // A seat without _type reads as the empty kind, even when its other property is given.
    EXPECT_EQ(right.listCats[1]._type, TYPE_CAT::NULL_);
    EXPECT_TRUE(right.listCats[1].isConverted);
    EXPECT_EQ(d->RIGHT_WALL._type, TYPE_WALL::LEFT);  // missing: the default; the game never reads it
    Cat fresh;
    EXPECT_EQ(ToInt(fresh._type), 19);
    EXPECT_FALSE(fresh.isConverted);
}

TEST(LevelLoading, ReadsTheCurrentLevelsFileIntoTwoIndependentCopies) {
    LevelFolder f;
    f.WriteLevel(7, Tagged(7));
    f.WriteLevel(70, Tagged(70));
    // A look-alike name: if the loader padded numbers to two digits, tag 99 would turn up instead
    // of 7.
    f.Write("Level_07", LevelLoader::ToJson(Tagged(99)));
    TestWorld w(InFolder(f));
    Log::Clear();
    auto l = LevelLoader::Load(7);
    EXPECT_EQ(l.path, "NewLevels/Level_7");
    EXPECT_EQ(TagOf(l.CurrentData), 7);
    EXPECT_EQ(l.CurrentData, l.ConvertedData);
    // Changing one copy and comparing the other with a freshly made level shows that the two share
    // no cages.
    l.ConvertedData.LEFT_WALL.listCages[0].listCats[0] = Cat{TYPE_CAT::SIAMESE, true};
    EXPECT_EQ(l.CurrentData, Tagged(7));
    EXPECT_EQ(LevelLoader::Load(70).path, "NewLevels/Level_70");
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST(LevelLoading, MissingLevelPlaysARandomLevelFromTenToFortyNine) {
    LevelFolder f;
    // Levels 9 and 50 exist as well, just outside the range, so a bound off by one would load them
    // and show in the tag.
    for (int n = 9; n <= 50; ++n) f.WriteLevel(n, Tagged(n));
    TestWorld w(InFolder(f));
    Log::Clear();
    std::set<int> seen;
    // If each of the 40 levels is equally likely, a given one is missed in 600 draws with a chance
    // of (39/40)^600, about 1 in 4 million, so seeing all 40 is a stable expectation.
    for (int i = 0; i < 600; ++i) {
        auto l = LevelLoader::Load(LevelLoader::kShippedLevels + 1);  // past the shipped levels
        int tag = TagOf(l.CurrentData);
        ASSERT_GE(tag, 10);
        ASSERT_LT(tag, 50);
        ASSERT_EQ(l.path, "NewLevels/Level_" + std::to_string(tag));
        seen.insert(tag);
    }
    EXPECT_EQ(seen.size(), 40u);  // every level of the range comes up, none outside it
    EXPECT_EQ(Log::Count(LogLevel::Error) + Log::Count(LogLevel::Warning), 0u);  // silently
}

TEST(LevelLoading, DamagedFilesAreRefusedWithOneErrorAndFallBack) {
    // One sound wall, used in most cases beside the broken one, so that the reason logged can only
    // come from the part under test.
    const std::string okCage = R"({"index":0,"listCats":[{"_type":15}]})";
    const std::string okWall = R"({"listCages":[)" + okCage + "]}";
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    // Each `why` is a piece of the logged reason, not the full text. In the five-seat case the
    // first four seats are empty objects, which are allowed, so it is the count that is refused.
    // 1e30 is a valid JSON number but too large for an int.
    const Case cases[] = {
        {"not JSON", "{\"LEFT_WALL\": ", "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"not an object", "[1, 2]", "not an object"},
        {"no left wall", R"({"RIGHT_WALL":)" + okWall + "}", "LEFT_WALL"},
        {"no right wall", R"({"LEFT_WALL":)" + okWall + "}", "RIGHT_WALL"},
        {"a wall without cages", R"({"LEFT_WALL":)" + okWall + R"(,"RIGHT_WALL":{"listCages":[]}})", "no cages"},
        {"a wall without its list", R"({"LEFT_WALL":{},"RIGHT_WALL":)" + okWall + "}", "no cages"},
        {"five seats", R"({"LEFT_WALL":{"listCages":[{"listCats":[{},{},{},{},{"_type":1}]}]},"RIGHT_WALL":)" + okWall + "}",
         "5 seats"},
        {"a kind that is text", R"({"LEFT_WALL":{"listCages":[{"listCats":[{"_type":"PINK"}]}]},"RIGHT_WALL":)" + okWall + "}",
         "_type"},
        {"a kind out of range", R"({"LEFT_WALL":{"listCages":[{"listCats":[{"_type":1e30}]}]},"RIGHT_WALL":)" + okWall + "}",
         "_type"},
        {"a list that is not a list", R"({"LEFT_WALL":{"listCages":{}},"RIGHT_WALL":)" + okWall + "}", "listCages"},
        {"no cat at all", R"({"LEFT_WALL":{"listCages":[{"listCats":[]}]},"RIGHT_WALL":{"listCages":[{}]}})", "no cat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFolder f;
        f.Write("Level_3", c.text);
        // Every fallback level is playable, so the first one drawn loads and the damaged file
        // gives the only error.
        for (int n = 10; n < 50; ++n) f.WriteLevel(n, Tagged(n));
        TestWorld w(InFolder(f));
        Log::Clear();
        auto l = LevelLoader::Load(3);
        EXPECT_GE(TagOf(l.CurrentData), 10);
        EXPECT_LT(TagOf(l.CurrentData), 50);
        ASSERT_EQ(Log::Count(LogLevel::Error), 1u);
        // The refusal must be the newest entry in the log; the count asserted above also makes
        // sure there is an entry to read.
        std::string line = Log::Entries().back().text;
        EXPECT_NE(line.find("NewLevels/Level_3"), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
    }
}

TEST(LevelLoading, UnusableFallbacksTryTheNextLevelsThenTheBuiltInOne) {
    {
        LevelFolder f;
        // Only level 12 is playable; whichever level is drawn, the search wraps round to it.
        for (int n = 10; n < 50; ++n) {
            if (n == 12) continue;
            // Even levels are damaged and odd ones are not written at all, so the search has to
            // get past both kinds of failure.
            if (n % 2 == 0) f.Write("Level_" + std::to_string(n), "{ damaged");
        }
        f.WriteLevel(12, Tagged(12));
        TestWorld w(InFolder(f));
        // A draw of 40, for example, goes up to 49 and on from 10 until it reaches 12. Twenty
        // loads give different starting points a chance.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(TagOf(LevelLoader::Load(5).CurrentData), 12);
    }
    {
        LevelFolder f;  // nothing at all
        TestWorld w(InFolder(f));
        Log::Clear();
        auto l = LevelLoader::Load(5);
        // An empty path marks the built-in level, which comes from no file.
        EXPECT_EQ(l.path, "");
        EXPECT_EQ(l.CurrentData, LevelLoader::BuiltInLevel());
        EXPECT_EQ(l.ConvertedData, LevelLoader::BuiltInLevel());
        EXPECT_EQ(Log::Count(LogLevel::Error), 2u);  // the drawn level is missing; no level found
    }
}
