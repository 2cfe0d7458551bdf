#include "editor/LevelCheck.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "board/LevelLoader.h"
#include "editor/Solver.h"
#include "platform/Platform.h"

LevelCheck::Report LevelCheck::CheckText(int level, const std::string& file, std::string_view text, std::uint64_t seed) {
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
    const SolverBoard board = SolverBoard::FromLevel(*data);
    std::set<int> kinds;
    for (const auto& c : board.cages) {
        for (int k : c) {
            if (k != SolverBoard::kEmpty) kinds.insert(k);
        }
    }
    r.cages = static_cast<int>(board.cages.size());
    r.kinds = static_cast<int>(kinds.size());
    if (r.cages > kMaxCages) {
        r.error = std::to_string(r.cages) + " cages (at most " + std::to_string(kMaxCages) + ")";
        return r;
    }
    if (r.kinds > kMaxKinds) {
        r.error = std::to_string(r.kinds) + " kinds (at most " + std::to_string(kMaxKinds) + ")";
        return r;
    }
    SolveResult s = Solver::Solve(board);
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
    r.difficulty = Difficulty::Measure(board, {.seed = seed});
    r.ok = true;
    return r;
}

int LevelCheck::LevelNumberOf(std::string_view name) {
    constexpr std::string_view prefix = "Level_", suffix = ".json";
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return 0;
    std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.front() == '0') return 0;
    int n = 0;
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size() || n < 1) return 0;
    return n;
}

std::vector<LevelCheck::Report> LevelCheck::CheckDir(const std::string& dir, std::uint64_t seed) {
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
    auto failure = [&](int level, std::string file, std::string error) {
        Report r;
        r.level = level;
        r.file = std::move(file);
        r.error = std::move(error);
        out.push_back(std::move(r));
    };
    if (files.empty()) {
        failure(0, dir, ec ? "cannot be read: " + ec.message() : "holds no level files");
        return out;
    }
    int next = 1;  // the first number not yet reported
    for (const auto& [n, path] : files) {
        if (n > next) {
            const std::string first = dir + "/Level_" + std::to_string(next) + ".json";
            failure(next, first,
                    n == next + 1 ? "is missing"
                                  : "is missing, and so are levels " + std::to_string(next + 1) + " to " + std::to_string(n - 1));
        }
        next = n == std::numeric_limits<int>::max() ? n : n + 1;
        // Read as the game reads it: the kind and size checked first, so a FIFO or a device
        // is refused with its reason instead of hanging or read without end.
        engine::Files::ReadResult text = engine::Files::Read(path, kMaxLevelBytes);
        if (!text.ok()) {
            failure(n, path, "cannot be read: " + text.problem);
            continue;
        }
        out.push_back(CheckText(n, path, text.text, seed));
    }
    return out;
}
