// The shipped levels and the tutorial: the files the game reads, made by the level tools
// from the committed schedule.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "board/BoardFixture.h"
#include "board/LevelLoader.h"
#include "editor/Difficulty.h"
#include "editor/LevelCheck.h"
#include "editor/Likeness.h"
#include "editor/TutorialMaker.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/LevelSchedule.h"

using boardtest::FakeBoard;

namespace {

const std::string kAssets = CATTERY_SOURCE_ASSETS;
const std::string kLevels = kAssets + "/NewLevels";
const std::string kSchedule = std::string(CATTERY_SOURCE_ASSETS) + "/../levels/schedule.json";
constexpr int kShipped = 1000;
constexpr int kBand = 100;

// A file that can't be read gives an empty string, so the failure shows in the caller's parse or
// comparison.
std::string Read(const std::string& path) {
    auto t = engine::Files::ReadAllText(path);
    return t ? *t : std::string();
}

// Uses EXPECT because gtest's ASSERT macros return void and can't be used in a function with a
// result. On failure the caller gets an empty schedule, which its check of LastLevel then stops.
LevelSchedule Schedule() {
    std::string why;
    auto s = LevelSchedule::Parse(Read(kSchedule), &why);
    EXPECT_TRUE(s) << why;
    return s ? *s : LevelSchedule{};
}

// The level's board on real cages, in board order, its kinds drawn as the fixture's letters.
std::vector<std::string> BoardText(const LevelConfig::Data& level) {
    std::map<TYPE_CAT, char> letters;
    const std::string pool = "PGBCSW";
    std::vector<std::string> out;
    for (const Wall* w : {&level.LEFT_WALL, &level.RIGHT_WALL}) {
        for (const Cage& c : w->listCages) {
            std::string seats = "....";
            for (std::size_t i = 0; i < c.listCats.size() && i < 4; ++i) {
                TYPE_CAT k = c.listCats[i]._type;
                if (k == TYPE_CAT::NULL_) continue;
                // Letters go out in order of first appearance. The right side of an assignment is
                // evaluated before the left, so size() is read before the new entry exists and the
                // first kind gets 'P', the second 'G'. A seventh kind makes at() throw, so this
                // serves levels with at most six.
                if (!letters.count(k)) letters[k] = pool.at(letters.size());
                seats[i] = letters[k];
            }
            out.push_back(seats);
        }
    }
    return out;
}

}  // namespace

// The levels of a band of a hundred, measured as `cattery-levels verify` measures them under
// the first seed: each reads, fits the board, can be won without the extra cage, opens fairly
// and holds its targets; the band's mean follows the schedule's. A few levels of each band
// are held to their targets under every seed the generator held them to. The bands run side
// by side.
class ShippedBand : public testing::TestWithParam<int> {};

TEST_P(ShippedBand, EveryLevelIsWinnableOpensFairlyAndHoldsItsTargets) {
    const LevelSchedule schedule = Schedule();
    const int first = GetParam() * kBand + 1, last = first + kBand - 1;
    double careful = 0, target = 0;
    int targets = 0, partial = 0;
    for (int n = first; n <= last; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const std::string file = kLevels + "/Level_" + std::to_string(n) + ".json";
        const bool everySeed = n % 25 == 1;
        std::vector<std::uint64_t> seeds{LevelGenerator::kSeeds[0]};
        if (everySeed) seeds.assign(LevelGenerator::kSeeds.begin(), LevelGenerator::kSeeds.end());
        const LevelCheck::Report r = LevelCheck::CheckText(n, file, Read(file), {.seeds = seeds, .likeness = false});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_LE(r.shape.left, LevelCheck::kMaxCagesPerWall);
        EXPECT_LE(r.kinds, LevelCheck::kMaxKinds);
        const auto recipe = schedule.For(n);
        ASSERT_TRUE(recipe);
        EXPECT_EQ(LevelSchedule::Unheld(*recipe, r.perSeed, seeds), "");
        partial += r.openings.partialDrop ? 1 : 0;
        if (recipe->target < 0) continue;
        careful += r.difficulty.CarefulPercent();
        target += recipe->target;
        ++targets;
    }
    ASSERT_GT(targets, 0);
    EXPECT_NEAR(careful / targets, target / targets, 4.0) << "the band's careful player against its targets";
    if (GetParam() >= 2) {
        EXPECT_GE(partial, 1) << "a band without a drop that only partly fits on a best line";
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, ShippedBand, testing::Range(0, kShipped / kBand));

TEST(ShippedLevels, NoTwoAreTheSamePuzzleOrNearIt) {
    std::vector<LevelCheck::Report> reports;
    for (int n = 1; n <= kShipped; ++n) {
        auto level = LevelLoader::Parse(Read(kLevels + "/Level_" + std::to_string(n) + ".json"));
        ASSERT_TRUE(level) << n;
        LevelCheck::Report r;
        r.level = n;
        r.ok = true;
        r.board = SolverBoard::FromLevel(*level);
        r.cages = static_cast<int>(r.board.cages.size());
        r.kinds = Likeness::ShapeOf(static_cast<int>(level->LEFT_WALL.listCages.size()), r.board).kinds;
        reports.push_back(std::move(r));
    }
    LevelCheck::CompareLevels(reports);
    for (const auto& r : reports) EXPECT_EQ(r.nearLevel, 0) << "level " << r.level << ": " << r.error;
}

// The designed curve, in the schedule's targets for the careful player: bands of a hundred
// levels whose means fall steadily from near 100 % to at most a third; groups (the levels after
// one breather up to the next) that rise from their easiest level to their hardest, each
// group's hardest harder than the group before's and its easiest too; a breather at 95 %,
// easier than the hardest of its group; the first twenty levels gentle.
TEST(ShippedLevels, FollowTheirDesignedDifficultyCurve) {
    const LevelSchedule schedule = Schedule();
    ASSERT_EQ(schedule.LastLevel(), kShipped);
    EXPECT_EQ(schedule.For(1)->target, -1) << "the tutorial's level is kept as it was made";
    std::vector<double> bands;
    for (int b = 0; b < kShipped / kBand; ++b) {
        double sum = 0;
        int n = 0;
        for (int level = b * kBand + 1; level <= (b + 1) * kBand; ++level) {
            const int t = schedule.For(level)->target;
            if (t >= 0) sum += t, ++n;
        }
        bands.push_back(sum / n);
    }
    EXPECT_GE(bands.front(), 85);
    EXPECT_LE(bands.back(), 31) << "measured within 4 points of the targets, the last band stays at 35 % or less";
    for (std::size_t b = 1; b < bands.size(); ++b) EXPECT_LT(bands[b], bands[b - 1] - 2) << "band " << b + 1;
    for (int n = 2; n <= 20; ++n) EXPECT_GE(schedule.For(n)->target, 80) << n;

    int groups = 0, hardestBefore = 101, easiestBefore = 101;
    for (int start = 2, n = 2; n <= kShipped; ++n) {
        if (!schedule.RangeOf(n)->breather) continue;
        SCOPED_TRACE("group " + std::to_string(start) + "-" + std::to_string(n - 1));
        int hardest = 100, easiest = 0;
        for (int m = start; m < n; ++m) {
            hardest = std::min(hardest, schedule.For(m)->target);
            easiest = std::max(easiest, schedule.For(m)->target);
        }
        ASSERT_GE(n - start, 10) << "a rise takes a few levels";
        EXPECT_LT(hardest, hardestBefore);
        EXPECT_LT(easiest, easiestBefore);
        EXPECT_GE(schedule.For(n)->target, 95) << "the breather";
        EXPECT_GE(schedule.For(n)->target, hardest + 5) << "the breather";
        hardestBefore = hardest;
        easiestBefore = easiest;
        ++groups;
        start = n + 1;
    }
    EXPECT_GE(groups, 45);
}

// Boards that keep changing: a new shape every fifteen levels at most, through the whole game,
// up to the largest board the layout holds and as many kinds as there are cat skins in use;
// many levels with empty seats spread over partly filled cages.
TEST(ShippedLevels, BringNewShapesThroughTheWholeGame) {
    std::set<Likeness::Shape> seen;
    int lastArrival = 0, widest = 0, largest = 0, kinds = 0, spread = 0;
    for (int n = 1; n <= kShipped; ++n) {
        auto level = LevelLoader::Parse(Read(kLevels + "/Level_" + std::to_string(n) + ".json"));
        ASSERT_TRUE(level) << n;
        const auto shape = Likeness::ShapeOf(static_cast<int>(level->LEFT_WALL.listCages.size()), SolverBoard::FromLevel(*level));
        if (seen.insert(shape).second) {
            widest = std::max(widest, n - lastArrival);
            lastArrival = n;
        }
        largest = std::max(largest, shape.left + shape.right);
        kinds = std::max(kinds, shape.kinds);
        spread += shape.spreadSeats > 0 ? 1 : 0;
    }
    EXPECT_LE(widest, 15);
    EXPECT_GE(lastArrival, kShipped - 15);
    EXPECT_EQ(largest, 2 * LevelLoader::kMaxCagesPerWall - 1) << "eight and seven: the extra cage makes eight";
    EXPECT_EQ(kinds, LevelLoader::kMaxKinds);
    EXPECT_GE(spread * 4, kShipped) << "a quarter of the levels or more start with partly filled cages";
}

TEST(ShippedLevels, TheGameFindsEachLevelUnderItsResourcePath) {
    TestWorld w;
    for (int n = 1; n <= kShipped; ++n) {
        auto text = engine::Resources::LoadText(LevelLoader::ResourcePath(n));
        ASSERT_TRUE(text) << n;
        auto level = LevelLoader::Parse(text->text);
        ASSERT_TRUE(level) << n;
        // Written by the tools: four seats per cage, each column numbered from 0.
        for (const Wall* wall : {&level->LEFT_WALL, &level->RIGHT_WALL}) {
            for (std::size_t i = 0; i < wall->listCages.size(); ++i) {
                EXPECT_EQ(wall->listCages[i].index, static_cast<int>(i));
                EXPECT_EQ(wall->listCages[i].listCats.size(), 4u);
            }
        }
        EXPECT_EQ(level->LEFT_WALL._type, TYPE_WALL::LEFT);
        EXPECT_EQ(level->RIGHT_WALL._type, TYPE_WALL::RIGHT);
    }
    // The number after the last must not load, so kShipped has to be raised whenever levels are
    // added.
    EXPECT_FALSE(engine::Resources::LoadText(LevelLoader::ResourcePath(kShipped + 1)));
}

TEST(ShippedLevels, MatchTheirScheduleAndRebuildFromIt) {
    const LevelSchedule schedule = Schedule();
    ASSERT_EQ(schedule.LastLevel(), kShipped);
    for (int n = 1; n <= kShipped; ++n) {
        auto recipe = schedule.For(n);
        ASSERT_TRUE(recipe);
        auto level = LevelLoader::Parse(Read(kLevels + "/Level_" + std::to_string(n) + ".json"));
        ASSERT_TRUE(level);
        const SolverBoard board = SolverBoard::FromLevel(*level);
        const auto shape = Likeness::ShapeOf(static_cast<int>(level->LEFT_WALL.listCages.size()), board);
        int cats = 0;
        for (const auto& cage : board.cages) {
            for (int k : cage) cats += k != SolverBoard::kEmpty ? 1 : 0;
        }
        EXPECT_EQ(shape.kinds, recipe->kinds) << n;
        EXPECT_EQ(cats, 4 * recipe->Groups()) << n;
        const int right = recipe->cages / 2;
        EXPECT_EQ(shape.left, recipe->cages - right) << n;
        EXPECT_EQ(shape.right, right) << n;
        if (recipe->emptyCages >= 0) {
            EXPECT_EQ(shape.emptyCages, recipe->emptyCages) << n;
        }
    }
    // Levels rebuilt from scratch come out byte for byte as shipped: the tutorial's, kept as
    // the editor saved it, and a small one with targets, labelled and written compact.
    for (int n : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(n));
        LevelGenerator::Result r = LevelGenerator::Generate(*schedule.For(n), n);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.kept.text, Read(kLevels + "/Level_" + std::to_string(n) + ".json"));
    }
}

TEST(ShippedTutorial, StepsAreTheShortestWinAndPressingThemWins) {
    const std::string text = Read(kAssets + "/TutorialConfig.json");
    // The last argument turns exceptions off: bad JSON, or the empty text of a missing file, comes
    // back as a discarded value that the next line reports.
    auto json = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    ASSERT_TRUE(json["data"].is_array());
    ASSERT_FALSE(json["data"].empty());

    std::vector<std::pair<int, std::vector<TutorialMaker::Step>>> rebuilt;
    for (const auto& entry : json["data"]) {
        const int n = entry["Level"].get<int>();
        SCOPED_TRACE("level " + std::to_string(n));
        auto level = LevelLoader::Parse(Read(kLevels + "/Level_" + std::to_string(n) + ".json"));
        ASSERT_TRUE(level);
        const std::size_t left = level->LEFT_WALL.listCages.size(), right = level->RIGHT_WALL.listCages.size();

        TestWorld w;
        // Each tutorial level gets its own world and board, so no state carries over from the
        // level before.
        FakeBoard board(w, BoardText(*level));
        ASSERT_FALSE(entry["Steps"].empty());
        for (const auto& step : entry["Steps"]) {
            EXPECT_FALSE(step["isCompleted"].get<bool>());
            const int wall = step["PosTut"]["TypeWall"].get<int>();
            const int cage = step["PosTut"]["CageNumber"].get<int>();
            ASSERT_TRUE(wall == 0 || wall == 1);
            ASSERT_GE(cage, 0);
            ASSERT_LT(static_cast<std::size_t>(cage), wall == 0 ? left : right) << "a cage that does not exist";
            // The board lists left cages first, so a right cage is offset by the left count: with
            // 2 left cages, wall 1 cage 0 is board index 2. The range checks above must come
            // first, as the result is used as an index.
            board.Press(wall == 0 ? static_cast<std::size_t>(cage) : left + static_cast<std::size_t>(cage));
            // Each press waits until no cage is clearing or animating, so that the next one meets
            // a settled board.
            boardtest::StepUntil(w, [&] {
                for (CageController* c : board.GetCageList()) {
                    if (c->IsClearing() || c->CheckDoingAnim()) return false;
                }
                return true;
            });
        }
        // Gives the win time to play out before the seats and the result are read.
        w.Step(4);
        for (std::size_t i = 0; i < board.list.size(); ++i) EXPECT_EQ(board.SceneSeats(i), "....");
        EXPECT_GT(board.resultOpened, 0);
        rebuilt.emplace_back(n, *TutorialMaker::Steps(*level));
    }
    // The file is what the tools make from the level files as they stand.
    EXPECT_EQ(TutorialMaker::ToJson(rebuilt), text);
}
