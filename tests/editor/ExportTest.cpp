/*
 * Checks the editor's level export both as exact text and as data read back by the game's own
 * LevelLoader. CatText, CageText and WallText nest to build the expected file without using the
 * exporter. Each test boots an Editor in its own TestWorld, saves through the button or
 * SaveData(), and looks for Level_ plus the level number in the world's data folder.
 */
#include <filesystem>

#include "EditorFixture.h"
#include "board/LevelLoader.h"

using namespace engine;
using editortest::Editor;
using editortest::Opts;

namespace {

// A missing file becomes a marker text, so a comparison fails with a readable difference instead
// of reading an empty optional.
std::string ReadFile(const std::string& path) {
    auto t = Files::ReadAllText(path);
    return t ? *t : std::string("<missing>");
}

// The level format written by hand: four-space indents, one property per line.
std::string CatText(int kind, const std::string& pad, bool last) {
    return pad + "{\n" + pad + "    \"_type\": " + std::to_string(kind) + ",\n" + pad +
           "    \"isConverted\": false\n" + pad + "}" + (last ? "\n" : ",\n");
}
std::string CageText(int index, const std::vector<int>& kinds, bool last) {
    const std::string pad(12, ' ');
    std::string s = pad + "{\n" + pad + "    \"index\": " + std::to_string(index) + ",\n" + pad + "    \"listCats\": [\n";
    // Cats sit eight spaces deeper than their cage, at 12 + 8 = 20, and the last one drops its
    // comma.
    for (std::size_t i = 0; i < kinds.size(); ++i) s += CatText(kinds[i], pad + "        ", i + 1 == kinds.size());
    return s + pad + "    ]\n" + pad + "}" + (last ? "\n" : ",\n");
}
std::string WallText(const char* name, int type, const std::vector<std::vector<int>>& cages, bool last) {
    std::string s = std::string("    \"") + name + "\": {\n        \"_type\": " + std::to_string(type) +
                    ",\n        \"listCages\": [";
    // A wall without cages closes its bracket on the same line, giving [] with no line break
    // inside.
    if (cages.empty()) return s + "]\n    }" + (last ? "\n" : ",\n");
    s += "\n";
    for (std::size_t i = 0; i < cages.size(); ++i) s += CageText(static_cast<int>(i), cages[i], i + 1 == cages.size());
    return s + "        ]\n    }" + (last ? "\n" : ",\n");
}

}  // namespace

TEST(LevelExport, WritesTheBoardInTheLevelFormatAndLogsThePathAsAnError) {
    TestWorld w;
    Editor e(w);
    // On the solved board the first kind drawn fills the right column's cage and the second the
    // left's, hence b on the left below.
    const int a = ToInt(e.Kind(0)), b = ToInt(e.Kind(1)), n = ToInt(TYPE_CAT::NULL_);
    // Drops what booting logged, so the path must appear exactly once and as the last entry.
    Log::Clear();
    w.Press(e.m->btnSaveData->node());
    const std::string path = w.dataDir() + "/Level_0";
    const std::string expected = "{\n" + WallText("LEFT_WALL", 0, {{b, b, b, b}, {n, n, n, n}}, false) +
                                 WallText("RIGHT_WALL", 1, {{a, a, a, a}}, true) + "}";
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(Log::Count(LogLevel::Error, path), 1u);
    auto entries = Log::Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().text, path);

    // The game's level reader reads it back as the board it came from.
    auto parsed = LevelLoader::Parse(ReadFile(path));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, e.m->BuildLevelData());
}

TEST(LevelExport, SavingAgainReplacesTheFileAndAddedCagesKeepTheirColumnIndex) {
    TestWorld w;
    // Three cages, two kinds, no scramble steps, level 7; the level number gives the file its
    // name.
    Editor e(w, Opts(3, 2, 0, 7));
    e.m->SaveData();
    const std::string path = w.dataDir() + "/Level_7";
    const std::string first = ReadFile(path);
    w.Press(e.m->btnAutoSort->node());  // one scramble move
    w.Step(0.5f);
    w.Press(e.m->btnAddCage->node());   // to the right column, index 1
    w.Press(e.m->btnSaveData->node());
    const std::string second = ReadFile(path);
    EXPECT_NE(second, first);
    auto parsed = LevelLoader::Parse(second);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, e.m->BuildLevelData());
    ASSERT_EQ(parsed->RIGHT_WALL.listCages.size(), 2u);
    const Cage& added = parsed->RIGHT_WALL.listCages[1];
    EXPECT_EQ(added.index, 1);
    ASSERT_EQ(added.listCats.size(), 4u);
    // An empty cage is written as four NULL_ cats, not as an empty list.
    for (const Cat& c : added.listCats) EXPECT_EQ(c._type, TYPE_CAT::NULL_);
    EXPECT_FALSE(std::filesystem::exists(w.dataDir() + "/Level_0"));
}

TEST(LevelExport, WithNoBoardBothWallsAreWrittenEmpty) {
    TestWorld w;
    // Four kinds would fill all four cages, and the editor builds no board, yet saving still
    // succeeds.
    Editor e(w, Opts(4, 4));
    ASSERT_TRUE(e.m->SaveData());
    const std::string expected = "{\n" + WallText("LEFT_WALL", 0, {}, false) + WallText("RIGHT_WALL", 1, {}, true) + "}";
    EXPECT_EQ(ReadFile(w.dataDir() + "/Level_0"), expected);
}

TEST(LevelExport, AFailedWriteIsAbandonedWithoutLoggingThePath) {
    TestWorld w;
    Editor e(w);
    const std::string path = w.dataDir() + "/Level_0";
    std::filesystem::create_directory(path);  // nothing can replace a folder
    const auto before = e.m->BuildLevelData();
    // Cleared after booting, so the entries checked below come from the failed save.
    Log::Clear();
    EXPECT_FALSE(e.m->SaveData());
    EXPECT_GE(Log::Count(LogLevel::Error), 1u);  // the platform's own message
    // An entry equal to the bare path is the sign of a successful save, so none may appear.
    for (const auto& entry : Log::Entries()) EXPECT_NE(entry.text, path);
    EXPECT_EQ(e.m->BuildLevelData(), before);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}
