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
#include "editor/TutorialMaker.h"
#include "tools/LevelGenerator.h"
#include "tools/LevelSchedule.h"

using boardtest::FakeBoard;

namespace {

// Must stay above kLevels: these strings are initialised in the order of their definitions, and
// kLevels is built from this one.
const std::string kAssets = CATTERY_SOURCE_ASSETS;
const std::string kLevels = kAssets + "/NewLevels";
const std::string kSchedule = std::string(CATTERY_SOURCE_ASSETS) + "/../levels/schedule.json";
constexpr int kShipped = 200;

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

TEST(ShippedLevels, EveryLevelReadsAndIsWinnableWithoutTheExtraCage) {
    const auto reports = LevelCheck::CheckDir(kLevels);
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(kShipped));
    std::vector<int> moves;
    for (const auto& r : reports) {
        EXPECT_TRUE(r.ok) << "level " << r.level << ": " << r.error;
        EXPECT_LE(r.cages, LevelCheck::kMaxCages);
        EXPECT_LE(r.kinds, LevelCheck::kMaxKinds);
        moves.push_back(r.moves);
    }
    // A gentle start and a rising curve.
    EXPECT_EQ(reports[0].cages, 3);
    EXPECT_EQ(reports[0].kinds, 2);
    EXPECT_LE(reports[0].moves, 4);
    // Half-open range of indexes into `moves`, where index 0 is level 1.
    auto mean = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += moves[i];
        return sum / static_cast<double>(to - from);
    };
    // Compares neighbouring stages of 40 levels: with 200 levels there are four comparisons, the
    // last being 121-160 against 161-200. Only the averages must rise, so single levels may be
    // easier than the one before.
    for (std::size_t stage = 0; stage + 40 < moves.size(); stage += 40) {
        EXPECT_LT(mean(stage, stage + 40), mean(stage + 40, std::min(moves.size(), stage + 80))) << "levels " << stage + 1;
    }
    EXPECT_EQ(reports.back().cages, 11);
}

// The designed curve, in the targets of the schedule and in what the shipped files measure:
// a gentle start, groups whose difficulty rises and ends in a breather, and the hardest
// boards (random player below 10 %) only past level 60 and never two in a row.
TEST(ShippedLevels, FollowTheirDesignedDifficultyCurve) {
    const LevelSchedule schedule = Schedule();
    ASSERT_EQ(schedule.LastLevel(), kShipped);
    // Indexed by level number, so entry 0 is unused. A target of -1 means that the schedule sets
    // none.
    std::vector<int> target(kShipped + 1, -1), wins(kShipped + 1, 0);
    std::vector<bool> breather(kShipped + 1, false);
    for (const auto& range : schedule.ranges) {
        for (int n = range.from; n <= range.to; ++n) breather[static_cast<std::size_t>(n)] = range.breather;
    }
    for (int n = 1; n <= kShipped; ++n) {
        const auto i = static_cast<std::size_t>(n);
        target[i] = schedule.For(n)->target;
        auto level = LevelLoader::Parse(Read(kLevels + "/Level_" + std::to_string(n) + ".json"));
        ASSERT_TRUE(level) << n;
        // The result is read as a percentage below: a higher number is an easier level.
        wins[i] = Difficulty::Wins(SolverBoard::FromLevel(*level), Difficulty::Player::Random, {});
    }
    EXPECT_EQ(target[1], -1) << "the tutorial's level is kept as it was made";
    int near = 0, withTarget = 0;
    for (int n = 1; n <= kShipped; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const auto i = static_cast<std::size_t>(n);
        // Level 1 is exempt only from the target check, having no target; its measured wins must
        // still reach 60.
        if (n <= 20) {
            EXPECT_GE(wins[i], 60);
            if (n > 1) {
                EXPECT_GE(target[i], 60);
            }
        }
        if (wins[i] < 10) {
            EXPECT_GT(n, 60);
        }
        if (target[i] >= 0 && target[i] < 10) {
            EXPECT_GT(n, 60);
        }
        // Both the measured wins and the targets must keep hard levels apart, since a level may
        // miss its target by a few points and cross the limit of 10.
        if (n > 1 && wins[i] < 10) {
            EXPECT_GE(wins[i - 1], 10) << "two hardest in a row";
        }
        if (n > 1 && target[i] >= 0 && target[i] < 10) {
            // A previous target of -1 fails here as well, so a level aimed below 10 must follow
            // one that has a target of its own.
            EXPECT_GE(target[i - 1], 10);
        }
        if (target[i] >= 0) {
            ++withTarget;
            near += std::abs(wins[i] - target[i]) <= 5 ? 1 : 0;
            // Holds for each level with a target, including the few that the tolerance below lets
            // stray further than 5 points.
            EXPECT_GE(wins[i], LevelGenerator::Floor(target[i]));
        }
    }
    // Cross-multiplied to stay in whole numbers. With 199 targets, 189 near ones fail (18900
    // against 18905) and 190 pass.
    EXPECT_GE(near * 100, withTarget * 95) << "levels within 5 points of their target";

    // Each group (the levels after one breather up to the next) rises: its last third wins
    // clearly less than its first; the breather that follows clearly more than that end.
    auto mean = [&](int from, int to) {
        double sum = 0;
        for (int n = from; n <= to; ++n) sum += wins[static_cast<std::size_t>(n)];
        return sum / (to - from + 1);
    };
    int groups = 0;
    // A group runs from `start` to the level before the next breather, beginning at 2 because
    // level 1 stands apart. For a breather at 11 the group is 2-10 and a third is 3 levels, so 2-4
    // are compared with 8-10. Levels after the last breather form no group and are not compared
    // here.
    for (int start = 2, n = 2; n <= kShipped; ++n) {
        if (!breather[static_cast<std::size_t>(n)]) continue;
        SCOPED_TRACE("group " + std::to_string(start) + "-" + std::to_string(n - 1));
        const int third = std::max(1, (n - start) / 3);
        // Two breathers in a row also fail here, as they leave a group of length 0.
        ASSERT_GE(n - start, 6) << "a rise takes a few levels";
        EXPECT_GE(mean(start, start + third - 1), mean(n - third, n - 1) + 20);
        EXPECT_GE(wins[static_cast<std::size_t>(n)], mean(n - third, n - 1) + 20) << "the breather";
        ++groups;
        start = n + 1;
    }
    // Guards against a schedule with few or no breathers, for which the loop would check next to
    // nothing.
    EXPECT_GE(groups, 8);
}

TEST(ShippedLevels, TheGameFindsEachLevelUnderItsResourcePath) {
    TestWorld w;
    for (int n = 1; n <= kShipped; ++n) {
        auto text = engine::Resources::LoadText(LevelLoader::ResourcePath(n));
        ASSERT_TRUE(text) << n;
        auto level = LevelLoader::Parse(text->text);
        ASSERT_TRUE(level) << n;
        // Written by the editor: four seats per cage, each column numbered from 0.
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
        std::set<int> kinds;
        for (const auto& cage : board.cages) kinds.insert(cage.begin(), cage.end());
        // Empty seats appear in the board as a value of their own and would count as one kind too
        // many.
        kinds.erase(SolverBoard::kEmpty);
        EXPECT_EQ(kinds.size(), static_cast<std::size_t>(recipe->kinds)) << n;
        // The odd cage goes left: 11 cages split into 6 left and 5 right.
        const int right = recipe->cages / 2;
        EXPECT_EQ(level->LEFT_WALL.listCages.size(), static_cast<std::size_t>(recipe->cages - right)) << n;
        EXPECT_EQ(level->RIGHT_WALL.listCages.size(), static_cast<std::size_t>(right)) << n;
    }
    // A few levels rebuilt from scratch come out byte for byte as shipped.
    for (int n : {1, 2, 23}) {
        SCOPED_TRACE("level " + std::to_string(n));
        // Generation gets nothing but the recipe and the level number. A change that alters its
        // output for either breaks this comparison until the shipped files are made again.
        LevelGenerator::Result r = LevelGenerator::Generate(*schedule.For(n), n);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.text, Read(kLevels + "/Level_" + std::to_string(n) + ".json"));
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
