// The level tools, on the level editor's own code, headless at full speed.
//
//   cattery-levels generate [--schedule FILE] [--out DIR] [--from N] [--to N] [--tutorial FILE] [--jobs N]
//                           [--cache DIR] [--unmet FILE]
//       builds levels with the editor (solved board, automatic scramble, end of scramble,
//       save) on a virtual clock, for the schedule's levels (default levels/schedule.json,
//       into assets/NewLevels), each in a child process of its own, N at a time; keeps only
//       levels the solver proves winnable without the extra cage that start with no cage full
//       of one kind and open fairly, re-scrambling with the next seed otherwise; a level with
//       targets keeps the scramble that holds them under every seed and is no copy of another
//       level (levelgen/LevelGenerator.h). Prints each level's targets and what it got. With a
//       cache, each level's result is kept there and made again only when its recipe changes;
//       a level that fails is reported and the others are still written; --unmet adds the
//       shape and target of each such level to FILE (levels/plan.py leaves them out).
//       --tutorial also writes the tutorials of the schedule's tutorial levels.
//   cattery-levels verify DIR [--seeds A-B|A,B,...] [--schedule FILE] [--jobs N]
//       checks every Level_<n>.json of DIR (editor/LevelCheck.h); prints each level's shape,
//       shortest win, states explored, the panel of player models' wins (editor/Difficulty.h,
//       the mean over the seeds, default 1), its safe first moves, narrowest place and longest
//       forced run (editor/Openings.h), the curve by bands of levels and, for several seeds,
//       the spread. With a schedule every level must also hold its targets. Exit 1 on any
//       failure.
//   cattery-levels solve FILE [--extra-cage] [--json] [--seed N | --seeds A-B]
//       the shortest win of one level file, its player models' wins and its openings; --json
//       prints one line {"solvable": true|false, "moves": N|null, "states": N, "solution":
//       [[from, to], ...], "playouts": 100, "seed": N, "randomWins": N, "greedyWins": N,
//       "carefulWins": N, ["seeds": [...], "spread": {"random": {"min", "mean", "max"}, ...},]
//       "firstMoves": N, "safeFirstMoves": N, "narrowest": N, "forcedRun": N, "quickDeaths": N,
//       "smallestDeadRegion": N, "partialDrop": bool} with cages numbered in board order from 0
//       (left column, right column, extra cage).
//   cattery-levels curve DIR [--schedule FILE] [--out FILE] [--png FILE] [--shapes FILE] [--shapes-png FILE]
//                            [--seeds A-B] [--jobs N]
//       the pictures of the curve (each level's targets from the schedule against what the
//       panel won, default docs/difficulty-curve.svg) and of the shapes' order of arrival
//       (default docs/level-shapes.svg), as SVG, with the PNG options also drawn as PNG.
//   cattery-levels tutorial DIR --levels 1,2 [--out FILE]
//       the tutorial configuration for those levels of DIR: the presses of their shortest
//       wins (default output: standard output).
//   cattery-levels survey CAGES KINDS GROUPS EMPTY [--count N] [--seed N] [--jobs N]
//       what one shape of board gives: N scrambles of it with their figures, one JSON line
//       (levels/survey, levels/plan.py).
//   cattery-levels --help | --version
//
// The defaults (Defaults below): a tool installed in <prefix>/games reads the schedule
// installed beside the game's assets and writes into the current folder; a tool of a build
// folder works on the checkout it is run in (levels/schedule.json, assets/NewLevels,
// docs/difficulty-curve.svg, docs/level-shapes.svg).

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/LevelLoader.h"
#include "editor/CurvePicture.h"
#include "editor/Difficulty.h"
#include "editor/LevelCheck.h"
#include "editor/Openings.h"
#include "editor/Solver.h"
#include "editor/TutorialMaker.h"
#include "platform/ForkPool.h"
#include "platform/Platform.h"
#include "render/PngCodec.h"
#include "render/SvgRasterizer.h"
#include "levelgen/LevelGenerator.h"
#include "editor/Likeness.h"
#include "levelgen/LevelSchedule.h"

namespace {

using Args = std::vector<std::string>;

// Where the defaults point: the installed data, or the checkout of a build folder's tool.
struct Defaults {
    std::string schedule = "levels/schedule.json";
    std::string levelsOut = "assets/NewLevels";
    std::string curveOut = "docs/difficulty-curve.svg";
    std::string shapesOut = "docs/level-shapes.svg";
};

Defaults FindDefaults() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path installed = exe.parent_path().parent_path() / "share/games/cattery/schedule.json";
    if (!fs::is_regular_file(installed, ec)) return {};
    return {.schedule = installed.string(),
            .levelsOut = "NewLevels",
            .curveOut = "difficulty-curve.svg",
            .shapesOut = "level-shapes.svg"};
}

void PrintUsage(std::FILE* to) {
    const Defaults d = FindDefaults();
    std::fprintf(to,
                 "usage: cattery-levels generate [--schedule FILE] [--out DIR] [--from N] [--to N] [--tutorial FILE] [--jobs N]\n"
                 "                               [--cache DIR] [--unmet FILE]\n"
                 "       cattery-levels verify DIR [--seeds A-B|A,B,...] [--schedule FILE] [--jobs N]\n"
                 "       cattery-levels solve FILE [--extra-cage] [--json] [--seed N | --seeds A-B]\n"
                 "       cattery-levels curve DIR [--schedule FILE] [--out FILE] [--png FILE] [--shapes FILE]\n"
                 "                                [--shapes-png FILE] [--seeds A-B] [--jobs N]\n"
                 "       cattery-levels tutorial DIR --levels N[,N...] [--out FILE]\n"
                 "       cattery-levels survey CAGES KINDS GROUPS EMPTY [--count N] [--seed N] [--jobs N]\n"
                 "       cattery-levels --help | --version\n"
                 "defaults: --schedule %s, generate --out %s, curve --out %s --shapes %s\n",
                 d.schedule.c_str(), d.levelsOut.c_str(), d.curveOut.c_str(), d.shapesOut.c_str());
}

int Usage() {
    PrintUsage(stderr);
    return 2;
}

bool ParseInt(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Takes "--name VALUE" out of args; false when the value is missing.
bool TakeValue(Args& args, std::string_view name, std::string& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "cattery-levels: %s needs a value\n", args[i].c_str());
            return false;
        }
        out = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

// Takes "--seed N" out of args (default: the player models' own seed); false when malformed.
bool TakeSeed(Args& args, std::uint64_t& seed) {
    std::string text;
    if (!TakeValue(args, "--seed", text)) return false;
    seed = Difficulty::kSeed;
    if (text.empty()) return true;
    auto r = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return true;
    std::fprintf(stderr, "cattery-levels: --seed wants a whole number >= 0\n");
    return false;
}

bool TakeFlag(Args& args, std::string_view name) {
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

bool NoneLeft(const Args& args) {
    for (const auto& a : args) std::fprintf(stderr, "cattery-levels: unexpected argument '%s'\n", a.c_str());
    return args.empty();
}

// Level files and schedules are a few kilobytes: a device, a FIFO or anything this large is
// not one, and is refused before it is read.
constexpr std::size_t kMaxInputBytes = 4u << 20;

std::optional<std::string> ReadText(const std::string& path) {
    engine::Files::ReadResult r = engine::Files::Read(path, kMaxInputBytes);
    if (!r.ok()) {
        std::fprintf(stderr, "cattery-levels: cannot read %s: %s\n", path.c_str(), r.problem.c_str());
        return std::nullopt;
    }
    return std::move(r.text);
}

std::optional<LevelConfig::Data> ReadLevel(const std::string& path) {
    auto text = ReadText(path);
    if (!text) return std::nullopt;
    std::string why;
    auto data = LevelLoader::Parse(*text, &why);
    if (data) why = LevelLoader::Unwinnable(*data);
    if (!data || !why.empty()) {
        std::fprintf(stderr, "cattery-levels: %s is not a level: %s\n", path.c_str(), why.c_str());
        return std::nullopt;
    }
    return data;
}

std::optional<LevelSchedule> ReadSchedule(const std::string& path) {
    auto text = ReadText(path);
    if (!text) return std::nullopt;
    std::string why;
    auto schedule = LevelSchedule::Parse(*text, &why);
    if (!schedule) std::fprintf(stderr, "cattery-levels: %s: %s\n", path.c_str(), why.c_str());
    return schedule;
}

// An output the user named: a regular file is replaced whole, a device or a pipe (/dev/null,
// /dev/stdout) is written through, a folder is refused.
bool WriteOutput(const std::string& path, std::string_view text) {
    std::string problem;
    if (engine::Files::WriteOutput(path, text, &problem)) return true;
    std::fprintf(stderr, "cattery-levels: cannot write: %s\n", problem.c_str());
    return false;
}

std::string LevelFile(const std::string& dir, int n) { return dir + "/Level_" + std::to_string(n) + ".json"; }

bool WriteTutorial(const std::string& dir, const std::vector<int>& levels, const std::string& out) {
    std::vector<std::pair<int, std::vector<TutorialMaker::Step>>> tutorials;
    for (int n : levels) {
        auto data = ReadLevel(LevelFile(dir, n));
        if (!data) return false;
        auto steps = TutorialMaker::Steps(*data);
        if (!steps) {
            std::fprintf(stderr, "cattery-levels: level %d cannot be won, so it has no tutorial\n", n);
            return false;
        }
        tutorials.emplace_back(n, std::move(*steps));
    }
    const std::string text = TutorialMaker::ToJson(tutorials);
    if (out.empty()) {
        std::fputs(text.c_str(), stdout);
        return true;
    }
    if (!WriteOutput(out, text)) return false;
    std::printf("tutorial of %zu level(s) written to %s\n", tutorials.size(), out.c_str());
    return true;
}

// Takes "--seeds 1-5" or "--seeds 1,3,7" out of args (default: the player models' own seed).
bool TakeSeeds(Args& args, std::vector<std::uint64_t>& seeds) {
    std::string text;
    if (!TakeValue(args, "--seeds", text)) return false;
    seeds = {Difficulty::kSeed};
    if (text.empty()) return true;
    seeds.clear();
    auto number = [](std::string_view s, std::uint64_t& out) {
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
    };
    std::uint64_t lo = 0, hi = 0;
    if (const auto dash = text.find('-'); dash != std::string::npos) {
        if (number(std::string_view(text).substr(0, dash), lo) && number(std::string_view(text).substr(dash + 1), hi) &&
            lo <= hi && hi - lo < 100) {
            for (std::uint64_t s = lo; s <= hi; ++s) seeds.push_back(s);
            return true;
        }
    } else {
        bool ok = true;
        for (std::size_t start = 0; start <= text.size() && ok;) {
            std::size_t comma = text.find(',', start);
            if (comma == std::string::npos) comma = text.size();
            std::uint64_t v = 0;
            ok = number(std::string_view(text).substr(start, comma - start), v);
            if (ok) seeds.push_back(v);
            start = comma + 1;
        }
        if (ok && !seeds.empty()) return true;
    }
    std::fprintf(stderr, "cattery-levels: --seeds wants seeds like 1-5 or 1,2,7\n");
    return false;
}

// Takes "--jobs N" out of args (default: the machine's cores, at most 6).
bool TakeJobs(Args& args, int& jobs) {
    std::string text;
    if (!TakeValue(args, "--jobs", text)) return false;
    jobs = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 6);
    if (text.empty()) return true;
    if (ParseInt(text, jobs) && jobs >= 1 && jobs <= 64) return true;
    std::fprintf(stderr, "cattery-levels: --jobs wants a number from 1 to 64\n");
    return false;
}

std::string SeedsText(const std::vector<std::uint64_t>& seeds) {
    if (seeds.size() == 1) return "seed " + std::to_string(seeds[0]);
    bool consecutive = true;
    for (std::size_t i = 1; i < seeds.size(); ++i) consecutive = consecutive && seeds[i] == seeds[i - 1] + 1;
    if (consecutive) return "seeds " + std::to_string(seeds.front()) + "-" + std::to_string(seeds.back());
    std::string t = "seeds ";
    for (std::size_t i = 0; i < seeds.size(); ++i) t += (i ? "," : "") + std::to_string(seeds[i]);
    return t;
}

// A generated level as a child process sends it back: the kept level and its alternatives.
nlohmann::json KeptToJson(const LevelGenerator::Kept& k) {
    nlohmann::json j;
    j["seed"] = k.seed;
    j["text"] = k.text;
    j["moves"] = k.solve.moves;
    j["states"] = k.solve.states;
    auto& figures = j["perSeed"] = nlohmann::json::array();
    for (const auto& f : k.perSeed) figures.push_back({f.playouts, f.randomWins, f.greedyWins, f.carefulWins});
    j["safe"] = k.openings.safeFirstMoves;
    j["first"] = k.openings.firstMoves;
    j["forced"] = k.openings.forcedRun;
    j["partial"] = k.openings.partialDrop;
    return j;
}

struct Offer {
    std::uint64_t seed = 0;
    std::string text;
    SolverBoard board;
    nlohmann::json figures;
};

std::string GeneratedToJson(const LevelGenerator::Result& r) {
    nlohmann::json j;
    j["ok"] = r.ok;
    j["error"] = r.error;
    j["attempts"] = r.attempts;
    auto& offers = j["offers"] = nlohmann::json::array();
    if (r.ok) offers.push_back(KeptToJson(r.kept));
    for (const auto& k : r.alternatives) offers.push_back(KeptToJson(k));
    return j.dump();
}

// The board of a level file, or nothing.
std::optional<SolverBoard> BoardOf(const std::string& text) {
    auto data = LevelLoader::Parse(text);
    if (!data) return std::nullopt;
    return SolverBoard::FromLevel(*data);
}

// The recipe of a level as its made answer is kept under: a changed recipe is made again.
std::string RecipeKey(const LevelGenerator::Recipe& r) {
    nlohmann::json j = {r.cages,    r.kinds,    r.groups, r.steps,  r.emptyCages, r.seed,
                        r.minMoves, r.maxMoves, r.target, r.randomTarget, r.candidates, LevelGenerator::kVersion};
    return j.dump();
}

int Generate(Args args) {
    const Defaults defaults = FindDefaults();
    std::string schedulePath = defaults.schedule, out = defaults.levelsOut, from, to, tutorial, cache, unmet;
    int jobs = 1;
    if (!TakeValue(args, "--schedule", schedulePath) || !TakeValue(args, "--out", out) ||
        !TakeValue(args, "--from", from) || !TakeValue(args, "--to", to) || !TakeValue(args, "--tutorial", tutorial) ||
        !TakeValue(args, "--cache", cache) || !TakeValue(args, "--unmet", unmet) || !TakeJobs(args, jobs) ||
        !NoneLeft(args)) {
        return Usage();
    }
    auto schedule = ReadSchedule(schedulePath);
    if (!schedule) return 1;
    int first = 1, last = schedule->LastLevel();
    if ((!from.empty() && !ParseInt(from, first)) || (!to.empty() && !ParseInt(to, last))) {
        std::fprintf(stderr, "cattery-levels: --from and --to want level numbers\n");
        return 2;
    }
    if (first > last) {
        std::fprintf(stderr, "cattery-levels: --from %d comes after --to %d\n", first, last);
        return 2;
    }
    if (first < 1 || last > schedule->LastLevel()) {
        std::fprintf(stderr, "cattery-levels: levels must lie within 1 to %d\n", schedule->LastLevel());
        return 2;
    }
    if (!engine::Files::CreateDirectories(out)) {
        std::fprintf(stderr, "cattery-levels: cannot make %s\n", out.c_str());
        return 1;
    }
    // The editor logs each saved path at error level; here that is only noise.
    engine::Log::SetEcho(false);
    const auto started = std::chrono::steady_clock::now();
    // Each level is made on its own, several at once; a few alternatives come with it.
    constexpr int kAlternatives = 3;
    auto make = [&](int n, int alternatives) {
        return LevelGenerator::Generate(*schedule->For(n), n, LevelGenerator::kMaxAttempts, alternatives);
    };
    const int count = last - first + 1;
    // With a cache, each level's answer is kept there under its recipe, and a run makes only
    // the levels whose recipe changed.
    if (!cache.empty() && !engine::Files::CreateDirectories(cache)) {
        std::fprintf(stderr, "cattery-levels: cannot make %s\n", cache.c_str());
        return 1;
    }
    auto cached = [&](int n) -> std::optional<std::string> {
        if (cache.empty()) return std::nullopt;
        auto text = engine::Files::ReadAllText(cache + "/level_" + std::to_string(n) + ".json");
        if (!text) return std::nullopt;
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_object() || j.value("recipe", "") != RecipeKey(*schedule->For(n))) return std::nullopt;
        return j["answer"].dump();
    };
    std::vector<int> toMake;
    std::vector<std::optional<std::string>> answers(static_cast<std::size_t>(count));
    for (int n = first; n <= last; ++n) {
        if (auto a = cached(n)) {
            answers[static_cast<std::size_t>(n - first)] = std::move(a);
        } else {
            toMake.push_back(n);
        }
    }
    int made = 0;
    const auto fresh = engine::ForkPool::Run(
        static_cast<int>(toMake.size()), jobs,
        [&](int i) { return GeneratedToJson(make(toMake[static_cast<std::size_t>(i)], kAlternatives)); },
        [&](int i, const std::string& answer) {
            const int n = toMake[static_cast<std::size_t>(i)];
            if (!cache.empty()) {
                nlohmann::json j = {{"recipe", RecipeKey(*schedule->For(n))},
                                    {"answer", nlohmann::json::parse(answer, nullptr, false)}};
                engine::Files::WriteAllText(cache + "/level_" + std::to_string(n) + ".json", j.dump());
            }
            std::fprintf(stderr, "\rmade %d of %zu levels (level %d)   ", ++made, toMake.size(), n);
        });
    for (std::size_t i = 0; i < toMake.size(); ++i) answers[static_cast<std::size_t>(toMake[i] - first)] = fresh[i];
    std::fprintf(stderr, "\n%zu level(s) made, %d from the cache\n", toMake.size(), count - static_cast<int>(toMake.size()));
    int failed = 0;
    std::string unmetLines;  // the recipes no scramble met, for the plan to avoid

    // No level may be the same puzzle as another, or near it: each takes the first of its
    // offers that is far enough from every other level, in level order.
    std::vector<std::optional<SolverBoard>> boards(static_cast<std::size_t>(schedule->LastLevel()) + 1);
    for (int n = 1; n <= schedule->LastLevel(); ++n) {
        if (n >= first && n <= last) continue;
        if (auto text = engine::Files::ReadAllText(LevelFile(out, n))) boards[static_cast<std::size_t>(n)] = BoardOf(*text);
    }
    auto nearOther = [&](int n, const SolverBoard& b) {
        for (std::size_t m = 1; m < boards.size(); ++m) {
            if (static_cast<int>(m) == n || !boards[m]) continue;
            if (Likeness::Distance(*boards[m], b) <= Likeness::kNearSeats) return static_cast<int>(m);
        }
        return 0;
    };
    using P = Difficulty::Player;
    for (int n = first; n <= last; ++n) {
        const LevelGenerator::Recipe recipe = *schedule->For(n);
        nlohmann::json answer = nlohmann::json::parse(answers[static_cast<std::size_t>(n - first)].value_or("{}"), nullptr,
                                                      false);
        std::vector<Offer> offers;
        int attempts = answer.value("attempts", 0);
        auto take = [&](const nlohmann::json& a) {
            offers.clear();
            if (!a.is_object() || !a.value("ok", false)) return;
            for (const auto& o : a["offers"]) {
                auto b = BoardOf(o["text"].get<std::string>());
                if (b) offers.push_back({o["seed"].get<std::uint64_t>(), o["text"].get<std::string>(), *b, o});
            }
        };
        take(answer);
        if (offers.empty()) {
            std::fprintf(stderr, "level %d: %s\n", n,
                         answer.is_object() ? answer.value("error", std::string("no answer")).c_str() : "its maker failed");
            ++failed;
            const int empty = recipe.emptyCages < 0 ? recipe.cages - recipe.Groups() : recipe.emptyCages;
            unmetLines += nlohmann::json({{"level", n}, {"cages", recipe.cages}, {"kinds", recipe.kinds},
                                          {"groups", recipe.Groups()}, {"empty", empty}, {"target", recipe.target}})
                              .dump() +
                          "\n";
            continue;
        }
        auto chosen = std::find_if(offers.begin(), offers.end(), [&](const Offer& o) { return nearOther(n, o.board) == 0; });
        if (chosen == offers.end()) {
            // Every offer is near another level: make this one again with more to choose from.
            const LevelGenerator::Result again = make(n, 3 * kAlternatives + 8);
            attempts += again.attempts;
            take(nlohmann::json::parse(GeneratedToJson(again)));
            chosen = std::find_if(offers.begin(), offers.end(), [&](const Offer& o) { return nearOther(n, o.board) == 0; });
            if (chosen == offers.end()) {
                std::fprintf(stderr, "level %d: every level made is the same as or near level %d\n", n,
                             offers.empty() ? 0 : nearOther(n, offers.front().board));
                ++failed;
                continue;
            }
        }
        boards[static_cast<std::size_t>(n)] = chosen->board;
        if (!WriteOutput(LevelFile(out, n), chosen->text)) return 1;
        const nlohmann::json& f = chosen->figures;
        auto mean = [&](P p) {
            double sum = 0;
            int seeds = 0;
            for (const auto& s : f["perSeed"]) {
                Difficulty::Figures d{.playouts = s[0], .randomWins = s[1], .greedyWins = s[2], .carefulWins = s[3]};
                sum += d.PercentOf(p);
                ++seeds;
            }
            return seeds ? sum / seeds : 0.0;
        };
        const auto shape = Likeness::ShapeOf(recipe.cages - recipe.cages / 2, chosen->board);
        const std::string target = recipe.target >= 0 ? std::to_string(recipe.target) + " %" : "none";
        const std::string randomTarget = recipe.randomTarget >= 0 ? std::to_string(recipe.randomTarget) + " %" : "none";
        std::printf("level %4d: %-46s target careful %6s random %6s -> careful %3.0f %%, random %3.0f %%, greedy %3.0f %%, "
                    "%2d moves, %6llu states, %2d/%-2d safe first moves, forced %d%s (seed %llu, %d scramble%s)\n",
                    n, shape.Text().c_str(), target.c_str(), randomTarget.c_str(), mean(P::Careful), mean(P::Random),
                    mean(P::Greedy), f.value("moves", -1), static_cast<unsigned long long>(f.value("states", 0ull)),
                    f.value("safe", 0), f.value("first", 0), f.value("forced", 0), f.value("partial", false) ? ", partial drop" : "",
                    static_cast<unsigned long long>(chosen->seed), attempts, attempts == 1 ? "" : "s");
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%d level(s) in %.0f s with %d job(s), %d failed\n", count,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), jobs, failed);
    engine::Log::SetEcho(true);
    if (!unmet.empty() && !unmetLines.empty()) {
        auto before = engine::Files::ReadAllText(unmet);
        if (!engine::Files::WriteAllText(unmet, before.value_or("") + unmetLines)) {
            std::fprintf(stderr, "cattery-levels: cannot write %s\n", unmet.c_str());
        }
    }
    if (failed > 0) return 1;
    if (!tutorial.empty() && !WriteTutorial(out, schedule->tutorialLevels, tutorial)) return 1;
    return 0;
}

int Verify(Args args) {
    std::vector<std::uint64_t> seeds;
    int jobs = 1;
    std::string schedulePath;
    if (!TakeSeeds(args, seeds) || !TakeJobs(args, jobs) || !TakeValue(args, "--schedule", schedulePath) ||
        args.size() != 1) {
        return Usage();
    }
    if (engine::Files::KindOf(args[0]) == engine::Files::Kind::Missing) {
        std::fprintf(stderr, "cattery-levels: there is no folder %s\n", args[0].c_str());
        return 1;
    }
    std::optional<LevelSchedule> schedule;
    if (!schedulePath.empty() && !(schedule = ReadSchedule(schedulePath))) return 1;
    auto reports = LevelCheck::CheckDir(args[0], {.seeds = seeds, .jobs = jobs});
    // With a schedule, every level keeps its targets under every seed.
    if (schedule) {
        for (auto& r : reports) {
            if (!r.ok) continue;
            auto recipe = schedule->For(r.level);
            if (!recipe) continue;
            const std::string why = LevelSchedule::Unheld(*recipe, r.perSeed, seeds);
            if (!why.empty()) {
                r.ok = false;
                r.error = why;
            }
        }
    }
    int failures = 0;
    std::uint64_t states = 0;
    using P = Difficulty::Player;
    std::printf("level  cages kinds empty spread  moves   states  random%% greedy%% careful%%  safe/first narrow forced  "
                "quick dead\n");
    for (const auto& r : reports) {
        states += r.states;
        if (!r.ok) ++failures;
        if (!r.measured) {
            std::printf("%5d  FAILED: %s %s\n", r.level, r.file.c_str(), r.error.c_str());
            continue;
        }
        const Openings::Figures& o = r.openings;
        std::printf("%5d  %2d+%-2d %5d %5d %6d  %5d %8llu  %7.0f %7.0f %8.0f  %4d/%-5d %6d %6d  %5d %llu\n", r.level,
                    r.shape.left, r.shape.right, r.kinds, r.shape.emptyCages, r.shape.spreadSeats, r.moves,
                    static_cast<unsigned long long>(r.states), r.SpreadOf(P::Random).mean, r.SpreadOf(P::Greedy).mean,
                    r.SpreadOf(P::Careful).mean, o.safeFirstMoves, o.firstMoves, o.narrowest, o.forcedRun, o.quickDeaths,
                    static_cast<unsigned long long>(o.smallestDeadRegion));
        if (!r.ok) std::printf("%5d  FAILED: %s %s\n", r.level, r.file.c_str(), r.error.c_str());
    }
    // The curve by bands of levels (tenths of the set, at least ten levels a band).
    const int count = static_cast<int>(reports.size());
    const int band = std::max(10, (count + 9) / 10 / 10 * 10);
    std::map<int, std::vector<const LevelCheck::Report*>> groups;
    for (const auto& r : reports) {
        if (r.measured) groups[(r.level - 1) / band].push_back(&r);
    }
    // Traps: fewer than a third of the first moves safe; quick: every losing first move stuck
    // within a few moves.
    std::printf("\nlevels      moves mean  random%% greedy%% careful%% (min-max)  safe first  traps  quick  forced>%d  "
                "partial drops\n",
                LevelCheck::kMaxForcedRun);
    for (const auto& [g, group] : groups) {
        double moves = 0, random = 0, greedy = 0, careful = 0, share = 0, lo = 100, hi = 0;
        int traps = 0, quick = 0, forced = 0, partial = 0;
        for (const auto* r : group) {
            moves += r->moves;
            random += r->SpreadOf(P::Random).mean;
            greedy += r->SpreadOf(P::Greedy).mean;
            const double c = r->SpreadOf(P::Careful).mean;
            careful += c;
            lo = std::min(lo, c);
            hi = std::max(hi, c);
            share += r->openings.SafeShare();
            const Openings::Figures& o = r->openings;
            traps += o.safeFirstMoves * 3 < o.firstMoves * LevelCheck::kMinSafeThirds ? 1 : 0;
            const int losing = o.firstMoves - o.safeFirstMoves;
            quick += losing > 0 && o.quickDeaths == losing ? 1 : 0;
            forced += r->openings.forcedRun > LevelCheck::kMaxForcedRun ? 1 : 0;
            partial += r->openings.partialDrop ? 1 : 0;
        }
        const auto n = static_cast<double>(group.size());
        const long long from = static_cast<long long>(g) * band + 1;  // a level number near the top of int has its band too
        std::printf("%4lld-%-4lld  %10.1f  %7.1f %7.1f %8.1f (%3.0f-%3.0f)  %9.0f %% %6d %6d %9d %14d\n", from,
                    from + band - 1, moves / n, random / n, greedy / n, careful / n, lo, hi, 100 * share / n, traps, quick,
                    forced, partial);
    }
    if (seeds.size() > 1) {
        std::printf("\nspread over %s: the largest gap between two seeds' wins on one level, and the mean gap\n",
                    SeedsText(seeds).c_str());
        for (P p : Difficulty::kPanel) {
            double widest = 0, sum = 0;
            int n = 0;
            for (const auto& r : reports) {
                if (!r.measured) continue;
                const auto s = r.SpreadOf(p);
                widest = std::max(widest, s.max - s.min);
                sum += s.max - s.min;
                ++n;
            }
            std::printf("  %-8s %5.0f points, mean %4.1f\n", Difficulty::Name(p), widest, n ? sum / n : 0.0);
        }
    }
    std::printf("\n%zu level(s), %d failed, %llu states explored, %d playouts a player and level (%s)\n", reports.size(),
                failures, static_cast<unsigned long long>(states), Difficulty::kPlayouts, SeedsText(seeds).c_str());
    return failures == 0 ? 0 : 1;
}

int Solve(Args args) {
    const bool extra = TakeFlag(args, "--extra-cage");
    const bool json = TakeFlag(args, "--json");
    std::uint64_t seed = Difficulty::kSeed;
    std::vector<std::uint64_t> seeds;
    if (!TakeSeed(args, seed) || !TakeSeeds(args, seeds) || args.size() != 1) return Usage();
    // "--seed N" alone asks for that one seed.
    if (seeds.size() == 1 && seeds[0] == Difficulty::kSeed) seeds = {seed};
    auto data = ReadLevel(args[0]);
    if (!data) return 1;
    Solver::Options o;
    o.extraCage = extra;
    SolverBoard board = SolverBoard::FromLevel(*data);
    const SolveResult r = Solver::Solve(board, o);
    // The player models and the measures play the board the solver played, the extra cage last.
    if (extra) board.cages.push_back({SolverBoard::kEmpty, SolverBoard::kEmpty, SolverBoard::kEmpty, SolverBoard::kEmpty});
    const Difficulty::Figures d = Difficulty::Measure(board, {.seed = seeds.front()});
    const Openings::Figures open = Openings::Measure(board);  // along the best line
    using P = Difficulty::Player;
    if (json) {
        nlohmann::ordered_json j;
        j["solvable"] = r.solvable;
        j["moves"] = r.solvable ? nlohmann::ordered_json(r.moves) : nlohmann::ordered_json(nullptr);
        j["states"] = r.states;
        j["solution"] = nlohmann::ordered_json::array();
        for (auto [f, t] : r.solution) j["solution"].push_back({f, t});
        j["playouts"] = d.playouts;
        j["seed"] = seeds.front();
        j["randomWins"] = d.randomWins;
        j["greedyWins"] = d.greedyWins;
        j["carefulWins"] = d.carefulWins;
        if (seeds.size() > 1) {
            j["seeds"] = seeds;
            auto& spread = j["spread"];
            for (P p : Difficulty::kPanel) {
                const Difficulty::Spread sp = Difficulty::Over(board, p, seeds);
                spread[Difficulty::Name(p)] = {{"min", sp.min}, {"mean", sp.mean}, {"max", sp.max}};
            }
        }
        j["firstMoves"] = open.firstMoves;
        j["safeFirstMoves"] = open.safeFirstMoves;
        j["narrowest"] = open.narrowest;
        j["forcedRun"] = open.forcedRun;
        j["quickDeaths"] = open.quickDeaths;
        j["smallestDeadRegion"] = open.smallestDeadRegion;
        j["partialDrop"] = open.partialDrop;
        std::printf("%s\n", j.dump().c_str());
        return r.exhausted ? 1 : 0;
    }
    if (r.solvable) {
        std::printf("winnable%s in %d moves (%llu states explored):", extra ? " with the extra cage" : "", r.moves,
                    static_cast<unsigned long long>(r.states));
        for (auto [f, t] : r.solution) std::printf(" %d>%d", f, t);
        std::printf("\n");
    } else {
        std::printf("%s%s (%llu states explored)\n", r.exhausted ? "undecided: the solver gave up" : "not winnable",
                    extra ? " with the extra cage" : " without the extra cage", static_cast<unsigned long long>(r.states));
    }
    std::printf("random player wins %d of %d playouts, greedy player %d, careful player %d (seed %llu)\n", d.randomWins,
                d.playouts, d.greedyWins, d.carefulWins, static_cast<unsigned long long>(seeds.front()));
    if (seeds.size() > 1) {
        for (P p : Difficulty::kPanel) {
            const Difficulty::Spread sp = Difficulty::Over(board, p, seeds);
            std::printf("  %-8s over %s: %.0f to %.0f %%, mean %.1f %%\n", Difficulty::Name(p), SeedsText(seeds).c_str(),
                        sp.min, sp.max, sp.mean);
        }
    }
    std::printf("%d of %d first moves leave a win", open.safeFirstMoves, open.firstMoves);
    if (open.safeFirstMoves < open.firstMoves) {
        std::printf(" (%d of the losing ones stuck within %d moves; the smallest dead region %llu boards)",
                    open.quickDeaths, Openings::kQuickDeathMoves, static_cast<unsigned long long>(open.smallestDeadRegion));
    }
    std::printf("\n");
    if (r.solvable) {
        std::printf("along the shortest win: at least %d safe moves at each position, a single safe move %d times in a "
                    "row at most%s\n",
                    open.narrowest, open.forcedRun, open.partialDrop ? "; it drops a run that only partly fits" : "");
    }
    return r.exhausted ? 1 : 0;
}

bool WritePicture(const std::string& svg, const std::string& out, const std::string& png, int width, int height) {
    if (!WriteOutput(out, svg)) return false;
    std::printf("written to %s\n", out.c_str());
    if (png.empty()) return true;
    engine::SpriteAsset sprite{.name = "curve", .svgText = svg};
    engine::SvgRasterizer raster;
    const engine::PixelImage image = raster.Rasterize(sprite, width, height);
    if (image.empty() || !engine::PngCodec::Write(png, image)) {
        std::fprintf(stderr, "cattery-levels: cannot draw %s\n", png.c_str());
        return false;
    }
    std::printf("drawn to %s\n", png.c_str());
    return true;
}

int Curve(Args args) {
    const Defaults defaults = FindDefaults();
    std::string schedulePath = defaults.schedule, out = defaults.curveOut, png, shapesOut = defaults.shapesOut, shapesPng;
    std::vector<std::uint64_t> seeds;
    int jobs = 1;
    if (!TakeValue(args, "--schedule", schedulePath) || !TakeValue(args, "--out", out) || !TakeValue(args, "--png", png) ||
        !TakeValue(args, "--shapes", shapesOut) || !TakeValue(args, "--shapes-png", shapesPng) ||
        !TakeSeeds(args, seeds) || !TakeJobs(args, jobs) || args.size() != 1) {
        return Usage();
    }
    auto schedule = ReadSchedule(schedulePath);
    if (!schedule) return 1;
    std::vector<CurvePicture::Point> points;
    std::vector<CurvePicture::ShapeRow> shapes;
    std::map<Likeness::Shape, std::size_t> rowOf;
    using P = Difficulty::Player;
    for (const auto& r : LevelCheck::CheckDir(args[0], {.seeds = seeds, .jobs = jobs})) {
        if (!r.measured) {
            std::fprintf(stderr, "cattery-levels: level %d: %s %s\n", r.level, r.file.c_str(), r.error.c_str());
            return 1;
        }
        const Difficulty::Spread careful = r.SpreadOf(P::Careful);
        CurvePicture::Point p{.level = r.level,
                              .random = r.SpreadOf(P::Random).mean,
                              .greedy = r.SpreadOf(P::Greedy).mean,
                              .careful = careful.mean,
                              .carefulMin = careful.min,
                              .carefulMax = careful.max,
                              .moves = r.moves};
        if (auto recipe = schedule->For(r.level)) {
            p.target = recipe->target;
            p.randomTarget = recipe->randomTarget;
        }
        if (const auto* range = schedule->RangeOf(r.level)) p.breather = range->breather;
        points.push_back(p);
        auto [it, added] = rowOf.emplace(r.shape, shapes.size());
        if (added) shapes.push_back({r.shape.Text(), {}});
        shapes[it->second].levels.push_back(r.level);
    }
    std::printf("curve of %zu level(s) (%s): ", points.size(), SeedsText(seeds).c_str());
    if (!WritePicture(CurvePicture::Svg(points), out, png, 1600, 600)) return 1;
    std::printf("%zu shapes in their order of arrival: ", shapes.size());
    const int last = points.empty() ? 1 : points.back().level;
    const std::string shapesSvg = CurvePicture::ShapesSvg(shapes, last);
    const int height = 110 + 11 * static_cast<int>(shapes.size());
    return WritePicture(shapesSvg, shapesOut, shapesPng, 1600, height) ? 0 : 1;
}

int Tutorial(Args args) {
    std::string levels, out;
    if (!TakeValue(args, "--levels", levels) || !TakeValue(args, "--out", out) || args.size() != 1 || levels.empty()) {
        return Usage();
    }
    std::vector<int> numbers;
    for (std::size_t start = 0; start <= levels.size();) {
        std::size_t comma = levels.find(',', start);
        if (comma == std::string::npos) comma = levels.size();
        int n = 0;
        if (!ParseInt(std::string_view(levels).substr(start, comma - start), n) || n < 1) {
            std::fprintf(stderr, "cattery-levels: --levels wants level numbers like 1,2\n");
            return 2;
        }
        numbers.push_back(n);
        start = comma + 1;
    }
    return WriteTutorial(args[0], numbers, out) ? 0 : 1;
}

// What a shape of board gives: `count` scrambles of the recipe, each with the figures a
// target is chosen by. One JSON line: the recipe, then per scramble its careful and random
// player's wins under the first seed, the solver's states, its first moves and safe ones,
// its longest forced run and the cages it starts empty with, or why it was passed over.
int Survey(Args args) {
    int jobs = 1;
    std::string count = "40", seed = "777000";
    if (!TakeJobs(args, jobs) || !TakeValue(args, "--count", count) || !TakeValue(args, "--seed", seed) || args.size() != 4) {
        return Usage();
    }
    LevelGenerator::Recipe recipe;
    int n = 0, first = 0;
    if (!ParseInt(args[0], recipe.cages) || !ParseInt(args[1], recipe.kinds) || !ParseInt(args[2], recipe.groups) ||
        !ParseInt(args[3], recipe.emptyCages) || !ParseInt(count, n) || !ParseInt(seed, first) || n < 1 || first < 0) {
        return Usage();
    }
    if (recipe.emptyCages == recipe.cages - recipe.groups) recipe.emptyCages = -1;
    recipe.target = 50;  // labelled as a level with a target is
    engine::Log::SetEcho(false);
    const auto answers = engine::ForkPool::Run(n, jobs, [&](int i) -> std::string {
        const std::uint64_t s = static_cast<std::uint64_t>(first) + static_cast<std::uint64_t>(i);
        std::string error;
        auto text = LevelGenerator::Scramble(recipe, 1, s, &error);
        auto saved = text ? LevelLoader::ReadRecords(*text, &error) : std::nullopt;
        nlohmann::json j;
        j["seed"] = s;
        if (!saved) {
            j["error"] = error;
            return j.dump();
        }
        const LevelConfig::Data data = LevelGenerator::Labelled(recipe, *saved);
        SolveResult solve;
        Openings::Figures open;
        const std::string why = LevelGenerator::Rejection(recipe, data, solve, open);
        const SolverBoard board = SolverBoard::FromLevel(data);
        j["empty"] = Likeness::ShapeOf(static_cast<int>(data.LEFT_WALL.listCages.size()), board).emptyCages;
        if (!why.empty()) {
            j["error"] = why;
            return j.dump();
        }
        j["careful"] = Difficulty::Wins(board, Difficulty::Player::Careful, {});
        j["random"] = Difficulty::Wins(board, Difficulty::Player::Random, {});
        j["states"] = solve.states;
        j["moves"] = solve.moves;
        j["safe"] = open.safeFirstMoves;
        j["first"] = open.firstMoves;
        j["forced"] = open.forcedRun;
        j["partial"] = open.partialDrop;
        return j.dump();
    });
    nlohmann::json out;
    out["cages"] = recipe.cages;
    out["kinds"] = recipe.kinds;
    out["groups"] = recipe.groups;
    out["empty"] = recipe.emptyCages < 0 ? recipe.cages - recipe.groups : recipe.emptyCages;
    out["scrambles"] = nlohmann::json::array();
    for (const auto& a : answers) out["scrambles"].push_back(nlohmann::json::parse(a.value_or("{}"), nullptr, false));
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    Args args(argv + 2, argv + argc);
    if (command == "generate") return Generate(args);
    if (command == "verify") return Verify(args);
    if (command == "solve") return Solve(args);
    if (command == "tutorial") return Tutorial(args);
    if (command == "curve") return Curve(args);
    if (command == "survey") return Survey(args);
    if (command == "--version") {
        std::printf("cattery-levels %s\n", CATTERY_VERSION);
        return 0;
    }
    if (command == "--help" || command == "-h" || command == "help") {
        PrintUsage(stdout);
        return 0;
    }
    return Usage();
}
