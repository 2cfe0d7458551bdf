#include "editor/LevelCheck.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>
#include <thread>

#include "editor/Solver.h"
#include "platform/Platform.h"

LevelCheck::Report LevelCheck::CheckText(int level, const std::string& file, std::string_view text,
                                         const Options& options) {
    Report r;
    r.level = level;
    r.file = file;
    std::string why;
    auto data = LevelLoader::Parse(text, &why);
    if (data) why = LevelLoader::Unwinnable(*data);
    if (!data || !why.empty()) {
        r.error = "does not read as a level: " + why;
        return r;
    }
    r.board = SolverBoard::FromLevel(*data);
    r.shape = Likeness::ShapeOf(static_cast<int>(data->LEFT_WALL.listCages.size()), r.board);
    r.cages = static_cast<int>(r.board.cages.size());
    r.kinds = r.shape.kinds;
    for (const auto& c : r.board.cages) {
        if (Solver::IsFullOfOneKind(c)) {
            r.error = "a cage starts full of one kind, which never leaves the board";
            return r;
        }
    }
    SolveResult s = Openings::BestLine(r.board);
    r.states = s.states;
    if (s.exhausted) {
        r.error = "the solver gave up after " + std::to_string(s.states) + " states";
        return r;
    }
    if (!s.solvable) {
        r.error = "cannot be won without the extra cage";
        return r;
    }
    r.moves = s.moves;
    r.measured = true;
    for (std::uint64_t seed : options.seeds) r.perSeed.push_back(Difficulty::Measure(r.board, {.seed = seed}));
    if (!r.perSeed.empty()) r.difficulty = r.perSeed.front();
    if (options.openings) {
        r.openings = Openings::Measure(r.board, s);
        const Openings::Figures& o = r.openings;
        if (!o.complete) {
            r.error = "its openings could not be measured within the search's limit";
            return r;
        }
        if (o.safeFirstMoves * 3 < o.firstMoves * kMinSafeThirds) {
            r.error = "only " + std::to_string(o.safeFirstMoves) + " of its " + std::to_string(o.firstMoves) +
                      " first moves leave a win (at least a third must)";
            return r;
        }
        if (o.forcedRun > kMaxForcedRun) {
            r.error = "its best line needs a single exact move " + std::to_string(o.forcedRun) +
                      " times in a row (at most " + std::to_string(kMaxForcedRun) + ")";
            return r;
        }
    }
    r.ok = true;
    return r;
}

Difficulty::Spread LevelCheck::Report::SpreadOf(Difficulty::Player player) const {
    Difficulty::Spread s;
    for (const auto& f : perSeed) s.perSeed.push_back(f.PercentOf(player));
    if (s.perSeed.empty()) return s;
    s.min = *std::min_element(s.perSeed.begin(), s.perSeed.end());
    s.max = *std::max_element(s.perSeed.begin(), s.perSeed.end());
    for (double v : s.perSeed) s.mean += v;
    s.mean /= static_cast<double>(s.perSeed.size());
    return s;
}

int LevelCheck::LevelNumberOf(std::string_view name) {
    constexpr std::string_view prefix = "Level_", suffix = ".json";
    // The strict length test leaves at least one character between prefix and suffix, so front()
    // below has something to read; "Level_.json" gives 0 here.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return 0;
    std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.front() == '0') return 0;
    int n = 0;
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // A number too large for int sets ec, and n < 1 turns away a name such as "Level_-5.json",
    // since from_chars accepts a minus sign.
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size() || n < 1) return 0;
    return n;
}

void LevelCheck::CompareLevels(std::vector<Report>& reports) {
    // Only boards of one shape's cage and kind counts can be near: compare within those.
    std::map<std::pair<int, int>, std::vector<Report*>> byBoard;
    for (Report& r : reports) {
        if (r.board.cages.empty()) continue;
        auto& earlier = byBoard[{r.cages, r.kinds}];
        for (Report* e : earlier) {
            const int d = Likeness::Distance(e->board, r.board);
            if (d > Likeness::kNearSeats) continue;
            r.nearLevel = e->level;
            r.nearSeats = d;
            if (r.ok || r.error.empty()) {
                r.ok = false;
                r.error = d == 0 ? "is the same puzzle as level " + std::to_string(e->level)
                                 : "is near level " + std::to_string(e->level) + " (" + std::to_string(d) +
                                       " seats apart, the least allowed is " + std::to_string(Likeness::kNearSeats + 1) + ")";
            }
            break;
        }
        earlier.push_back(&r);
    }
}

std::vector<LevelCheck::Report> LevelCheck::CheckDir(const std::string& dir, const Options& options) {
    // The entries named as levels, whatever they are: a link, a device or a FIFO in a level's
    // place is a failure of that level, not a file to pass over. Only the names present are
    // walked, so a lone Level_2147483647.json costs one report, not two billion.
    std::map<int, std::string> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (int n = LevelNumberOf(name); n > 0) files[n] = it->path().string();
    }
    std::vector<Report> out;
    auto add = [&](int level, std::string file, std::string error) {
        Report r;
        r.level = level;
        r.file = std::move(file);
        r.error = std::move(error);
        out.push_back(std::move(r));
    };
    if (files.empty()) {
        add(0, dir, ec ? "cannot be read: " + ec.message() : "holds no level files");
        return out;
    }
    // Read as the game reads it: the kind and size checked first, so a FIFO or a device is
    // refused with its reason instead of hanging or read without end. The texts are read here;
    // the levels are measured below.
    std::vector<std::string> texts;
    std::vector<std::size_t> pending;  // reports still to measure, with their texts
    int following = 1;  // the first number not yet reported
    for (const auto& [n, path] : files) {
        if (n > following) {
            const std::string first = dir + "/Level_" + std::to_string(following) + ".json";
            add(following, first,
                    n == following + 1 ? "is missing"
                                       : "is missing, and so are levels " + std::to_string(following + 1) + " to " +
                                             std::to_string(n - 1));
        }
        following = n == std::numeric_limits<int>::max() ? n : n + 1;
        engine::Files::ReadResult text = engine::Files::Read(path, kMaxLevelBytes);
        if (!text.ok()) {
            add(n, path, "cannot be read: " + text.problem);
            continue;
        }
        add(n, path, "");  // measured below
        pending.push_back(out.size() - 1);
        texts.push_back(std::move(text.text));
    }
    // Each level on its own: the measures share nothing, so they run side by side.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < pending.size(); i = next++) {
            Report& r = out[pending[i]];
            r = CheckText(r.level, r.file, texts[i], options);
        }
    };
    const int jobs = std::clamp(options.jobs, 1, 64);
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no threads to be had: fewer hands
        }
    }
    work();
    for (auto& t : threads) t.join();
    if (options.likeness) CompareLevels(out);
    return out;
}
