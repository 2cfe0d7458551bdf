/*
 * Turns the JSON text of a level schedule into checked level ranges and hands out the generator
 * recipe for a single level. Parse works from top to bottom and gives up at the first fault, so a
 * schedule it returns has ranges that run from level 1 without a gap. For relies on those checks:
 * it finds the range by scanning, picks the target by position and works out the seed from the
 * level number.
 */
#include "tools/LevelSchedule.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// An absent optional key leaves out untouched and succeeds, so callers put the default in out
// beforehand. A number written as 3.0 is refused, because the JSON library stores it as floating
// point.
bool ReadInt(const Json& obj, const char* key, int& out, bool required, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) error = std::string("\"") + key + "\" is missing";
        return !required;
    }
    if (!it->is_number_integer()) {
        error = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    auto v = it->get<long long>();
    // The bound makes the cast to int lossless and leaves room for later sums such as to + 1.
    if (v < -1'000'000 || v > 1'000'000) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// "candidates": at least one scramble, at most the attempts a level may make.
bool ReadCandidates(const Json& obj, int& out, std::string& error) {
    if (!ReadInt(obj, "candidates", out, false, error)) return false;
    if (out >= 1 && out <= LevelGenerator::kMaxAttempts) return true;
    error = "\"candidates\" must be 1 to " + std::to_string(LevelGenerator::kMaxAttempts);
    return false;
}

}  // namespace

std::optional<LevelSchedule> LevelSchedule::Parse(std::string_view text, std::string* error) {
    std::string why;
    auto fail = [&](const std::string& where, const std::string& reason) -> std::optional<LevelSchedule> {
        if (error) *error = where + reason;
        return std::nullopt;
    };
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return fail("", "not a JSON object");
    LevelSchedule s;
    auto seed = j.find("seed");
    if (seed == j.end() || !seed->is_number_unsigned()) return fail("", "\"seed\" must be a whole number >= 0");
    s.seed = seed->get<std::uint64_t>();
    // Read before the ranges, which take this count as their default.
    if (!ReadCandidates(j, s.candidates, why)) return fail("", why);
    if (auto t = j.find("tutorialLevels"); t != j.end()) {
        if (!t->is_array()) return fail("", "\"tutorialLevels\" is not a list");
        for (const Json& n : *t) {
            if (!n.is_number_integer() || n.get<long long>() < 1) return fail("", "a tutorial level is not a level number");
            s.tutorialLevels.push_back(n.get<int>());
        }
    }
    auto ranges = j.find("ranges");
    if (ranges == j.end() || !ranges->is_array() || ranges->empty()) return fail("", "\"ranges\" must be a non-empty list");
    int next = 1;
    for (std::size_t i = 0; i < ranges->size(); ++i) {
        const Json& r = (*ranges)[i];
        const std::string where = "range " + std::to_string(i + 1) + ": ";
        if (!r.is_object()) return fail(where, "not an object");
        Range range;
        auto& rc = range.recipe;
        // The chain stops at the first failing read, so why names that key.
        if (!ReadInt(r, "from", range.from, true, why) || !ReadInt(r, "to", range.to, true, why) ||
            !ReadInt(r, "cages", rc.cages, true, why) || !ReadInt(r, "kinds", rc.kinds, true, why) ||
            !ReadInt(r, "steps", rc.steps, true, why) || !ReadInt(r, "minMoves", rc.minMoves, false, why) ||
            !ReadInt(r, "maxMoves", rc.maxMoves, false, why)) {
            return fail(where, why);
        }
        rc.candidates = s.candidates;
        if (!ReadCandidates(r, rc.candidates, why)) return fail(where, why);
        if (auto t = r.find("targets"); t != r.end()) {
            if (!t->is_array()) return fail(where, "\"targets\" is not a list");
            for (const Json& v : *t) {
                if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100) {
                    return fail(where, "a target is not a whole percentage 0 to 100");
                }
                range.targets.push_back(v.get<int>());
            }
        }
        if (auto b = r.find("breather"); b != r.end()) {
            if (!b->is_boolean()) return fail(where, "\"breather\" is not true or false");
            range.breather = b->get<bool>();
        }
        // After a range 1 to 5, next is 6: a start at 7 would leave a gap and one at 5 an overlap,
        // and both fail here.
        if (range.from != next) return fail(where, "starts at level " + std::to_string(range.from) + ", expected " + std::to_string(next));
        if (range.to < range.from) return fail(where, "ends before it starts");
        if (rc.cages < 2 || rc.cages > kMaxCages) return fail(where, "cages must be 2 to " + std::to_string(kMaxCages));
        if (rc.kinds < 1 || rc.kinds >= rc.cages || rc.kinds > kMaxKinds) {
            return fail(where, "kinds must be 1 to " + std::to_string(kMaxKinds) + " and below the cage count");
        }
        // A negative maxMoves is not compared with minMoves.
        if (rc.maxMoves >= 0 && rc.maxMoves < rc.minMoves) return fail(where, "maxMoves is below minMoves");
        // Levels 4 to 6 need 6 - 4 + 1 = 3 targets; For indexes the list without a check of its
        // own.
        if (!range.targets.empty() && range.targets.size() != static_cast<std::size_t>(range.to - range.from + 1)) {
            return fail(where, "\"targets\" must hold one target per level");
        }
        next = range.to + 1;
        s.ranges.push_back(range);
    }
    return s;
}

std::optional<LevelGenerator::Recipe> LevelSchedule::For(int level) const {
    for (const Range& r : ranges) {
        if (level < r.from || level > r.to) continue;
        LevelGenerator::Recipe recipe = r.recipe;
        // With seed 7, level 3 starts from 7 + 1000 * 3 = 3007, whichever other levels are built.
        recipe.seed = seed + kSeedsPerLevel * static_cast<std::uint64_t>(level);
        // In a range from 4, level 5 takes index 1; without a list the recipe keeps the target it
        // already had.
        if (!r.targets.empty()) recipe.target = r.targets[static_cast<std::size_t>(level - r.from)];
        return recipe;
    }
    return std::nullopt;
}
