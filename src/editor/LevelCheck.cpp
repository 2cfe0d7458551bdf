/*
 * Judges level files by reading, measuring and solving them, and reports the first obstacle met.
 * CheckDir gathers a folder's numbered files, then hands each readable text to CheckText, which
 * runs the cheap checks before the solver and the playouts last. A failed report keeps the figures
 * filled in up to that point, so ok has to be read before moves or difficulty.
 */
#include "editor/LevelCheck.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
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
    // A non-empty answer counts as a failure below, and the assignment replaces whatever Parse
    // left in why.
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
    // This comes before the solvable test because a search that stopped early also has solvable
    // false, and would be reported as a level that cannot be won.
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

std::vector<LevelCheck::Report> LevelCheck::CheckDir(const std::string& dir, std::uint64_t seed) {
    std::map<int, std::string> files;
    std::error_code ec;
    // With ec passed, a folder that cannot be opened gives an end iterator instead of throwing;
    // the loop is skipped and the empty map leads to the report below.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (int n = LevelNumberOf(name); n > 0 && entry.is_regular_file()) files[n] = entry.path().string();
    }
    std::vector<Report> out;
    if (files.empty()) {
        Report r;
        r.file = dir;
        r.error = ec ? "cannot be read: " + ec.message() : "holds no level files";
        out.push_back(r);
        return out;
    }
    const int last = files.rbegin()->first;
    // Counting up to the highest number found exposes the gaps: files 1 and 3 give three reports,
    // the second saying that level 2 is missing.
    for (int n = 1; n <= last; ++n) {
        auto it = files.find(n);
        if (it == files.end()) {
            Report r;
            r.level = n;
            r.file = dir + "/Level_" + std::to_string(n) + ".json";
            r.error = "is missing";
            out.push_back(r);
            continue;
        }
        auto text = engine::Files::ReadAllText(it->second);
        if (!text) {
            Report r;
            r.level = n;
            r.file = it->second;
            r.error = "cannot be read";
            out.push_back(r);
            continue;
        }
        out.push_back(CheckText(n, it->second, *text, seed));
    }
    return out;
}
