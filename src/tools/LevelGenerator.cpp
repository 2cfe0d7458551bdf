/*
 * Draws scrambles from consecutive seeds and returns the first one that passes the solver's
 * checks. Generate runs the loop: Draw gets a level's text from Scramble and parses it, Floor and
 * the random player's wins sift and order the candidates when there is a target, and Rejection
 * judges them in that order. A rejected level only moves the search on, while a failed draw ends
 * it. Scramble resets the app's singletons and random generator, which are shared by the whole
 * process, so calls must not overlap.
 */
#include "tools/LevelGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "board/LevelLoader.h"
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
    ScratchFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cattery-levels-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in place, hence the writable string.
        // On failure path_ stays empty, which Scramble tests.
        if (char* made = ::mkdtemp(tmpl.data())) path_ = made;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code form reports a failed removal without throwing, as a destructor must not
        // throw.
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
    ScratchFolder folder;
    if (folder.path().empty()) return fail("no scratch folder could be made");

    SingletonStatics::ResetAll();  // a fresh run of the app
    // Without this, random numbers used by an earlier attempt could change what this seed
    // produces.
    Utils::ResetRng();
    std::optional<std::string> text;
    {
        // The engine lives only inside this block. The scratch folder was made before it and so
        // outlasts it, as does the text read from that folder.
        engine::EngineConfig cfg;
        cfg.persistentDir = folder.path();
        cfg.seed = seed;
        // The folder is deleted at the end of the attempt, so its files need not survive a crash.
        cfg.durableWrites = false;
        engine::Engine e(cfg);
        EditorOptions o;
        o.NumberCage = recipe.cages;
        o.NumberCat = recipe.kinds;
        o.NumberStep = recipe.steps;
        o.Level = level;
        pfb_MapMaker* editor = BootEditor(o);
        if (!editor || editor->CageList.empty()) {
            SingletonStatics::ResetAll();
            return fail("the editor built no board for " + std::to_string(recipe.cages) + " cages and " +
                        std::to_string(recipe.kinds) + " kinds");
        }
        e.Frame(kFrame);
        editor->AutoSort();
        // The run ends 0.15 s after its last move, by which time that move's slide is over.
        const double limit = (std::abs(static_cast<double>(recipe.steps)) + 3) * pfb_MapMaker::kAutoSortPace + 1;
        while (editor->IsAutoSorting() && e.clock().realtime < limit) e.Frame(kFrame);
        // Still sorting at the cap counts as a failure, so a half-finished scramble is not saved.
        if (editor->IsAutoSorting()) {
            SingletonStatics::ResetAll();
            return fail("the scramble did not end");
        }
        e.Frame(kFrame);
        editor->EndSort();
        // The text stays empty when either the save or the read fails; both are reported by the
        // one message below.
        if (editor->SaveData()) text = engine::Files::ReadAllText(DataController::GetFilePath(editor->SaveFileName()));
    }
    SingletonStatics::ResetAll();
    if (!text) return fail("the editor's level file could not be written or read");
    return text;
}

std::string LevelGenerator::Rejection(const Recipe& recipe, const LevelConfig::Data& data, SolveResult& solve) {
    const SolverBoard board = SolverBoard::FromLevel(data);
    // Checked before the search because it is far cheaper; a level rejected here leaves `solve`
    // untouched.
    for (const auto& c : board.cages) {
        if (Solver::IsFullOfOneKind(c)) return "a cage starts full of one kind";
    }
    solve = Solver::Solve(board);
    // Tested before `solvable`, since a search that gave up has proved nothing either way.
    if (solve.exhausted) return "the solver gave up";
    if (!solve.solvable) return "not winnable without the extra cage";
    // Both bounds are inclusive: with 10 and 20, wins of 10 and 20 moves pass, while 9 and 21 are
    // rejected.
    if (solve.moves < recipe.minMoves) return "won in fewer than " + std::to_string(recipe.minMoves) + " moves";
    if (recipe.maxMoves >= 0 && solve.moves > recipe.maxMoves) {
        return "needs more than " + std::to_string(recipe.maxMoves) + " moves";
    }
    return {};
}

int LevelGenerator::Floor(int target) {
    // The higher floor must be tried first: a target of 75 gives 60, 35 gives 10, and 5 or -1
    // gives 0.
    for (int floor : {60, 10}) {
        if (target >= floor) return floor;
    }
    return 0;
}

namespace {

int RandomPercent(const LevelConfig::Data& data) {
    const Difficulty::Options o;
    // Whole-number division rounds down: 119 wins in 200 playouts give 59, which misses a floor of
    // 60.
    return Difficulty::Wins(SolverBoard::FromLevel(data), Difficulty::Player::Random, o) * 100 / o.playouts;
}

struct Candidate {
    std::uint64_t seed = 0;
    std::string text;
    LevelConfig::Data data;
    int randomWins = 0;  // in percent of the playouts
};

// A scramble of `seed` read back, or nothing with `error` set when the editor fails (then
// every seed fails alike) or what it saved does not read back.
std::optional<Candidate> Draw(const LevelGenerator::Recipe& recipe, int level, std::uint64_t seed, std::string& error) {
    auto text = LevelGenerator::Scramble(recipe, level, seed, &error);
    if (!text) return std::nullopt;
    auto data = LevelLoader::Parse(*text, &error);
    if (!data) {
        error = "the saved level does not read back: " + error;
        return std::nullopt;
    }
    return Candidate{seed, std::move(*text), std::move(*data), 0};
}

}  // namespace

LevelGenerator::Result LevelGenerator::Generate(const Recipe& recipe, int level, int maxAttempts) {
    Result r;
    auto keep = [&](Candidate& c, SolveResult& solve) {
        r.ok = true;
        r.seed = c.seed;
        r.text = std::move(c.text);
        r.data = std::move(c.data);
        r.solve = std::move(solve);
        // Measured from r.data, because the candidate's own data has just been moved away.
        r.difficulty = Difficulty::Measure(SolverBoard::FromLevel(r.data));
        r.error.clear();
        return r;
    };
    // With a target, the first `pool` candidates are drawn before any is tried, nearest the
    // target first; later ones (when none of those passed) are tried as they come.
    const int pool = recipe.target >= 0 ? std::clamp(recipe.candidates, 1, maxAttempts) : 1;
    std::vector<Candidate> candidates;
    for (int a = 0; a < maxAttempts; ++a) {
        ++r.attempts;
        std::string error;
        auto c = Draw(recipe, level, recipe.seed + static_cast<std::uint64_t>(a), error);
        if (!c) {
            r.error = error;
            return r;
        }
        if (recipe.target >= 0) c->randomWins = RandomPercent(c->data);
        // Without a target randomWins stays 0 and the floor is 0, so the candidate passes.
        if (c->randomWins >= Floor(recipe.target)) {
            candidates.push_back(std::move(*c));
        } else {
            r.error = "below the target's band";
        }
        // With a pool of 8, attempts 0 to 6 only collect and attempt 7 judges them all; from
        // attempt 8 on, each is judged as it is drawn.
        if (a + 1 < pool) continue;
        // For a target of 50, wins of 55 go before wins of 40. At equal distance, such as 45 and
        // 55, the stable sort keeps the earlier seed first.
        std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& x, const Candidate& y) {
            return std::abs(x.randomWins - recipe.target) < std::abs(y.randomWins - recipe.target);
        });
        for (Candidate& k : candidates) {
            SolveResult solve;
            std::string why = Rejection(recipe, k.data, solve);
            if (why.empty()) return keep(k, solve);
            r.error = why;
        }
        // These have all been rejected; keeping them would have them solved again at each later
        // attempt.
        candidates.clear();
    }
    r.error = "no level kept in " + std::to_string(maxAttempts) + " scrambles (last: " + r.error + ")";
    return r;
}
