/*
 * Produces a level by driving the editor scene on a private engine, then judging what it saved.
 * Generate walks consecutive seeds; Draw turns a seed into a candidate by way of Scramble, an
 * optional relabelling and a parse of the final text, and Rejection then applies the solver and
 * the openings test. Without a target the first candidate that passes is returned, while with one
 * the candidates are collected in pools, ranked by their distance from the targets and measured
 * again under more seeds. Scramble works on process-wide singletons and a shared random generator,
 * so it resets them before a run and clears the singletons again after it.
 */
#include "levelgen/LevelGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "board/LevelLoader.h"
#include "editor/LevelCheck.h"
#include "editor/Likeness.h"
#include "common/SingletonStatics.h"
#include "common/Utils.h"
#include "content/EditorBoot.h"
#include "editor/pfb_MapMaker.h"
#include "platform/Platform.h"
#include "progress/DataController.h"

namespace {

// A private persistent folder for one attempt, removed with it.
class ScratchFolder {
public:
    // mkdtemp rewrites the X's of the template in place and makes the directory. If it fails,
    // path_ stays empty, which is how Scramble learns of the failure.
    ScratchFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cattery-levels-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) path_ = made;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor; the
    // empty path of a failed construction is skipped.
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

std::optional<std::string> LevelGenerator::Scramble(const Recipe& recipe, int level, std::uint64_t seed, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Declared outside the engine's block, so the directory outlives the engine that writes into
    // it and is removed on each way out of the function.
    ScratchFolder folder;
    if (folder.path().empty()) return fail("no scratch folder could be made");

    SingletonStatics::ResetAll();  // a fresh run of the app
    Utils::ResetRng();
    // Lives outside the block so that the file's text survives the engine, which is destroyed at
    // the closing brace, before the singletons are reset for the last time.
    std::optional<std::string> text;
    {
        engine::EngineConfig cfg;
        cfg.persistentDir = folder.path();
        cfg.seed = seed;
        cfg.durableWrites = false;
        engine::Engine e(cfg);
        EditorOptions o;
        o.NumberCage = recipe.cages;
        o.NumberCat = recipe.Groups();
        o.NumberStep = recipe.steps;
        o.Level = level;
        pfb_MapMaker* editor = BootEditor(o);
        if (!editor || editor->CageList.empty()) {
            SingletonStatics::ResetAll();
            return fail("the editor built no board for " + std::to_string(recipe.cages) + " cages and " +
                        std::to_string(recipe.Groups()) + " kinds");
        }
        e.Frame(kFrame);
        editor->AutoSort();
        // The run ends 0.15 s after its last move, by which time that move's slide is over.
        const double limit = (std::abs(static_cast<double>(recipe.steps)) + 3) * pfb_MapMaker::kAutoSortPace + 1;
        while (editor->IsAutoSorting() && e.clock().realtime < limit) e.Frame(kFrame);
        // Still running here means the virtual clock reached the limit first: for 100 steps that
        // is (100 + 3) * 0.15 + 1 = 16.45 s. The limit keeps a run that never ends from looping
        // forever.
        if (editor->IsAutoSorting()) {
            SingletonStatics::ResetAll();
            return fail("the scramble did not end");
        }
        e.Frame(kFrame);
        // The end of the scramble empties NumberCage - NumberCat reserve cages: asking for
        // fewer leaves the other empty seats spread over the cages, where the walk put them.
        if (recipe.emptyCages >= 0) editor->NumberCat = recipe.cages - recipe.emptyCages;
        // NumberCat has to be settled before this call and the save has to follow it. With 8 cages
        // and emptyCages 1, NumberCat is 7 here, so 8 - 7 = 1 cage is emptied.
        editor->EndSort();
        if (editor->SaveData()) text = engine::Files::ReadAllText(DataController::GetFilePath(editor->SaveFileName()));
    }
    SingletonStatics::ResetAll();
    if (!text) return fail("the editor's level file could not be written or read");
    return text;
}

// Works on a copy, walking the left wall before the right and each cage's seats in order, so the
// numbering depends only on where a kind first appears. Empty seats stay NULL_ and take no number.
LevelConfig::Data LevelGenerator::Labelled(const Recipe& recipe, const LevelConfig::Data& saved) {
    LevelConfig::Data d = saved;
    std::map<TYPE_CAT, int> group;  // the editor's kind -> its group, counted from 1
    const int kinds = std::max(recipe.kinds, 1);
    for (Wall* w : {&d.LEFT_WALL, &d.RIGHT_WALL}) {
        for (Cage& c : w->listCages) {
            for (Cat& cat : c.listCats) {
                if (cat._type == TYPE_CAT::NULL_) continue;
                // emplace leaves a known kind's entry alone and returns it. The size is read
                // before the insertion, so the first kind gets 1, the second 2.
                auto it = group.emplace(cat._type, static_cast<int>(group.size()) + 1).first;
                // With 3 kinds, group 4 becomes (4 - 1) % 3 + 1 = 1 and shares its label with
                // group 1. Raising kinds to at least 1 above keeps the modulo from dividing by
                // zero.
                cat._type = ToTypeCat((it->second - 1) % kinds + 1);
            }
        }
    }
    return d;
}

// Returns at the first test that fails, so `solve` is filled only once the starting board has
// passed, and `openings` only once the solver's result has, since Measure needs that result.
std::string LevelGenerator::Rejection(const Recipe& recipe, const LevelConfig::Data& data, SolveResult& solve,
                                      Openings::Figures& openings) {
    const SolverBoard board = SolverBoard::FromLevel(data);
    for (const auto& c : board.cages) {
        if (Solver::IsFullOfOneKind(c)) return "a cage starts full of one kind";
    }
    if (recipe.emptyCages >= 0) {
        const auto shape = Likeness::ShapeOf(static_cast<int>(data.LEFT_WALL.listCages.size()), board);
        if (shape.emptyCages != recipe.emptyCages) {
            return "starts with " + std::to_string(shape.emptyCages) + " empty cages, not " +
                   std::to_string(recipe.emptyCages);
        }
    }
    solve = Openings::BestLine(board, kMaxSolverStates);
    // Tested before solvable, because a search that hit its state limit has not shown that the
    // level cannot be won.
    if (solve.exhausted) return "the solver gave up";
    if (!solve.solvable) return "not winnable without the extra cage";
    if (solve.moves < recipe.minMoves) return "won in fewer than " + std::to_string(recipe.minMoves) + " moves";
    if (recipe.maxMoves >= 0 && solve.moves > recipe.maxMoves) {
        return "needs more than " + std::to_string(recipe.maxMoves) + " moves";
    }
    openings = Openings::Measure(board, solve);
    if (!openings.complete) return "its openings could not be measured";
    // Cross-multiplied to stay in whole numbers. If kMinSafeThirds is 1, 2 safe moves of 7 give 6
    // < 7 and are refused, while 3 of 9 give 9 < 9 and pass.
    if (openings.safeFirstMoves * 3 < openings.firstMoves * LevelCheck::kMinSafeThirds) {
        return "fewer than a third of its first moves leave a win";
    }
    if (openings.forcedRun > LevelCheck::kMaxForcedRun) return "its best line needs one exact move too often in a row";
    return {};
}

// A negative target means none was set and holds for any figure. The band includes its ends: a
// target of 60 with band 10 accepts 50 and 70 but not 70.5.
bool LevelGenerator::Held(int target, double percent, int band) {
    return target < 0 || std::abs(percent - target) <= band;
}

namespace {

using Player = Difficulty::Player;

// A scramble of `seed` read back (and labelled, for a level with a target), or nothing with
// `error` set when the editor fails (then every seed fails alike) or what it saved does not
// read back.
std::optional<LevelGenerator::Kept> Draw(const LevelGenerator::Recipe& recipe, int level, std::uint64_t seed,
                                         std::string& error) {
    auto text = LevelGenerator::Scramble(recipe, level, seed, &error);
    if (!text) return std::nullopt;
    auto saved = LevelLoader::ReadRecords(*text, &error);
    LevelGenerator::Kept k;
    k.seed = seed;
    if (saved && recipe.target < 0) {
        k.text = std::move(*text);  // a level without a target ships as the editor saved it
    } else if (saved) {
        k.text = LevelLoader::ToJson(LevelGenerator::Labelled(recipe, *saved), /*indented=*/false) + "\n";
    }
    // The level is parsed from the very text that will be kept, so the checks judge what a reader
    // of the file gets. If the records could not be read, the empty result passes through and
    // `error` keeps the reason.
    auto data = saved ? LevelLoader::Parse(k.text, &error) : saved;
    if (!data) {
        error = "the saved level does not read back: " + error;
        return std::nullopt;
    }
    k.data = std::move(*data);
    return k;
}

// Averages first and compares afterwards, so 50 and 70 against a target of 60 miss by 0; the
// spread between seeds is left to HoldsEverySeed. The random player counts half: averages 4 and 10
// points off give 4 + 5 = 9.
double Miss(const LevelGenerator::Recipe& recipe, const std::vector<Difficulty::Figures>& perSeed) {
    double careful = 0, random = 0;
    for (const auto& f : perSeed) {
        careful += f.CarefulPercent();
        random += f.RandomPercent();
    }
    const auto n = static_cast<double>(std::max<std::size_t>(perSeed.size(), 1));
    double miss = std::abs(careful / n - recipe.target);
    if (recipe.randomTarget >= 0) miss += 0.5 * std::abs(random / n - recipe.randomTarget);
    return miss;
}

bool HoldsEverySeed(const LevelGenerator::Recipe& recipe, const std::vector<Difficulty::Figures>& perSeed) {
    for (const auto& f : perSeed) {
        if (!LevelGenerator::Held(recipe.target, f.CarefulPercent(), LevelGenerator::kCarefulBand) ||
            !LevelGenerator::Held(recipe.randomTarget, f.RandomPercent(), LevelGenerator::kRandomBand)) {
            return false;
        }
    }
    return true;
}

}  // namespace

LevelGenerator::Result LevelGenerator::Generate(const Recipe& recipe, int level, int maxAttempts, int alternatives) {
    Result r;
    if (recipe.target < 0) {
        for (int a = 0; a < maxAttempts; ++a) {
            ++r.attempts;
            auto k = Draw(recipe, level, recipe.seed + static_cast<std::uint64_t>(a), r.error);
            // A failed draw ends the search instead of trying the next seed, and r.error already
            // holds the reason.
            if (!k) return r;
            r.error = Rejection(recipe, k->data, k->solve, k->openings);
            if (!r.error.empty()) continue;
            k->perSeed = {Difficulty::Measure(SolverBoard::FromLevel(k->data))};
            r.kept = std::move(*k);
            r.ok = true;
            return r;
        }
        r.error = "no level kept in " + std::to_string(maxAttempts) + " scrambles (last: " + r.error + ")";
        return r;
    }
    // Candidates are drawn in pools: of a pool's candidates near the targets under the first
    // seed, the nearest few are measured under every seed, and those that hold are kept.
    constexpr std::size_t kMeasuredPerPool = 8;
    const int pool = std::clamp(recipe.candidates, 1, maxAttempts);
    const Difficulty::Options first{.seed = kSeeds[0]};
    std::vector<Kept> near;
    for (int a = 0; a < maxAttempts; ++a) {
        ++r.attempts;
        std::string error;
        auto k = Draw(recipe, level, recipe.seed + static_cast<std::uint64_t>(a), error);
        if (!k) {
            r.error = error;
            return r;
        }
        const SolverBoard board = SolverBoard::FromLevel(k->data);
        const int careful = Difficulty::Wins(board, Player::Careful, first);
        const int random = recipe.randomTarget >= 0 ? Difficulty::Wins(board, Player::Random, first) : -1;
        // The random player's screen is wider by the difference of the final bands: 16 + 15 - 10 =
        // 21 points against 16. Without a random target, the -1 wins pass because Held accepts a
        // negative target. Candidates that fail here never reach the solver.
        if (!Held(recipe.target, careful * 100.0 / first.playouts, kScreenBand) ||
            !Held(recipe.randomTarget, random * 100.0 / first.playouts, kScreenBand + kRandomBand - kCarefulBand)) {
            r.error = "far from its targets";
        } else if (std::string why = Rejection(recipe, k->data, k->solve, k->openings); !why.empty()) {
            r.error = why;
        } else {
            Difficulty::Figures f;
            f.playouts = first.playouts;
            f.carefulWins = careful;
            f.randomWins = random;
            k->miss = Miss(recipe, {f});
            near.push_back(std::move(*k));
        }
        // Goes on drawing until the pool is full or the attempts run out. With a pool of 30 and
        // 100 attempts, pools close after 30, 60 and 90, and the last 10 form a short one.
        if ((a + 1) % pool != 0 && a + 1 < maxAttempts) continue;
        // The stable sort leaves equal misses in seed order, so the same recipe picks the same
        // candidates again.
        std::stable_sort(near.begin(), near.end(), [](const Kept& x, const Kept& y) { return x.miss < y.miss; });
        std::vector<Kept> held;
        for (std::size_t i = 0; i < near.size() && i < kMeasuredPerPool; ++i) {
            Kept& c = near[i];
            const SolverBoard b = SolverBoard::FromLevel(c.data);
            c.perSeed.clear();
            for (std::uint64_t seed : kSeeds) c.perSeed.push_back(Difficulty::Measure(b, {.seed = seed}));
            if (!HoldsEverySeed(recipe, c.perSeed)) continue;
            // Replaces the first-seed miss used for the screening order with the average over
            // kSeeds. The bonus can push it below zero (2 - 3 = -1), which is harmless as it only
            // serves for sorting.
            c.miss = Miss(recipe, c.perSeed);
            // A best line that drops a run only partly is worth a little: such levels are rare.
            if (c.openings.partialDrop) c.miss -= kPartialDropBonus;
            held.push_back(std::move(c));
        }
        // Drops the unmeasured candidates too, so the next pool starts empty and competes only
        // with itself.
        near.clear();
        if (held.empty()) {
            r.error = "none near its targets held them under every seed";
            continue;
        }
        std::stable_sort(held.begin(), held.end(), [](const Kept& x, const Kept& y) { return x.miss < y.miss; });
        r.ok = true;
        r.kept = std::move(held.front());
        // Starts at 1 because the front was moved into r.kept. Alternatives come from this pool
        // alone, so there may be fewer than asked for.
        for (std::size_t i = 1; i < held.size() && static_cast<int>(r.alternatives.size()) < alternatives; ++i) {
            r.alternatives.push_back(std::move(held[i]));
        }
        r.error.clear();
        return r;
    }
    r.error = "no level kept in " + std::to_string(maxAttempts) + " scrambles (last: " + r.error + ")";
    return r;
}
