// The level tools: schedule, generation, verification and the command-line front.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "board/LevelLoader.h"
#include "editor/LevelCheck.h"
#include "editor/LevelGenerator.h"
#include "editor/LevelSchedule.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        std::string t = (fs::temp_directory_path() / "cattery-tools-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir() { fs::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(engine::Files::WriteAllText(path + "/" + name, text));
    }
    std::string path;
};

// A level from cages written as kind numbers, left column then right.
std::string LevelText(std::vector<std::vector<int>> left, std::vector<std::vector<int>> right) {
    LevelConfig::Data d;
    d.RIGHT_WALL._type = TYPE_WALL::RIGHT;
    for (auto* side : {&left, &right}) {
        Wall& w = side == &left ? d.LEFT_WALL : d.RIGHT_WALL;
        for (std::size_t i = 0; i < side->size(); ++i) {
            Cage c;
            c.index = static_cast<int>(i);
            for (int k : (*side)[i]) c.listCats.push_back(Cat{ToTypeCat(k), false});
            w.listCages.push_back(c);
        }
    }
    return LevelLoader::ToJson(d);
}

constexpr int E = 19;

struct ToolRun {
    int status = -1;
    std::string out;
};

ToolRun RunTool(const std::string& args) {
    ToolRun r;
    const std::string cmd = std::string(CATTERY_BINARY_DIR) + "/cattery-levels " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

bool HaveTool() { return fs::exists(std::string(CATTERY_BINARY_DIR) + "/cattery-levels"); }

}  // namespace

TEST(LevelSchedule, ReadsRangesAndRefusesBadOnes) {
    std::string why;
    auto s = LevelSchedule::Parse(
        R"({"seed": 7, "tutorialLevels": [1], "ranges": [{"from": 1, "to": 2, "cages": 3, "kinds": 2, "steps": 5, "maxMoves": 4},
            {"from": 3, "to": 3, "cages": 11, "kinds": 10, "steps": -2, "minMoves": 20}]})",
        &why);
    ASSERT_TRUE(s) << why;
    EXPECT_EQ(s->LastLevel(), 3);
    EXPECT_EQ(s->tutorialLevels, std::vector<int>{1});
    auto two = s->For(2);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->cages, 3);
    EXPECT_EQ(two->maxMoves, 4);
    EXPECT_EQ(two->seed, 7u + 2000u);
    EXPECT_EQ(s->For(3)->steps, -2);
    EXPECT_EQ(s->For(3)->minMoves, 20);
    EXPECT_FALSE(s->For(4));
    EXPECT_FALSE(s->For(0));

    struct Bad {
        const char* text;
        const char* error;
    };
    const Bad bad[] = {
        {"[1]", "not a JSON object"},
        {R"({"ranges": []})", "seed"},
        {R"({"seed": 1, "ranges": []})", "ranges"},
        {R"({"seed": 1, "ranges": [{"from": 2, "to": 3, "cages": 3, "kinds": 2, "steps": 1}]})", "expected 1"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 3, "cages": 3, "kinds": 2}]})", "\"steps\" is missing"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 3, "cages": 12, "kinds": 2, "steps": 1}]})", "cages must be"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 3, "cages": 4, "kinds": 4, "steps": 1}]})", "kinds must be"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 1, "cages": 4, "kinds": 2, "steps": "x"}]})", "not a whole number"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 1, "cages": 4, "kinds": 2, "steps": 1}, {"from": 3, "to": 3, "cages": 4, "kinds": 2, "steps": 1}]})",
         "range 2: starts at level 3"},
    };
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_FALSE(LevelSchedule::Parse(b.text, &error)) << b.text;
        EXPECT_NE(error.find(b.error), std::string::npos) << error;
    }
}

TEST(LevelGenerator, KeepsOnlyLevelsTheSolverCanWinAndReScramblesOtherwise) {
    LevelGenerator::Recipe recipe;
    recipe.cages = 5;
    recipe.kinds = 3;
    recipe.steps = 40;
    recipe.seed = 99;
    LevelGenerator::Result r = LevelGenerator::Generate(recipe, 12);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GE(r.seed, recipe.seed);
    EXPECT_EQ(r.seed, recipe.seed + static_cast<std::uint64_t>(r.attempts - 1));
    // The editor's board after its end of scramble: the two reserve cages empty, the rest full.
    ASSERT_EQ(r.data.LEFT_WALL.listCages.size(), 3u);
    ASSERT_EQ(r.data.RIGHT_WALL.listCages.size(), 2u);
    auto full = [](const Cage& c) {
        for (const Cat& cat : c.listCats) {
            if (cat._type == TYPE_CAT::NULL_) return false;
        }
        return true;
    };
    auto empty = [](const Cage& c) {
        for (const Cat& cat : c.listCats) {
            if (cat._type != TYPE_CAT::NULL_) return false;
        }
        return true;
    };
    EXPECT_TRUE(full(r.data.LEFT_WALL.listCages[0]));
    EXPECT_TRUE(full(r.data.LEFT_WALL.listCages[1]));
    EXPECT_TRUE(empty(r.data.LEFT_WALL.listCages[2]));
    EXPECT_TRUE(full(r.data.RIGHT_WALL.listCages[0]));
    EXPECT_TRUE(empty(r.data.RIGHT_WALL.listCages[1]));
    EXPECT_TRUE(r.solve.solvable);
    EXPECT_EQ(r.solve.moves, static_cast<int>(r.solve.solution.size()));
    // The same seed gives the same level.
    auto again = LevelGenerator::Scramble(recipe, 12, r.seed);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, r.text);

    // A length no scramble meets: every seed is tried and the reason given.
    recipe.minMoves = 500;
    LevelGenerator::Result none = LevelGenerator::Generate(recipe, 12, 3);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.attempts, 3);
    EXPECT_NE(none.error.find("no level kept in 3 scrambles"), std::string::npos) << none.error;
}

TEST(LevelGenerator, GivesTheReasonALevelIsNotKept) {
    struct Case {
        const char* what;
        std::string text;
        int minMoves, maxMoves;
        const char* reason;  // "" when kept
    };
    const Case cases[] = {
        {"kept", LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}), 0, -1, ""},
        {"a cage starts full", LevelText({{1, 1, 1, 1}, {E, E, E, E}}, {{3, 3, 3, 3}}), 0, -1, "starts full of one kind"},
        {"deadlocked", LevelText({{1, 3, 4, 1}, {1, 3, 4, 1}}, {{3, 3, 4, 4}, {E, E, E, E}}), 0, -1, "not winnable"},
        {"too short", LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}), 4, -1, "fewer than 4"},
        {"too long", LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}), 0, 2, "more than 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelGenerator::Recipe recipe;
        recipe.minMoves = c.minMoves;
        recipe.maxMoves = c.maxMoves;
        auto data = LevelLoader::Parse(c.text);
        ASSERT_TRUE(data);
        SolveResult solve;
        const std::string why = LevelGenerator::Rejection(recipe, *data, solve);
        if (*c.reason) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        } else {
            EXPECT_EQ(why, "");
            EXPECT_EQ(solve.moves, 3);
        }
    }
}

TEST(LevelCheck, ReportsEachLevelOfAFolderAndEveryKindOfFailure) {
    TempDir dir;
    dir.Write("Level_1.json", LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}));
    dir.Write("Level_2.json", "{ not json");
    dir.Write("Level_4.json", LevelText({{1, 3, 4, 1}, {1, 3, 4, 1}}, {{3, 3, 4, 4}, {E, E, E, E}}));
    std::vector<std::vector<int>> many(13, {E, E, E, E});
    dir.Write("Level_5.json", LevelText(many, {{1, 1, 1, 3}, {3, 3, 3, 1}}));
    dir.Write("Level_6.json", LevelText({{1, 3, 4, 5}, {6, 8, 9, 10}, {11, 12, 13, 14}, {E, E, E, E}},
                                        {{15, 16, 17, 0}, {E, E, E, E}}));
    dir.Write("Level_07.json", "ignored: not a level file name");
    dir.Write("notes.txt", "ignored");
    const auto reports = LevelCheck::CheckDir(dir.path);
    ASSERT_EQ(reports.size(), 6u);
    struct Expect {
        int level;
        bool ok;
        const char* error;
    };
    const Expect expected[] = {
        {1, true, ""},
        {2, false, "does not read as a level"},
        {3, false, "is missing"},
        {4, false, "cannot be won without the extra cage"},
        {5, false, "13 cages (the board shows at most 8)"},
        // Twelve kinds of four cats fill twelve cages, past the eleven: a level with too many
        // kinds already has counts that cannot be won.
        {6, false, "not a multiple of four, so it cannot be won"},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("level " + std::to_string(expected[i].level));
        EXPECT_EQ(reports[i].level, expected[i].level);
        EXPECT_EQ(reports[i].ok, expected[i].ok);
        EXPECT_NE(reports[i].error.find(expected[i].error), std::string::npos) << reports[i].error;
    }
    EXPECT_EQ(reports[0].moves, 3);
    EXPECT_GT(reports[0].states, 0u);

    TempDir empty;
    auto none = LevelCheck::CheckDir(empty.path);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_FALSE(none[0].ok);
}

TEST(LevelTool, SolveAndVerifyFromTheCommandLine) {
    if (!HaveTool()) GTEST_SKIP() << "cattery-levels is not built";
    TempDir dir;
    dir.Write("Level_1.json", LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}));
    dir.Write("Level_2.json", LevelText({{1, 3, 4, 1}, {1, 3, 4, 1}}, {{3, 3, 4, 4}, {E, E, E, E}}));

    ToolRun solved = RunTool("solve " + dir.path + "/Level_1.json --json");
    EXPECT_EQ(solved.status, 0);
    ASSERT_EQ(std::count(solved.out.begin(), solved.out.end(), '\n'), 1);
    auto j = nlohmann::ordered_json::parse(solved.out);
    EXPECT_EQ(j.dump(), R"({"solvable":true,"moves":3,"states":)" + std::to_string(j["states"].get<int>()) +
                            R"(,"solution":[[0,1],[2,0],[1,2]]})");

    ToolRun stuck = RunTool("solve " + dir.path + "/Level_2.json --json");
    auto k = nlohmann::json::parse(stuck.out);
    EXPECT_FALSE(k["solvable"].get<bool>());
    EXPECT_TRUE(k["moves"].is_null());
    EXPECT_TRUE(k["solution"].empty());
    auto extra = nlohmann::json::parse(RunTool("solve " + dir.path + "/Level_2.json --extra-cage --json").out);
    EXPECT_TRUE(extra["solvable"].get<bool>());
    for (const auto& m : extra["solution"]) EXPECT_LE(m[1].get<int>(), 4);  // cage 4 is the extra one

    EXPECT_NE(RunTool("verify " + dir.path).status, 0);
    fs::remove(dir.path + "/Level_2.json");
    ToolRun ok = RunTool("verify " + dir.path);
    EXPECT_EQ(ok.status, 0);
    EXPECT_NE(ok.out.find("1 level(s), 0 failed"), std::string::npos) << ok.out;
    EXPECT_NE(RunTool("verify " + dir.path + "/nothing-here").status, 0);
    EXPECT_EQ(RunTool("frobnicate").status, 2);
}
