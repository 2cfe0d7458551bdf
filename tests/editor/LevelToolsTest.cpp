// The level tools: schedule, generation, verification and the command-line front.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "board/LevelLoader.h"
#include "editor/CurvePicture.h"
#include "editor/Difficulty.h"
#include "editor/LevelCheck.h"
#include "platform/Platform.h"
#include "platform/render/SvgRasterizer.h"
#include "tools/LevelGenerator.h"
#include "tools/LevelSchedule.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own for one test, deleted with everything in it when the object goes out of
// scope.
class TempDir {
public:
    TempDir() {
        std::string t = (fs::temp_directory_path() / "cattery-tools-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the writable buffer of t;
        // path then takes its own copy of the result.
        path = ::mkdtemp(t.data());
    }
    ~TempDir() { fs::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const {
        // A fatal assertion returns only from this function: a failed write marks the test as
        // failed, but the calling test runs on.
        ASSERT_TRUE(engine::Files::WriteAllText(path + "/" + name, text));
    }
    std::string path;
};

// A level from cages written as kind numbers, left column then right.
std::string LevelText(std::vector<std::vector<int>> left, std::vector<std::vector<int>> right) {
    LevelConfig::Data d;
    // Only the right wall's type is set here; the left wall keeps the default of the data
    // structure.
    d.RIGHT_WALL._type = TYPE_WALL::RIGHT;
    for (auto* side : {&left, &right}) {
        Wall& w = side == &left ? d.LEFT_WALL : d.RIGHT_WALL;
        for (std::size_t i = 0; i < side->size(); ++i) {
            Cage c;
            // Indices start again at 0 in each column, as the level format expects.
            c.index = static_cast<int>(i);
            for (int k : (*side)[i]) c.listCats.push_back(Cat{ToTypeCat(k), false});
            w.listCages.push_back(c);
        }
    }
    return LevelLoader::ToJson(d);
}

// The kind number that the boards below use for an empty seat.
constexpr int E = 19;

ProgramRun RunTool(const std::string& args) { return RunProgram("cattery-levels", args); }

// The command-line tool is a separate program in the build folder, so a build without it can skip
// the test that runs it.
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
    // For level 2 the schedule's seed of 7 is raised by 2000, so the recipe starts at 2007.
    EXPECT_EQ(two->seed, 7u + 2000u);
    // A negative step count is accepted and handed on unchanged.
    EXPECT_EQ(s->For(3)->steps, -2);
    EXPECT_EQ(s->For(3)->minMoves, 20);
    // Levels outside the ranges give no recipe; 4 is past the last level and 0 is below the first,
    // since levels count from 1.
    EXPECT_FALSE(s->For(4));
    EXPECT_FALSE(s->For(0));
    EXPECT_EQ(two->target, -1) << "no target: the first scramble that passes";

    // Targets, one per level, drawn from the range's candidates or the schedule's.
    auto t = LevelSchedule::Parse(
        R"({"seed": 7, "candidates": 40, "ranges": [{"from": 1, "to": 2, "cages": 4, "kinds": 3, "steps": 5, "targets": [80, 65]},
            {"from": 3, "to": 3, "cages": 3, "kinds": 2, "steps": 5, "targets": [100], "candidates": 9, "breather": true}]})",
        &why);
    ASSERT_TRUE(t) << why;
    EXPECT_EQ(t->For(1)->target, 80);
    // Targets are matched by position within the range: level 2 is the second level of a range
    // from 1, so it gets the second entry, 65.
    EXPECT_EQ(t->For(2)->target, 65);
    // The first range names no candidates and takes the schedule's 40, while the second range's
    // own 9 wins over it.
    EXPECT_EQ(t->For(2)->candidates, 40);
    EXPECT_EQ(t->For(3)->candidates, 9);
    EXPECT_FALSE(t->ranges[0].breather);
    EXPECT_TRUE(t->ranges[1].breather);

    struct Bad {
        const char* text;
        const char* error;
    };
    // The first fault met is the one reported: the text with neither a seed nor any range
    // complains about the seed. Ranges must start at level 1 and follow on without a gap, so 1 to
    // 1 followed by 3 to 3 is refused. The limits are probed just outside: 12 cages fail where 11
    // passed above, and 4 kinds in 4 cages fail because no room is left to move.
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
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 2, "cages": 4, "kinds": 2, "steps": 1, "targets": [50]}]})",
         "one target per level"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 1, "cages": 4, "kinds": 2, "steps": 1, "targets": [101]}]})",
         "0 to 100"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 1, "cages": 4, "kinds": 2, "steps": 1, "targets": 50}]})",
         "\"targets\" is not a list"},
        {R"({"seed": 1, "candidates": 0, "ranges": [{"from": 1, "to": 1, "cages": 4, "kinds": 2, "steps": 1}]})",
         "\"candidates\" must be 1 to 500"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 1, "cages": 4, "kinds": 2, "steps": 1, "candidates": 501}]})",
         "range 1: \"candidates\" must be"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 1, "cages": 4, "kinds": 2, "steps": 1, "breather": 1}]})",
         "\"breather\" is not"},
    };
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_FALSE(LevelSchedule::Parse(b.text, &error)) << b.text;
        // Only a fragment is looked for, so the wording around it may change without breaking the
        // test.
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
    // Each attempt raises the seed by one: a level kept on the first attempt has seed 99, one kept
    // on the third has 101. The result's seed is therefore enough to draw the same level again.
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
    // Not the opposite of full: a cage holding one to three cats fails both checks, so a scramble
    // that left one half filled would be caught.
    auto empty = [](const Cage& c) {
        for (const Cat& cat : c.listCats) {
            if (cat._type != TYPE_CAT::NULL_) return false;
        }
        return true;
    };
    // Three kinds of four cats fill three of the five cages. The two left over are the last cage
    // of each column.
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
    // The third argument caps the number of seeds tried, which keeps this hopeless search short.
    LevelGenerator::Result none = LevelGenerator::Generate(recipe, 12, 3);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.attempts, 3);
    EXPECT_NE(none.error.find("no level kept in 3 scrambles"), std::string::npos) << none.error;
}

TEST(LevelGenerator, KeepsTheCandidateNearestItsTargetWithinTheTargetsBand) {
    LevelGenerator::Recipe recipe;
    recipe.cages = 5;
    recipe.kinds = 4;
    recipe.steps = 100;
    recipe.seed = 4000;
    recipe.candidates = 12;
    // Every candidate drawn on its own: its random player's wins, or -1 when it is not kept.
    std::vector<int> wins;
    // Repeats by hand the draw that Generate makes, with seeds 4000 to 4011, so that its choice
    // can be checked against every candidate.
    for (int k = 0; k < recipe.candidates; ++k) {
        auto text = LevelGenerator::Scramble(recipe, 3, recipe.seed + static_cast<std::uint64_t>(k));
        ASSERT_TRUE(text);
        auto data = LevelLoader::Parse(*text);
        ASSERT_TRUE(data);
        SolveResult solve;
        // Rejection returns an empty text for a level worth keeping and otherwise the reason it is
        // dropped.
        const bool kept = LevelGenerator::Rejection(recipe, *data, solve).empty();
        wins.push_back(kept ? Difficulty::Measure(SolverBoard::FromLevel(*data)).randomWins : -1);
    }
    // With only one or two kept levels, choosing the nearest would prove little, so at least three
    // are required.
    ASSERT_GT(std::count_if(wins.begin(), wins.end(), [](int w) { return w >= 0; }), 2) << "a few to choose from";
    for (int target : {0, 30, 65, 100}) {
        SCOPED_TRACE(target);
        recipe.target = target;
        LevelGenerator::Result r = LevelGenerator::Generate(recipe, 3);
        ASSERT_TRUE(r.ok) << r.error;
        const int got = r.difficulty.randomWins;
        // The subtraction is unsigned, so a seed below the recipe's would wrap to a huge number
        // and fail the next check too.
        const auto k = static_cast<std::size_t>(r.seed - recipe.seed);
        ASSERT_LT(k, wins.size()) << "a drawn candidate";
        EXPECT_EQ(got, wins[k]);
        EXPECT_GE(got, LevelGenerator::Floor(target));
        for (int w : wins) {
            // Only candidates at or above the floor compete. For target 65 the floor is 60, so a
            // level with 58 wins is passed over even though it is nearer than one with 80.
            // Rejected candidates, marked -1, drop out here because no floor is below 0.
            if (w >= LevelGenerator::Floor(target)) {
                // At most, not less than: two candidates may be equally far from the target, and
                // either is a correct choice.
                EXPECT_LE(std::abs(got - target), std::abs(w - target)) << w;
            }
        }
        // With a target every candidate is drawn before one is chosen; the search does not stop at
        // the first that passes.
        EXPECT_EQ(r.attempts, recipe.candidates);
        EXPECT_EQ(r.difficulty.playouts, Difficulty::kPlayouts);
    }
    // The bands: a target never keeps a level of a harder band than its own.
    for (auto [target, floor] : {std::pair{100, 60}, {60, 60}, {59, 10}, {10, 10}, {9, 0}, {0, 0}, {-1, 0}}) {
        // The pairs sit on both sides of each edge: 60 keeps the floor of 60 while 59 falls to 10,
        // and 10 keeps 10 while 9 falls to 0. A target of -1, meaning none, has floor 0.
        EXPECT_EQ(LevelGenerator::Floor(target), floor) << target;
    }
}

TEST(LevelGenerator, GivesTheReasonALevelIsNotKept) {
    struct Case {
        const char* what;
        std::string text;
        int minMoves, maxMoves;
        const char* reason;  // "" when kept
    };
    // The kept board is won in three moves, so a minimum of 4 and a maximum of 2 each reject that
    // same board, while a maximum of -1 sets no limit. The deadlocked board has four cats of each
    // of its kinds 1, 3 and 4, so counting cats cannot rule it out; only searching its moves can.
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
        // The kept case needs its own branch, because searching for an empty text succeeds in any
        // string.
        if (*c.reason) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        } else {
            EXPECT_EQ(why, "");
            // Rejection also fills in solve, so callers need not run the solver again for a level
            // they keep.
            EXPECT_EQ(solve.moves, 3);
        }
    }
}

TEST(LevelCheck, ReportsEachLevelOfAFolderAndEveryKindOfFailure) {
    TempDir dir;
    dir.Write("Level_1.json", LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}));
    dir.Write("Level_2.json", "{ not json");
    dir.Write("Level_4.json", LevelText({{1, 3, 4, 1}, {1, 3, 4, 1}}, {{3, 3, 4, 4}, {E, E, E, E}}));
    // Thirteen empty cages in one column are more than the eight the board can show, whatever the
    // cats do.
    std::vector<std::vector<int>> many(13, {E, E, E, E});
    dir.Write("Level_5.json", LevelText(many, {{1, 1, 1, 3}, {3, 3, 3, 1}}));
    // Sixteen different kinds with one cat each, so no kind can ever fill a cage.
    dir.Write("Level_6.json", LevelText({{1, 3, 4, 5}, {6, 8, 9, 10}, {11, 12, 13, 14}, {E, E, E, E}},
                                        {{15, 16, 17, 0}, {E, E, E, E}}));
    // The leading zero disqualifies the name; if it counted, there would be a seventh report.
    dir.Write("Level_07.json", "ignored: not a level file name");
    dir.Write("notes.txt", "ignored");
    const auto reports = LevelCheck::CheckDir(dir.path);
    // Five files qualify, but the gap at level 3 is reported as well, so the list runs from 1 to 6
    // in order.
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
    // A folder without levels gives one failed report, not an empty list, so nobody can take
    // finding nothing for success.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_FALSE(none[0].ok);
}

TEST(LevelTool, SolveAndVerifyFromTheCommandLine) {
    if (!HaveTool()) GTEST_SKIP() << "cattery-levels is not built";
    TempDir dir;
    dir.Write("Level_1.json", LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}));
    dir.Write("Level_2.json", LevelText({{1, 3, 4, 1}, {1, 3, 4, 1}}, {{3, 3, 4, 4}, {E, E, E, E}}));

    ProgramRun solved = RunTool("solve " + dir.path + "/Level_1.json --json");
    EXPECT_EQ(solved.status, 0);
    // The JSON goes out as exactly one line, which lets a script read it line by line.
    ASSERT_EQ(std::count(solved.out.begin(), solved.out.end(), '\n'), 1);
    // The ordered type keeps the fields as the tool wrote them, so the comparison also fixes their
    // order; the plain json type would sort them by name.
    auto j = nlohmann::ordered_json::parse(solved.out);
    // The state count and the wins are copied from the output itself, so this comparison fixes the
    // other values and the layout. Moves are pairs of from and to, with cages numbered down the
    // left column and then the right. Here [0,1] takes the 3 off cage 0 into the empty cage 1,
    // [2,0] brings the fourth 1 to cage 0, and [1,2] returns the 3 to complete cage 2.
    EXPECT_EQ(j.dump(), R"({"solvable":true,"moves":3,"states":)" + std::to_string(j["states"].get<int>()) +
                            R"(,"solution":[[0,1],[2,0],[1,2]],"playouts":100,"seed":1,"randomWins":)" +
                            std::to_string(j["randomWins"].get<int>()) + R"(,"greedyWins":)" +
                            std::to_string(j["greedyWins"].get<int>()) + "}");
    // The player models' figures are those of the library, under the seed asked for.
    auto level = LevelLoader::Parse(LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}));
    ASSERT_TRUE(level);
    // Seed 1 matches the run above, which passed no seed and reported 1.
    const Difficulty::Figures d = Difficulty::Measure(SolverBoard::FromLevel(*level), {.seed = 1});
    EXPECT_EQ(j["randomWins"].get<int>(), d.randomWins);
    EXPECT_EQ(j["greedyWins"].get<int>(), d.greedyWins);
    ProgramRun seeded = RunTool("solve " + dir.path + "/Level_1.json --json --seed 77");
    EXPECT_EQ(seeded.out, RunTool("solve " + dir.path + "/Level_1.json --json --seed 77").out);
    EXPECT_EQ(nlohmann::json::parse(seeded.out)["seed"].get<int>(), 77);
    EXPECT_EQ(nlohmann::json::parse(seeded.out)["randomWins"].get<int>(),
              Difficulty::Measure(SolverBoard::FromLevel(*level), {.seed = 77}).randomWins);
    // A negative seed counts as wrong usage and ends with status 2, like the unknown command at
    // the end.
    EXPECT_EQ(RunTool("solve " + dir.path + "/Level_1.json --seed -3").status, 2);

    ProgramRun stuck = RunTool("solve " + dir.path + "/Level_2.json --json");
    auto k = nlohmann::json::parse(stuck.out);
    EXPECT_FALSE(k["solvable"].get<bool>());
    // An unwinnable level has null moves, not 0, since 0 would read as won before the first move.
    EXPECT_TRUE(k["moves"].is_null());
    EXPECT_TRUE(k["solution"].empty());
    // The same deadlocked level becomes winnable with one more cage. Its own cages are 0 to 3, so
    // the added one is number 4.
    auto extra = nlohmann::json::parse(RunTool("solve " + dir.path + "/Level_2.json --extra-cage --json").out);
    EXPECT_TRUE(extra["solvable"].get<bool>());
    for (const auto& m : extra["solution"]) EXPECT_LE(m[1].get<int>(), 4);  // cage 4 is the extra one

    // One unwinnable level is enough to make the whole folder fail.
    EXPECT_NE(RunTool("verify " + dir.path).status, 0);
    // Removing the higher number leaves level 1 alone with no gap before it; removing Level_1
    // would leave a missing level to report.
    fs::remove(dir.path + "/Level_2.json");
    ProgramRun ok = RunTool("verify " + dir.path);
    EXPECT_EQ(ok.status, 0);
    EXPECT_NE(ok.out.find("1 level(s), 0 failed"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("random% greedy%"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("100 playouts a player and level (seed 1)"), std::string::npos) << ok.out;
    EXPECT_NE(RunTool("verify " + dir.path + "/nothing-here").status, 0);
    // The curve's picture from the level files and a schedule.
    dir.Write("schedule.json", R"({"seed": 1, "ranges": [{"from": 1, "to": 1, "cages": 3, "kinds": 2, "steps": 5, "targets": [70]}]})");
    ProgramRun curve = RunTool("curve " + dir.path + " --schedule " + dir.path + "/schedule.json --out " + dir.path + "/c.svg");
    EXPECT_EQ(curve.status, 0) << curve.out;
    auto svg = engine::Files::ReadAllText(dir.path + "/c.svg");
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg->starts_with("<svg")) << *svg;
    // A schedule that was asked for but cannot be read makes the command fail instead of drawing
    // the curve without targets.
    EXPECT_NE(RunTool("curve " + dir.path + " --schedule " + dir.path + "/missing.json").status, 0);
    EXPECT_EQ(RunTool("frobnicate").status, 2);
}

TEST(CurvePicture, DrawsEachLevelsFiguresAndBreaksTheTargetWhereALevelHasNone) {
    std::vector<CurvePicture::Point> points = {
        {.level = 1, .target = -1, .random = 100, .greedy = 100, .moves = 3},
        {.level = 2, .target = 80, .random = 78, .greedy = 90, .moves = 5},
        {.level = 3, .target = 40, .random = 41, .greedy = 60, .moves = 9},
        {.level = 4, .target = 95, .breather = true, .random = 96, .greedy = 97, .moves = 4},
    };
    const std::string svg = CurvePicture::Svg(points);
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        // The search resumes one character after each hit, so matches standing close together are
        // all counted.
        for (std::size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
        return n;
    };
    // Two dots a level (random, greedy) and two in the legend; one breather mark and its key.
    EXPECT_EQ(count("<circle"), 2 * points.size() + 2);
    // This piece of path data belongs to the breather mark: once for level 4, the only breather,
    // and once in the legend.
    EXPECT_EQ(count("l-4,7 h8 z"), 2u);
    // The target's line starts at level 2; the random player's runs through all four.
    const std::size_t target = svg.find("stroke-dasharray=\"5,3\" points=\"");
    // The search must succeed before the cut below, because substr throws when its start lies past
    // the end of the string.
    ASSERT_NE(target, std::string::npos);
    const std::string targetPoints = svg.substr(target, svg.find("\"/>", target) - target);
    EXPECT_EQ(std::count(targetPoints.begin(), targetPoints.end(), ','), 3 + 1) << targetPoints;  // 3 points, 1 in the dash
    // The document draws: librsvg reads it whole. Its text is left out here: that would load
    // the system's fonts, whose caches the leak checker counts.
    std::string shapes = svg;
    for (std::size_t at; (at = shapes.find("<text")) != std::string::npos;) {
        // The added 7 is the length of the closing tag. An element starting at 10 whose closing
        // tag starts at 25 loses 25 + 7 - 10 = 22 characters.
        shapes.erase(at, shapes.find("</text>", at) + 7 - at);
    }
    // Confirms that text was really cut out; if the tag were written differently, the loop would
    // find nothing and fonts would be loaded after all.
    ASSERT_NE(shapes.size(), svg.size());
    engine::SvgRasterizer raster;
    engine::SpriteAsset sprite{.name = "curve", .svgText = shapes};
    const engine::PixelImage img = raster.Rasterize(sprite, 960, 460);
    ASSERT_FALSE(img.empty());
    int blue = 0;  // the random player's dots and line
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.At(x, y);
            // Accepts a range around the random player's colour, with little red, middling green
            // and strong blue, because smoothed edges blend it with the white ground.
            blue += p[0] < 90 && p[1] > 90 && p[1] < 130 && p[2] > 180 ? 1 : 0;
        }
    }
    // A low bar that shows the line and dots were painted at all, without tying the test to exact
    // pixels.
    EXPECT_GT(blue, 20);
    EXPECT_EQ(img.At(2, 2)[0], 255) << "a white ground";
}
