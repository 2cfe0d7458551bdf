// The level tools: schedule, generation, verification and the command-line front.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>
#include <nlohmann/json.hpp>

#include "board/LevelLoader.h"
#include "editor/CurvePicture.h"
#include "editor/Difficulty.h"
#include "editor/LevelCheck.h"
#include "editor/Openings.h"
#include "platform/Platform.h"
#include "render/SvgRasterizer.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/LevelSchedule.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// Holds one scratch folder for the life of a test. The destructor removes whatever path names, so
// keep one object per folder and let it outlive the tool runs that read from it.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so the template has to end with them
        // and to lie in a writable string; t.data() gives that buffer.
        std::string t = (fs::temp_directory_path() / "cattery-tools-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir() { fs::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const {
        // The assertion returns from Write only, which is why Write returns void. A test goes on
        // after a failed write, with the failure already recorded.
        ASSERT_TRUE(engine::Files::WriteAllText(path + "/" + name, text));
    }
    // The tests join file names to this with a "/", so it carries no trailing slash.
    std::string path;
};

// A level from cages written as kind numbers, left column then right.
std::string LevelText(std::vector<std::vector<int>> left, std::vector<std::vector<int>> right) {
    LevelConfig::Data d;
    // Only the right wall's type is set; the left wall keeps the one a default LevelConfig::Data
    // gives it.
    d.RIGHT_WALL._type = TYPE_WALL::RIGHT;
    for (auto* side : {&left, &right}) {
        // The loop walks pointers to the two arguments, so comparing the address tells which wall
        // to fill, even when both columns hold the same cages.
        Wall& w = side == &left ? d.LEFT_WALL : d.RIGHT_WALL;
        for (std::size_t i = 0; i < side->size(); ++i) {
            Cage c;
            // The index starts again at 0 in each column. It is a cage's place in its wall, not
            // its number on the whole board.
            c.index = static_cast<int>(i);
            // Seats keep the order of the row. The number is converted as it stands, so a row may
            // carry numbers that name no cat kind, such as the 99 in the folder test.
            for (int k : (*side)[i]) c.listCats.push_back(Cat{ToTypeCat(k), false});
            w.listCages.push_back(c);
        }
    }
    return LevelLoader::ToJson(d);
}

// The number LevelText's rows use for an empty seat; a row of four makes an empty cage.
constexpr int E = 19;

// Boards of five cages and four kinds: of the four first moves only one leaves a win; and one
// whose first moves all do, but whose best line then passes three positions in a row with a
// single safe move.
const std::string kTrap = LevelText({{1, 2, 3, 4}, {1, 2, 4, 2}, {E, E, E, E}}, {{3, 2, 3, 3}, {4, 4, 1, 1}});
// Both boards hold four cats of each of their four kinds, so they are refused for how they play
// and not for a wrong count. Keep that balance when editing a seat.
const std::string kNarrow = LevelText({{1, 2, 3, 2}, {3, 1, 4, 1}, {E, E, E, E}}, {{4, 4, 2, 4}, {3, 3, 1, 2}});

// The arguments travel as one string, so callers put in the spaces, the options and the full paths
// themselves.
ProgramRun RunTool(const std::string& args) { return RunProgram("cattery-levels", args); }

// Lets the command-line test skip itself where the tool has not been built, while the library
// tests in this file still run.
bool HaveTool() { return fs::exists(std::string(CATTERY_BINARY_DIR) + "/cattery-levels"); }

}  // namespace

// Good schedules come first, one for each group of fields, then a table of bad ones in which each
// row must give its own message.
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
    // Level 2 gets the schedule's seed 7 plus 2000, so 2007. The same seed saves the same level
    // again, so changing this sum would make an existing schedule produce other levels.
    EXPECT_EQ(two->seed, 7u + 2000u);
    // A negative number of steps is accepted and handed on unchanged.
    EXPECT_EQ(s->For(3)->steps, -2);
    EXPECT_EQ(s->For(3)->minMoves, 20);
    // A level on either side of the ranges, here 4 and 0, gives no recipe instead of the nearest
    // one.
    EXPECT_FALSE(s->For(4));
    EXPECT_FALSE(s->For(0));
    EXPECT_EQ(two->target, -1) << "no target: the first scramble that passes";

    // Targets, one per level, drawn from the range's candidates or the schedule's.
    auto t = LevelSchedule::Parse(
        R"({"seed": 7, "candidates": 40, "ranges": [{"from": 1, "to": 2, "cages": 4, "kinds": 3, "steps": 5, "targets": [80, 65]},
            {"from": 3, "to": 3, "cages": 3, "kinds": 2, "steps": 5, "targets": [100], "candidates": 9, "breather": true}]})",
        &why);
    ASSERT_TRUE(t) << why;
    // Targets go to levels by their place in the list: the first of [80, 65] belongs to the
    // range's first level, the second to the next.
    EXPECT_EQ(t->For(1)->target, 80);
    EXPECT_EQ(t->For(2)->target, 65);
    // This range names no candidates, so the schedule's 40 applies; the second range's own 9 wins
    // over it.
    EXPECT_EQ(t->For(2)->candidates, 40);
    EXPECT_EQ(t->For(3)->candidates, 9);
    EXPECT_FALSE(t->ranges[0].breather);
    EXPECT_TRUE(t->ranges[1].breather);

    // The board's groups and emptied cages, the random player's targets, an even fall.
    auto u = LevelSchedule::Parse(
        R"({"seed": 3, "ranges": [{"from": 1, "to": 5, "cages": 15, "kinds": 12, "groups": 14, "empty": 0, "steps": 9,
            "targets": {"from": 90, "to": 50}, "randomTargets": {"from": 70, "to": 30}},
            {"from": 6, "to": 6, "cages": 8, "kinds": 6, "empty": 2, "steps": 9}]})",
        &why);
    ASSERT_TRUE(u) << why;
    EXPECT_EQ(u->For(1)->groups, 14);
    EXPECT_EQ(u->For(1)->Groups(), 14);
    // An "empty" of 0 is a real request, that no cage need be emptied, and must stay distinct from
    // the -1 of a range that leaves the field out.
    EXPECT_EQ(u->For(1)->emptyCages, 0);
    std::vector<int> careful, random;
    for (int n = 1; n <= 5; ++n) careful.push_back(u->For(n)->target), random.push_back(u->For(n)->randomTarget);
    // The ends are shared out evenly over the range: from 90 to 50 over five levels is four steps
    // of 10. The random targets fall from 70 to 30 in the same way.
    EXPECT_EQ(careful, (std::vector<int>{90, 80, 70, 60, 50}));
    EXPECT_EQ(random, (std::vector<int>{70, 60, 50, 40, 30}));
    EXPECT_EQ(u->For(6)->Groups(), 6) << "one group a kind by default";
    EXPECT_EQ(u->For(6)->emptyCages, -1) << "every spare cage emptied: the editor's own end";
    // RangeOf points into the schedule's own list, as the address comparison shows, so the pointer
    // is good only while that schedule and its ranges stay in place. Past the last level it is
    // null.
    EXPECT_EQ(u->RangeOf(6), &u->ranges[1]);
    EXPECT_EQ(u->RangeOf(7), nullptr);

    // The error is a fragment to be found in the message, so the wording around it may change
    // without touching the table.
    struct Bad {
        const char* text;
        const char* error;
    };
    // Several rows sit just past a limit. Four cages with four kinds make four groups and leave no
    // spare cage; five kinds cannot fit into four groups; six cages with four groups have two
    // spare cages, so emptying three is too many. Ranges must start at level 1 and follow on
    // without a gap, so a second range at level 3 after one ending at level 1 is refused.
    const Bad bad[] = {
        {"[1]", "not a JSON object"},
        {R"({"ranges": []})", "seed"},
        {R"({"seed": 1, "ranges": []})", "ranges"},
        {R"({"seed": 1, "ranges": [{"from": 2, "to": 3, "cages": 3, "kinds": 2, "steps": 1}]})", "expected 1"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 3, "cages": 3, "kinds": 2}]})", "\"steps\" is missing"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 3, "cages": 16, "kinds": 2, "steps": 1}]})", "cages must be 2 to 15"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 3, "cages": 15, "kinds": 13, "steps": 1}]})", "kinds must be 1 to 12"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 3, "cages": 4, "kinds": 4, "steps": 1}]})", "groups must be"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 3, "cages": 9, "kinds": 5, "groups": 4, "steps": 1}]})", "groups must be"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 3, "cages": 15, "kinds": 12, "groups": 15, "steps": 1}]})", "groups must be"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 3, "cages": 6, "kinds": 4, "empty": 3, "steps": 1}]})",
         "\"empty\" is more than"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 1, "cages": 4, "kinds": 2, "steps": 1, "randomTargets": [50]}]})",
         "come second to \"targets\""},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 2, "cages": 4, "kinds": 2, "steps": 1, "targets": {"from": 50}}]})",
         "wants \"from\" and \"to\""},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 1, "cages": 4, "kinds": 2, "steps": "x"}]})", "not a whole number"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 1, "cages": 4, "kinds": 2, "steps": 1}, {"from": 3, "to": 3, "cages": 4, "kinds": 2, "steps": 1}]})",
         "range 2: starts at level 3"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 2, "cages": 4, "kinds": 2, "steps": 1, "targets": [50]}]})",
         "one target per level"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 1, "cages": 4, "kinds": 2, "steps": 1, "targets": [101]}]})",
         "0 to 100"},
        {R"({"seed": 1, "ranges": [{"from": 1, "to": 2, "cages": 4, "kinds": 2, "steps": 1, "targets": {"from": 50, "to": 101}}]})",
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
        // A new string for each row keeps one row's message from satisfying the next row's search.
        std::string error;
        EXPECT_FALSE(LevelSchedule::Parse(b.text, &error)) << b.text;
        EXPECT_NE(error.find(b.error), std::string::npos) << error;
    }
}

namespace {

// A partly filled cage is neither Full nor Empty, so a test that wants one of the two has to name
// it; the negation of one does not give the other.
bool Full(const Cage& c) {
    for (const Cat& cat : c.listCats) {
        if (cat._type == TYPE_CAT::NULL_) return false;
    }
    return true;
}

bool Empty(const Cage& c) {
    for (const Cat& cat : c.listCats) {
        if (cat._type != TYPE_CAT::NULL_) return false;
    }
    return true;
}

// Counts cats over both walls by kind number and skips empty seats, so the size of the map is the
// number of different kinds on the board.
std::map<int, int> CatsPerKind(const LevelConfig::Data& d) {
    std::map<int, int> n;
    for (const Wall* w : {&d.LEFT_WALL, &d.RIGHT_WALL}) {
        for (const Cage& c : w->listCages) {
            for (const Cat& cat : c.listCats) {
                if (cat._type != TYPE_CAT::NULL_) ++n[ToInt(cat._type)];
            }
        }
    }
    return n;
}

}  // namespace

// Runs the generator without targets and checks three things: which seed is kept, the shape of the
// board, and that the kept seed alone is enough to make the same text again.
TEST(LevelGenerator, KeepsOnlyLevelsTheSolverCanWinAndReScramblesOtherwise) {
    LevelGenerator::Recipe recipe;
    recipe.cages = 5;
    recipe.kinds = 3;
    recipe.steps = 40;
    recipe.seed = 99;
    LevelGenerator::Result r = LevelGenerator::Generate(recipe, 12);
    ASSERT_TRUE(r.ok) << r.error;
    // The first scramble uses the recipe's seed itself and each further one adds 1: a level kept
    // on the third attempt has seed 99 + 2 = 101.
    EXPECT_EQ(r.kept.seed, recipe.seed + static_cast<std::uint64_t>(r.attempts - 1));
    // The editor's board after its end of scramble: the two reserve cages empty, the rest full.
    const LevelConfig::Data& d = r.kept.data;
    // Five cages split three to the left and two to the right. The asserts stop the test here if
    // the split differs, because the lines below index into both lists.
    ASSERT_EQ(d.LEFT_WALL.listCages.size(), 3u);
    ASSERT_EQ(d.RIGHT_WALL.listCages.size(), 2u);
    EXPECT_TRUE(Full(d.LEFT_WALL.listCages[0]));
    EXPECT_TRUE(Full(d.LEFT_WALL.listCages[1]));
    EXPECT_TRUE(Empty(d.LEFT_WALL.listCages[2]));
    EXPECT_TRUE(Full(d.RIGHT_WALL.listCages[0]));
    EXPECT_TRUE(Empty(d.RIGHT_WALL.listCages[1]));
    EXPECT_TRUE(r.kept.solve.solvable);
    // Each entry of the solution is one move, so the count and the list must agree.
    EXPECT_EQ(r.kept.solve.moves, static_cast<int>(r.kept.solve.solution.size()));
    // Without a target the level ships as the editor saved it, and the same seed saves it again.
    auto again = LevelGenerator::Scramble(recipe, 12, r.kept.seed);
    ASSERT_TRUE(again);
    // Compares the whole text, so a change in how levels are written shows here as well as a
    // change in the scramble.
    EXPECT_EQ(*again, r.kept.text);

    // A length no scramble meets: every seed is tried and the reason given.
    recipe.minMoves = 500;
    // The third argument caps the scrambles. With three allowed and none long enough, attempts
    // must end at exactly 3 and the message must name that number.
    LevelGenerator::Result none = LevelGenerator::Generate(recipe, 12, 3);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.attempts, 3);
    EXPECT_NE(none.error.find("no level kept in 3 scrambles"), std::string::npos) << none.error;
}

TEST(LevelGenerator, LabelsTheGroupsSharingLabelsWhenThereAreMoreGroupsThanKindsAndSpreadsTheEmptySeats) {
    struct Case {
        int cages, kinds, groups, empty;
    };
    // The spare cages are cages minus groups: two, one and one. The first case leaves the emptying
    // at its default, the second asks for the one spare cage to be emptied, and the third asks for
    // none.
    for (const Case c : {Case{6, 4, 4, -1}, Case{7, 4, 6, 1}, Case{7, 3, 6, 0}}) {
        SCOPED_TRACE(std::to_string(c.cages) + " cages, " + std::to_string(c.kinds) + " kinds, " +
                     std::to_string(c.groups) + " groups, " + std::to_string(c.empty) + " emptied");
        LevelGenerator::Recipe recipe{.cages = c.cages, .kinds = c.kinds, .groups = c.groups, .steps = 60,
                                      .emptyCages = c.empty, .seed = 700};
        auto text = LevelGenerator::Scramble(recipe, 3, recipe.seed);
        ASSERT_TRUE(text);
        auto saved = LevelLoader::ReadRecords(*text);
        ASSERT_TRUE(saved);
        // In the saved text each group still has a kind of its own. Sharing comes only with
        // Labelled below, so the count here is the groups and not the recipe's kinds.
        EXPECT_EQ(CatsPerKind(*saved).size(), static_cast<std::size_t>(c.groups)) << "the editor draws a kind a group";
        const LevelConfig::Data labelled = LevelGenerator::Labelled(recipe, *saved);
        // Labels 1 to kinds in order of first appearance, four cats a group.
        std::map<int, int> expected;
        // Labels go round the groups in turn. Six groups over four kinds get 1, 2, 3, 4, 1, 2, so
        // kinds 1 and 2 have eight cats and kinds 3 and 4 have four; over three kinds each has
        // eight.
        for (int g = 1; g <= c.groups; ++g) expected[(g - 1) % c.kinds + 1] += 4;
        EXPECT_EQ(CatsPerKind(labelled), expected);
        // The highest label met so far, reading the left wall and then the right, seat by seat. It
        // starts at 0, so the first cat must be labelled 1.
        int first = 0;
        for (const Wall* w : {&labelled.LEFT_WALL, &labelled.RIGHT_WALL}) {
            for (const Cage& cage : w->listCages) {
                for (const Cat& cat : cage.listCats) {
                    if (cat._type == TYPE_CAT::NULL_) continue;
                    EXPECT_LE(ToInt(cat._type), first + 1) << "a new label is the next number";
                    first = std::max(first, ToInt(cat._type));
                }
            }
        }
        // The empty cages the recipe asks for; the other empty seats lie in cages with cats.
        int emptyCages = 0, spread = 0;
        for (const Wall* w : {&labelled.LEFT_WALL, &labelled.RIGHT_WALL}) {
            for (const Cage& cage : w->listCages) {
                // Empty seats of this cage. Four of them count as one empty cage; fewer are added
                // to the seats spread among cats.
                int empty = 0;
                for (const Cat& cat : cage.listCats) empty += cat._type == TYPE_CAT::NULL_ ? 1 : 0;
                (empty == 4 ? emptyCages : spread) += empty == 4 ? 1 : empty;
            }
        }
        const int spare = c.cages - c.groups;
        if (c.empty < 0) {
            EXPECT_EQ(emptyCages, spare);
            EXPECT_EQ(spread, 0);
        } else {
            EXPECT_GE(emptyCages, c.empty) << "the walk may leave more";
            // Seats are conserved: seven cages with six groups leave four empty seats, whether
            // they form one empty cage or lie scattered. An empty cage therefore counts as four
            // here.
            EXPECT_EQ(4 * emptyCages + spread, 4 * spare);
        }
    }
}

// Checks the kept level and its alternatives alike, measuring each one again from its saved text
// instead of relying on the figures stored with it.
TEST(LevelGenerator, KeepsALevelThatHoldsItsTargetsUnderEverySeedAndOffersTheNextOnes) {
    LevelGenerator::Recipe recipe{.cages = 6, .kinds = 5, .steps = 100, .seed = 4000, .candidates = 12};
    recipe.target = 70;
    recipe.randomTarget = 50;
    // Up to 60 scrambles may be tried, and two further levels may be offered beside the kept one.
    LevelGenerator::Result r = LevelGenerator::Generate(recipe, 3, 60, /*alternatives=*/2);
    ASSERT_TRUE(r.ok) << r.error;
    // These point into r, so r must not be assigned to or have its alternatives changed while they
    // are in use. The kept level stands first.
    std::vector<const LevelGenerator::Kept*> all{&r.kept};
    for (const auto& k : r.alternatives) all.push_back(&k);
    for (const LevelGenerator::Kept* k : all) {
        SCOPED_TRACE("seed " + std::to_string(k->seed));
        // One set of figures for each seed, in the order of kSeeds; the loop below pairs the two
        // by index and needs equal lengths.
        ASSERT_EQ(k->perSeed.size(), LevelGenerator::kSeeds.size());
        for (std::size_t i = 0; i < k->perSeed.size(); ++i) {
            // The figures are those of the player models under each seed, and each holds.
            auto level = LevelLoader::Parse(k->text);
            ASSERT_TRUE(level);
            const Difficulty::Figures f = Difficulty::Measure(SolverBoard::FromLevel(*level), {.seed = LevelGenerator::kSeeds[i]});
            EXPECT_EQ(k->perSeed[i].carefulWins, f.carefulWins);
            EXPECT_EQ(k->perSeed[i].randomWins, f.randomWins);
            // Each seed has to hold by itself. An average over the seeds could hide one under
            // which the level plays far too hard or too easy.
            EXPECT_TRUE(LevelGenerator::Held(recipe.target, f.CarefulPercent(), LevelGenerator::kCarefulBand)) << f.carefulWins;
            EXPECT_TRUE(LevelGenerator::Held(recipe.randomTarget, f.RandomPercent(), LevelGenerator::kRandomBand)) << f.randomWins;
        }
        EXPECT_GE(k->seed, recipe.seed);
        // Seeds rise by one with each scramble, so every level offered comes from the range the
        // attempts covered.
        EXPECT_LT(k->seed, recipe.seed + static_cast<std::uint64_t>(r.attempts));
        // At least a third of the first moves must be safe, tested in whole numbers: one safe move
        // of four gives 3 against 4 and fails, two of four give 6 and pass.
        EXPECT_TRUE(k->openings.safeFirstMoves * 3 >= k->openings.firstMoves);
        EXPECT_LE(k->miss, all.back()->miss) << "nearest first";
    }
    EXPECT_LE(r.alternatives.size(), 2u);

    // A target no board of this kind reaches: every scramble is tried and the reason given.
    recipe.target = 0;
    // Switching the random player's target off leaves the target of 0 for the careful player as
    // the only one to miss.
    recipe.randomTarget = -1;
    recipe.cages = 4;
    recipe.kinds = 2;
    LevelGenerator::Result none = LevelGenerator::Generate(recipe, 3, 12);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.attempts, 12);
    EXPECT_NE(none.error.find("no level kept in 12 scrambles"), std::string::npos) << none.error;
    // The bands.
    for (auto [target, percent, held] : {std::tuple{50, 40.0, true}, {50, 60.0, true}, {50, 39.0, false}, {100, 89.0, false},
                                         {-1, 0.0, true}}) {
        // Both ends of the band count: 40 and 60 hold a target of 50, while 39 misses it and 89
        // misses 100. A target of -1 asks for nothing and is held by any figure.
        EXPECT_EQ(LevelGenerator::Held(target, percent, LevelGenerator::kCarefulBand), held) << target << " " << percent;
    }
}

TEST(LevelGenerator, GivesTheReasonALevelIsNotKept) {
    struct Case {
        const char* what;
        std::string text;
        int minMoves, maxMoves, emptyCages;
        const char* reason;  // "" when kept
    };
    // Most rows change one limit over the same small board, which is won in three moves: a minimum
    // of 4 or a maximum of 2 refuses it. It starts with one empty cage, so a recipe asking for 0
    // refuses it too. A limit of -1 is not applied.
    const Case cases[] = {
        {"kept", LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}), 0, -1, -1, ""},
        {"a cage starts full", LevelText({{1, 1, 1, 1}, {E, E, E, E}}, {{3, 3, 3, 3}}), 0, -1, -1, "starts full of one kind"},
        {"deadlocked", LevelText({{1, 3, 4, 1}, {1, 3, 4, 1}}, {{3, 3, 4, 4}, {E, E, E, E}}), 0, -1, -1, "not winnable"},
        {"too short", LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}), 4, -1, -1, "fewer than 4"},
        {"too long", LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}), 0, 2, -1, "more than 2"},
        {"another number of empty cages", LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}), 0, -1, 0,
         "starts with 1 empty cages, not 0"},
        {"one safe first move of four", kTrap, 0, -1, -1, "fewer than a third of its first moves"},
        {"one exact move three times in a row", kNarrow, 0, -1, -1, "one exact move too often"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelGenerator::Recipe recipe;
        recipe.minMoves = c.minMoves;
        recipe.maxMoves = c.maxMoves;
        recipe.emptyCages = c.emptyCages;
        auto data = LevelLoader::Parse(c.text);
        ASSERT_TRUE(data);
        SolveResult solve;
        Openings::Figures openings;
        // Rejection gives its reason as text and fills in solve and openings on the way, which the
        // kept row reads below.
        const std::string why = LevelGenerator::Rejection(recipe, *data, solve, openings);
        if (*c.reason) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        } else {
            EXPECT_EQ(why, "");
            EXPECT_EQ(solve.moves, 3);
            // Both cats that can move first may do so without losing the win, so this board is far
            // from the limit of a third.
            EXPECT_EQ(openings.safeFirstMoves, openings.firstMoves);
        }
    }
}

// Each file but the good ones breaks one rule, and the levels are numbered so that a report's
// place is its level less one.
TEST(LevelCheck, ReportsEachLevelOfAFolderAndEveryKindOfFailure) {
    TempDir dir;
    dir.Write("Level_1.json", LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}));
    dir.Write("Level_2.json", "{ not json");
    dir.Write("Level_4.json", LevelText({{1, 3, 4, 1}, {1, 3, 4, 1}}, {{3, 3, 4, 4}, {E, E, E, E}}));
    std::vector<std::vector<int>> many(13, {E, E, E, E});
    // Fifteen cages in all, but thirteen of them on the left. The limit of 8 is for a column, and
    // the message gives the column's count.
    dir.Write("Level_5.json", LevelText(many, {{1, 1, 1, 3}, {3, 3, 3, 1}}));
    // Sixteen different kinds with one cat each, against twelve skins.
    dir.Write("Level_6.json", LevelText({{1, 3, 4, 5}, {6, 8, 9, 10}, {11, 12, 13, 14}, {E, E, E, E}},
                                        {{15, 16, 17, 0}, {E, E, E, E}}));
    // Kinds are labels: numbers that name no cat kind play as well as any.
    dir.Write("Level_7.json", LevelText({{99, 2, 99, 2}, {2, 99, 2, 99}}, {{E, E, E, E}, {E, E, E, E}}));
    dir.Write("Level_8.json", kTrap);
    dir.Write("Level_9.json", kNarrow);
    // Level 1 with other labels and its cages in another order; level 7 with two cats swapped.
    dir.Write("Level_10.json", LevelText({{5, 5, 5, 7}, {E, E, E, E}}, {{7, 7, 7, 5}}));
    // Only the first two seats of the first cage differ from level 7, which gives the two seats
    // apart in the expected message.
    dir.Write("Level_11.json", LevelText({{2, 99, 99, 2}, {2, 99, 2, 99}}, {{E, E, E, E}, {E, E, E, E}}));
    dir.Write("Level_07.json", "ignored: not a level file name");
    dir.Write("notes.txt", "ignored");
    const auto reports = LevelCheck::CheckDir(dir.path, {.jobs = 3});
    // Ten level files and the gap at level 3 make eleven reports. The file with the padded number
    // and the notes add none.
    ASSERT_EQ(reports.size(), 11u);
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
        {6, false, "16 kinds of cat, more than the 12 cat skins in use"},
        {7, true, ""},
        {8, false, "only 1 of its 4 first moves leave a win"},
        {9, false, "needs a single exact move 3 times in a row"},
        {10, false, "is the same puzzle as level 1"},
        {11, false, "is near level 7 (2 seats apart"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("level " + std::to_string(expected[i].level));
        EXPECT_EQ(reports[i].level, expected[i].level);
        EXPECT_EQ(reports[i].ok, expected[i].ok) << reports[i].error;
        EXPECT_NE(reports[i].error.find(expected[i].error), std::string::npos) << reports[i].error;
    }
    EXPECT_EQ(reports[0].moves, 3);
    EXPECT_GT(reports[0].states, 0u);
    EXPECT_EQ(reports[6].kinds, 2);
    // The eight cats make two groups of four, one for each kind, and two of the four cages are
    // empty.
    EXPECT_EQ(reports[6].shape, (Likeness::Shape{.left = 2, .right = 2, .kinds = 2, .groups = 2, .emptyCages = 2}));
    // A level that breaks a rule of fair openings is still measured, so the curve can show it.
    EXPECT_TRUE(reports[7].measured);
    EXPECT_EQ(reports[7].openings.firstMoves, 4);
    EXPECT_EQ(reports[7].openings.safeFirstMoves, 1);
    // The same measures whatever number of jobs.
    const auto alone = LevelCheck::CheckDir(dir.path);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        // Guards against results that depend on which job checks a level or on the order in which
        // jobs finish.
        EXPECT_EQ(alone[i].error, reports[i].error);
        EXPECT_EQ(alone[i].difficulty.carefulWins, reports[i].difficulty.carefulWins);
    }

    TempDir empty;
    auto none = LevelCheck::CheckDir(empty.path);
    // An empty folder gives one failed report instead of an empty list, so a check of the wrong
    // folder cannot pass for lack of levels.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_FALSE(none[0].ok);
}

// Runs the built program and compares its output with the library's own figures. The folder
// changes along the way, so the order of the steps matters.
TEST(LevelTool, SolveAndVerifyFromTheCommandLine) {
    if (!HaveTool()) GTEST_SKIP() << "cattery-levels is not built";
    TempDir dir;
    dir.Write("Level_1.json", LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}));
    dir.Write("Level_2.json", LevelText({{1, 3, 4, 1}, {1, 3, 4, 1}}, {{3, 3, 4, 4}, {E, E, E, E}}));

    ProgramRun solved = RunTool("solve " + dir.path + "/Level_1.json --json");
    EXPECT_EQ(solved.status, 0);
    // The JSON answer is a single line, so a script can read one result per line.
    ASSERT_EQ(std::count(solved.out.begin(), solved.out.end(), '\n'), 1);
    auto j = nlohmann::ordered_json::parse(solved.out);
    EXPECT_EQ(j["solvable"], true);
    EXPECT_EQ(j["moves"], 3);
    // Cages are numbered down the left column and on into the right: 0 and 1, then 2. The 3 on
    // cage 0 goes to the empty cage 1, the 1 on cage 2 completes cage 0, and the 3 waiting in cage
    // 1 completes cage 2.
    EXPECT_EQ(j["solution"].dump(), "[[0,1],[2,0],[1,2]]");
    EXPECT_EQ(j["playouts"], 100);
    EXPECT_EQ(j["seed"], 1);
    // Cages 0 and 2 are full, so the only first moves are from either of them into the empty cage
    // 1.
    EXPECT_EQ(j["firstMoves"], 2);
    EXPECT_EQ(j["safeFirstMoves"], 2);
    EXPECT_EQ(j["forcedRun"], 1);
    EXPECT_FALSE(j.contains("spread")) << "one seed, no spread";
    // The player models' figures are those of the library, under the seed asked for.
    auto level = LevelLoader::Parse(LevelText({{1, 1, 1, 3}, {E, E, E, E}}, {{3, 3, 3, 1}}));
    ASSERT_TRUE(level);
    const Difficulty::Figures d = Difficulty::Measure(SolverBoard::FromLevel(*level), {.seed = 1});
    EXPECT_EQ(j["randomWins"].get<int>(), d.randomWins);
    EXPECT_EQ(j["greedyWins"].get<int>(), d.greedyWins);
    EXPECT_EQ(j["carefulWins"].get<int>(), d.carefulWins);
    // Under several seeds, each player's spread.
    auto spread = nlohmann::json::parse(RunTool("solve " + dir.path + "/Level_1.json --json --seeds 3-5").out);
    // Both ends of the range are included.
    EXPECT_EQ(spread["seeds"].dump(), "[3,4,5]");
    const Difficulty::Spread careful =
        Difficulty::Over(SolverBoard::FromLevel(*level), Difficulty::Player::Careful, {3, 4, 5});
    EXPECT_DOUBLE_EQ(spread["spread"]["careful"]["min"].get<double>(), careful.min);
    EXPECT_DOUBLE_EQ(spread["spread"]["careful"]["mean"].get<double>(), careful.mean);
    ProgramRun seeded = RunTool("solve " + dir.path + "/Level_1.json --json --seed 77");
    EXPECT_EQ(seeded.out, RunTool("solve " + dir.path + "/Level_1.json --json --seed 77").out);
    EXPECT_EQ(nlohmann::json::parse(seeded.out)["seed"].get<int>(), 77);
    EXPECT_EQ(nlohmann::json::parse(seeded.out)["randomWins"].get<int>(),
              Difficulty::Measure(SolverBoard::FromLevel(*level), {.seed = 77}).randomWins);
    // Status 2 marks a command line the tool does not accept, as for the unknown command at the
    // end of this test.
    EXPECT_EQ(RunTool("solve " + dir.path + "/Level_1.json --seed -3").status, 2);

    ProgramRun stuck = RunTool("solve " + dir.path + "/Level_2.json --json");
    auto k = nlohmann::json::parse(stuck.out);
    EXPECT_FALSE(k["solvable"].get<bool>());
    // A level that cannot be won has null for its moves, so a reader cannot take it for one won in
    // none.
    EXPECT_TRUE(k["moves"].is_null());
    EXPECT_TRUE(k["solution"].empty());
    auto extra = nlohmann::json::parse(RunTool("solve " + dir.path + "/Level_2.json --extra-cage --json").out);
    EXPECT_TRUE(extra["solvable"].get<bool>());
    for (const auto& m : extra["solution"]) EXPECT_LE(m[1].get<int>(), 4);  // cage 4 is the extra one

    EXPECT_NE(RunTool("verify " + dir.path).status, 0);
    // The unwinnable level has to go before the runs below, which expect the folder to verify.
    fs::remove(dir.path + "/Level_2.json");
    ProgramRun ok = RunTool("verify " + dir.path);
    EXPECT_EQ(ok.status, 0);
    EXPECT_NE(ok.out.find("1 level(s), 0 failed"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("random% greedy% careful%"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("100 playouts a player and level (seed 1)"), std::string::npos) << ok.out;
    EXPECT_NE(RunTool("verify " + dir.path + "/nothing-here").status, 0);
    // Several seeds: the spread. Against a schedule: a target the level misses fails it.
    ProgramRun seeds = RunTool("verify " + dir.path + " --seeds 1-3");
    EXPECT_EQ(seeds.status, 0);
    EXPECT_NE(seeds.out.find("spread over seeds 1-3"), std::string::npos) << seeds.out;
    EXPECT_NE(seeds.out.find("(seeds 1-3)"), std::string::npos) << seeds.out;
    // Writes a schedule for one level with the shape of Level_1, three cages and two kinds, so
    // only the careful player's target decides the outcome.
    auto targets = [&](int careful) {
        return R"({"seed": 1, "ranges": [{"from": 1, "to": 1, "cages": 3, "kinds": 2, "steps": 5, "targets": [)" +
               std::to_string(careful) + "]}]}";
    };
    // The careful player wins 100 of 100 here, so a target of 100 is held and one of 20 is missed.
    // The schedules can lie beside the levels because their names are not level names.
    dir.Write("held.json", targets(100));
    dir.Write("missed.json", targets(20));
    EXPECT_EQ(RunTool("verify " + dir.path + " --schedule " + dir.path + "/held.json").status, 0);
    ProgramRun missed = RunTool("verify " + dir.path + " --schedule " + dir.path + "/missed.json --seeds 1-2");
    EXPECT_NE(missed.status, 0);
    EXPECT_NE(missed.out.find("the careful player wins 100 of 100 under seed 1, against a target of 20 %"),
              std::string::npos)
        << missed.out;
    // The curve's picture from the level files and a schedule.
    dir.Write("schedule.json", R"({"seed": 1, "ranges": [{"from": 1, "to": 1, "cages": 3, "kinds": 2, "steps": 5, "targets": [70]}]})");
    ProgramRun curve = RunTool("curve " + dir.path + " --schedule " + dir.path + "/schedule.json --out " + dir.path +
                               "/c.svg --shapes " + dir.path + "/s.svg --seeds 1-2");
    // The schedule's target of 70 is far from the 100 the careful player reaches, yet the run
    // succeeds: curve draws the targets and leaves judging them to verify.
    EXPECT_EQ(curve.status, 0) << curve.out;
    for (const char* picture : {"/c.svg", "/s.svg"}) {
        auto svg = engine::Files::ReadAllText(dir.path + picture);
        ASSERT_TRUE(svg) << picture;
        EXPECT_TRUE(svg->starts_with("<svg")) << *svg;
    }
    EXPECT_NE(curve.out.find("1 shapes in their order of arrival"), std::string::npos) << curve.out;
    EXPECT_NE(RunTool("curve " + dir.path + " --schedule " + dir.path + "/missing.json").status, 0);
    EXPECT_EQ(RunTool("frobnicate").status, 2);
}

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search moves on by one character after each find, so overlapping matches would count
    // too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A picture without its text, drawn: librsvg reads it whole. The text is left out because it
// would load the system's fonts, whose caches the leak checker counts.
engine::PixelImage DrawnWithoutText(std::string svg, int width, int height) {
    // Cuts from the opening of each text element through its closing tag; the 7 is the length of
    // "</text>". Every text element must therefore have a closing tag of its own. The picture
    // comes in by value, so the caller's copy keeps its text.
    for (std::size_t at; (at = svg.find("<text")) != std::string::npos;) svg.erase(at, svg.find("</text>", at) + 7 - at);
    engine::SvgRasterizer raster;
    engine::SpriteAsset sprite{.name = "picture", .svgText = svg};
    return raster.Rasterize(sprite, width, height);
}

int PixelsLike(const engine::PixelImage& img, int r, int g, int b) {
    int n = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.At(x, y);
            // Each channel may be up to 29 away, so dots still count where their edges blend into
            // the ground or another line.
            n += std::abs(p[0] - r) < 30 && std::abs(p[1] - g) < 30 && std::abs(p[2] - b) < 30 ? 1 : 0;
        }
    }
    return n;
}

}  // namespace

TEST(CurvePicture, DrawsThePanelTheTargetsAndTheBandMeansAndBreaksATargetWhereALevelHasNone) {
    // Forty levels whose figures follow from the level number, so the expected values can be
    // worked out by hand: level 2 has targets 98 and 78. Level 1 has neither, which is the break
    // the test looks for.
    std::vector<CurvePicture::Point> points;
    for (int n = 1; n <= 40; ++n) {
        CurvePicture::Point p{.level = n, .target = n == 1 ? -1 : 100 - n, .randomTarget = n == 1 ? -1 : 80 - n,
                              .breather = n == 20, .random = 70.0 - n, .greedy = 90.0 - n, .careful = 100.0 - n,
                              .carefulMin = 95.0 - n, .carefulMax = 100.0 - n / 2.0, .moves = 3 + n / 4};
        points.push_back(p);
    }
    const std::string svg = CurvePicture::Svg(points);
    // Three dots a level (careful, greedy, random) and three in the legend; a bar of the
    // careful player's seeds a level; one breather mark.
    EXPECT_EQ(Count(svg, "<circle"), 3 * points.size() + 3);
    // The colour picks out the bars, so it must stay unlike the strokes used elsewhere in the
    // picture.
    EXPECT_EQ(Count(svg, "stroke=\"#f2b9a6\""), points.size());
    EXPECT_EQ(Count(svg, " l-3,6 h6 z"), 1u);
    // The two targets' lines start at level 2: 39 points each.
    for (const char* dash : {"stroke-dasharray=\"5,3\" points=\"", "stroke-dasharray=\"2,2\" points=\""}) {
        const std::size_t at = svg.find(dash);
        // Needed before the substr below, which would throw if the pattern had not been found.
        ASSERT_NE(at, std::string::npos) << dash;
        // Takes the text between the opening quote of the points and the next quote. Each point
        // has one comma between its x and y, so counting commas counts points.
        const std::string line = svg.substr(at + std::strlen(dash), svg.find('"', at + std::strlen(dash)) - at - std::strlen(dash));
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 39) << dash;
    }
    // The careful player's mean by bands (ten levels a band for forty levels): four, labelled.
    EXPECT_EQ(Count(svg, "stroke=\"#7a1d0c\" stroke-width=\"3.0\""), 4u + 1);  // and its key
    // The careful figures of levels 1 to 10 run from 99 down to 90, and their mean is 94.5.
    EXPECT_NE(svg.find(">94.5<"), std::string::npos) << "levels 1-10: 100 - 5.5";
    const engine::PixelImage img = DrawnWithoutText(svg, 1600, 600);
    ASSERT_FALSE(img.empty());
    // The limits lie well below what forty dots cover, since lines and other dots may hide part of
    // them. They show that the colour was drawn, not how exactly.
    EXPECT_GT(PixelsLike(img, 0xc8, 0x41, 0x2a), 40) << "the careful player's dots";
    EXPECT_GT(PixelsLike(img, 0x2b, 0x6f, 0xce), 20) << "the random player's dots";
    EXPECT_EQ(img.At(2, 2)[0], 255) << "a white ground";
}

TEST(CurvePicture, DrawsTheShapesInTheirOrderOfArrivalWithAMarkAtEachLevel) {
    // Between them the rows name each level from 1 to 10 once, which is why ten marks are expected
    // below. The second shape arrives at level 2, after the first at level 1.
    const std::vector<CurvePicture::ShapeRow> rows = {
        {"2+1 cages, 2 kinds, 1 empty cage", {1, 5, 6}},
        {"2+2 cages, 3 kinds, 1 empty cage", {2, 3, 4, 7, 8, 9, 10}},
    };
    const std::string svg = CurvePicture::ShapesSvg(rows, 10);
    // The circle marks a shape's first level only; later levels of the same shape get just the
    // plain mark.
    EXPECT_EQ(Count(svg, "<circle"), 2u) << "one arrival a row";
    EXPECT_EQ(Count(svg, "h1.6v7h-1.6z"), 10u) << "a mark a level";
    EXPECT_NE(svg.find(">2+2 cages, 3 kinds, 1 empty cage<"), std::string::npos);
    const engine::PixelImage img = DrawnWithoutText(svg, 1600, 150);
    ASSERT_FALSE(img.empty());
    EXPECT_GT(PixelsLike(img, 0x5b, 0x7f, 0xb8), 20) << "the marks";
}
