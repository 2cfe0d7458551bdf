// The level tools, on the level editor's own code, headless at full speed.
//
//   cattery-levels generate [--schedule FILE] [--out DIR] [--from N] [--to N] [--tutorial FILE]
//       builds levels with the editor (solved board, automatic scramble, end of scramble,
//       save) on a virtual clock, for the schedule's levels; keeps only levels the solver
//       proves winnable without the extra cage that start with no cage full of one kind,
//       re-scrambling with the next seed otherwise; a level with a target keeps the candidate
//       scramble nearest it. Prints each level's target and what it got. --tutorial also
//       writes the tutorials of the schedule's tutorial levels.
//   cattery-levels verify DIR [--seed N]
//       checks every Level_<n>.json of DIR: it reads, fits the board limits and is winnable
//       without the extra cage; prints each level's shortest win, the states explored, the
//       player models' wins (editor/Difficulty.h, playouts seeded with N, default 1) and
//       the curve. Exit 1 on any failure.
//   cattery-levels solve FILE [--extra-cage] [--json] [--seed N]
//       the shortest win of one level file and its player models' wins; --json prints one
//       line {"solvable": true|false, "moves": N|null, "states": N, "solution": [[from, to],
//       ...], "playouts": 100, "seed": N, "randomWins": N, "greedyWins": N} with cages
//       numbered in board order from 0 (left column, right column, extra cage).
//   cattery-levels curve DIR [--schedule FILE] [--out FILE] [--png FILE] [--seed N]
//       the picture of the curve: each level's target (from the schedule) against what the
//       player models won and its shortest win, as SVG, with --png also drawn as a PNG.
//   cattery-levels tutorial DIR --levels 1,2 [--out FILE]
//       the tutorial configuration for those levels of DIR: the presses of their shortest
//       wins (default output: standard output).
//   cattery-levels --help | --version
//
// The defaults (Defaults below): a tool installed in <prefix>/games reads the schedule
// installed beside the game's assets and writes into the current folder; a tool of a build
// folder works on the checkout it is run in (levels/schedule.json, assets/NewLevels,
// docs/difficulty-curve.svg).

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/LevelLoader.h"
#include "editor/CurvePicture.h"
#include "editor/Difficulty.h"
#include "editor/LevelCheck.h"
#include "editor/Solver.h"
#include "editor/TutorialMaker.h"
#include "platform/Platform.h"
#include "platform/render/PngCodec.h"
#include "platform/render/SvgRasterizer.h"
#include "tools/LevelGenerator.h"
#include "tools/LevelSchedule.h"

namespace {

using Args = std::vector<std::string>;

// Where the defaults point: the installed data, or the checkout of a build folder's tool.
struct Defaults {
    std::string schedule = "levels/schedule.json";
    std::string levelsOut = "assets/NewLevels";
    std::string curveOut = "docs/difficulty-curve.svg";
};

Defaults FindDefaults() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path installed = exe.parent_path().parent_path() / "share/games/cattery/schedule.json";
    if (!fs::is_regular_file(installed, ec)) return {};
    return {.schedule = installed.string(), .levelsOut = "NewLevels", .curveOut = "difficulty-curve.svg"};
}

void PrintUsage(std::FILE* to) {
    const Defaults d = FindDefaults();
    std::fprintf(to,
                 "usage: cattery-levels generate [--schedule FILE] [--out DIR] [--from N] [--to N] [--tutorial FILE]\n"
                 "       cattery-levels verify DIR [--seed N]\n"
                 "       cattery-levels solve FILE [--extra-cage] [--json] [--seed N]\n"
                 "       cattery-levels curve DIR [--schedule FILE] [--out FILE] [--png FILE] [--seed N]\n"
                 "       cattery-levels tutorial DIR --levels N[,N...] [--out FILE]\n"
                 "       cattery-levels --help | --version\n"
                 "defaults: --schedule %s, generate --out %s, curve --out %s\n",
                 d.schedule.c_str(), d.levelsOut.c_str(), d.curveOut.c_str());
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

int Generate(Args args) {
    const Defaults defaults = FindDefaults();
    std::string schedulePath = defaults.schedule, out = defaults.levelsOut, from, to, tutorial;
    if (!TakeValue(args, "--schedule", schedulePath) || !TakeValue(args, "--out", out) ||
        !TakeValue(args, "--from", from) || !TakeValue(args, "--to", to) || !TakeValue(args, "--tutorial", tutorial) ||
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
    for (int n = first; n <= last; ++n) {
        const LevelGenerator::Recipe recipe = *schedule->For(n);
        LevelGenerator::Result r = LevelGenerator::Generate(recipe, n);
        if (!r.ok) {
            std::fprintf(stderr, "level %d: %s\n", n, r.error.c_str());
            return 1;
        }
        if (!WriteOutput(LevelFile(out, n), r.text)) return 1;
        const std::string target = recipe.target >= 0 ? std::to_string(recipe.target) + " %" : "none";
        std::printf("level %3d: %2d cages %2d kinds %3d steps, target %6s -> random %3.0f %%, greedy %3.0f %%, %2d moves, "
                    "%7llu states (seed %llu, %d scramble%s)\n",
                    n, recipe.cages, recipe.kinds, recipe.steps, target.c_str(), r.difficulty.RandomPercent(),
                    r.difficulty.GreedyPercent(), r.solve.moves, static_cast<unsigned long long>(r.solve.states),
                    static_cast<unsigned long long>(r.seed), r.attempts, r.attempts == 1 ? "" : "s");
        std::fflush(stdout);
    }
    engine::Log::SetEcho(true);
    if (!tutorial.empty() && !WriteTutorial(out, schedule->tutorialLevels, tutorial)) return 1;
    return 0;
}

int Verify(Args args) {
    std::uint64_t seed = Difficulty::kSeed;
    if (!TakeSeed(args, seed) || args.size() != 1) return Usage();
    if (engine::Files::KindOf(args[0]) == engine::Files::Kind::Missing) {
        std::fprintf(stderr, "cattery-levels: there is no folder %s\n", args[0].c_str());
        return 1;
    }
    const auto reports = LevelCheck::CheckDir(args[0], seed);
    int failures = 0;
    std::uint64_t states = 0;
    int longest = 1;
    for (const auto& r : reports) longest = std::max(longest, r.moves);
    std::printf("level  cages kinds  moves   states  random%% greedy%%  curve (moves)\n");
    for (const auto& r : reports) {
        states += r.states;
        if (!r.ok) {
            ++failures;
            std::printf("%5d  FAILED: %s %s\n", r.level, r.file.c_str(), r.error.c_str());
            continue;
        }
        const int bar = std::max(1, r.moves * 40 / longest);
        std::printf("%5d  %5d %5d  %5d %8llu  %7.0f %7.0f  %s\n", r.level, r.cages, r.kinds, r.moves,
                    static_cast<unsigned long long>(r.states), r.difficulty.RandomPercent(),
                    r.difficulty.GreedyPercent(), std::string(static_cast<std::size_t>(bar), '#').c_str());
    }
    // The curve by tens of levels: shortest, mean and longest win; the player models' mean
    // and the random player's lowest.
    std::map<int, std::vector<const LevelCheck::Report*>> groups;
    for (const auto& r : reports) {
        if (r.ok) groups[(r.level - 1) / 10].push_back(&r);
    }
    std::printf("\nlevels     moves min  mean  max   random%% mean  min   greedy%% mean\n");
    for (const auto& [g, group] : groups) {
        double moves = 0, random = 0, greedy = 0, lowest = 100;
        int shortest = group.front()->moves, most = shortest;
        for (const auto* r : group) {
            moves += r->moves;
            random += r->difficulty.RandomPercent();
            greedy += r->difficulty.GreedyPercent();
            lowest = std::min(lowest, r->difficulty.RandomPercent());
            shortest = std::min(shortest, r->moves);
            most = std::max(most, r->moves);
        }
        const auto n = static_cast<double>(group.size());
        const long long from = g * 10LL + 1;  // a level number near the top of int has its group too
        std::printf("%3lld-%-3lld    %9d %5.1f %4d   %12.1f %4.0f   %12.1f\n", from, from + 9, shortest, moves / n,
                    most, random / n, lowest, greedy / n);
    }
    std::printf("\n%zu level(s), %d failed, %llu states explored, %d playouts a player and level (seed %llu)\n",
                reports.size(), failures, static_cast<unsigned long long>(states), Difficulty::kPlayouts,
                static_cast<unsigned long long>(seed));
    return failures == 0 ? 0 : 1;
}

int Solve(Args args) {
    const bool extra = TakeFlag(args, "--extra-cage");
    const bool json = TakeFlag(args, "--json");
    std::uint64_t seed = Difficulty::kSeed;
    if (!TakeSeed(args, seed) || args.size() != 1) return Usage();
    auto data = ReadLevel(args[0]);
    if (!data) return 1;
    Solver::Options o;
    o.extraCage = extra;
    SolverBoard board = SolverBoard::FromLevel(*data);
    const SolveResult r = Solver::Solve(board, o);
    // The player models play the board the solver played, the extra cage last.
    if (extra) board.cages.push_back({SolverBoard::kEmpty, SolverBoard::kEmpty, SolverBoard::kEmpty, SolverBoard::kEmpty});
    const Difficulty::Figures d = Difficulty::Measure(board, {.seed = seed});
    if (json) {
        nlohmann::ordered_json j;
        j["solvable"] = r.solvable;
        j["moves"] = r.solvable ? nlohmann::ordered_json(r.moves) : nlohmann::ordered_json(nullptr);
        j["states"] = r.states;
        j["solution"] = nlohmann::ordered_json::array();
        for (auto [f, t] : r.solution) j["solution"].push_back({f, t});
        j["playouts"] = d.playouts;
        j["seed"] = seed;
        j["randomWins"] = d.randomWins;
        j["greedyWins"] = d.greedyWins;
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
    std::printf("random player wins %d of %d playouts, greedy player %d (seed %llu)\n", d.randomWins, d.playouts,
                d.greedyWins, static_cast<unsigned long long>(seed));
    return r.exhausted ? 1 : 0;
}

int Curve(Args args) {
    const Defaults defaults = FindDefaults();
    std::string schedulePath = defaults.schedule, out = defaults.curveOut, png;
    std::uint64_t seed = Difficulty::kSeed;
    if (!TakeValue(args, "--schedule", schedulePath) || !TakeValue(args, "--out", out) || !TakeValue(args, "--png", png) ||
        !TakeSeed(args, seed) || args.size() != 1) {
        return Usage();
    }
    auto schedule = ReadSchedule(schedulePath);
    if (!schedule) return 1;
    std::vector<CurvePicture::Point> points;
    for (const auto& r : LevelCheck::CheckDir(args[0], seed)) {
        if (!r.ok) {
            std::fprintf(stderr, "cattery-levels: level %d: %s %s\n", r.level, r.file.c_str(), r.error.c_str());
            return 1;
        }
        CurvePicture::Point p{.level = r.level,
                              .random = r.difficulty.RandomPercent(),
                              .greedy = r.difficulty.GreedyPercent(),
                              .moves = r.moves};
        if (auto recipe = schedule->For(r.level)) p.target = recipe->target;
        for (const auto& range : schedule->ranges) {
            if (r.level >= range.from && r.level <= range.to) p.breather = range.breather;
        }
        points.push_back(p);
    }
    const std::string svg = CurvePicture::Svg(points);
    if (!WriteOutput(out, svg)) return 1;
    std::printf("curve of %zu level(s) written to %s\n", points.size(), out.c_str());
    if (png.empty()) return 0;
    engine::SpriteAsset sprite{.name = "curve", .svgText = svg};
    engine::SvgRasterizer raster;
    const engine::PixelImage image = raster.Rasterize(sprite, 1920, 920);
    if (image.empty() || !engine::PngCodec::Write(png, image)) {
        std::fprintf(stderr, "cattery-levels: cannot draw %s\n", png.c_str());
        return 1;
    }
    std::printf("drawn to %s\n", png.c_str());
    return 0;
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
