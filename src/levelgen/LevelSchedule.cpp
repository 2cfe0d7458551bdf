/*
 * Reads the JSON schedule that assigns a recipe to each level, and answers questions about it.
 * Parse checks the document from the top down and stops at the first fault with a reason naming
 * the range, so a schedule it returns has ranges that follow one another from level 1 and target
 * lists that are either empty or one entry per level. For relies on that when it indexes the
 * targets by a level's place in its range. Unheld checks measured figures against a recipe using
 * the generator's own bands.
 */
#include "levelgen/LevelSchedule.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// An absent optional key succeeds and leaves `out` untouched, so the caller's default stands.
// `error` is written only on failure.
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
    // Read as long long and bounded before the cast, so the narrowing to int cannot lose anything
    // and later sums such as to - from + 1 cannot overflow.
    auto v = it->get<long long>();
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
    // Checks whatever `out` holds now, including the caller's value when the key is absent.
    // ReadInt would let 0 or -1 through; this refuses them.
    if (out >= 1 && out <= LevelGenerator::kMaxAttempts) return true;
    error = "\"candidates\" must be 1 to " + std::to_string(LevelGenerator::kMaxAttempts);
    return false;
}


// One target per level of a range: a list, or {"from": a, "to": b} falling (or rising)
// evenly from the range's first level to its last.
bool ReadTargets(const Json& r, const char* key, int levels, std::vector<int>& out, std::string& error) {
    auto t = r.find(key);
    // An absent key leaves the list empty, which For takes to mean that the range has no target of
    // this sort.
    if (t == r.end()) return true;
    auto percent = [&](const Json& v, int& value) {
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100) {
            error = std::string("a value of \"") + key + "\" is not a whole percentage 0 to 100";
            return false;
        }
        value = v.get<int>();
        return true;
    };
    if (t->is_object()) {
        int from = 0, to = 0;
        auto f = t->find("from"), e = t->find("to");
        // The size test turns away an object with additional keys, so a misspelt or stray one is
        // reported rather than ignored.
        if (f == t->end() || e == t->end() || t->size() != 2) {
            error = std::string("\"") + key + "\" as an object wants \"from\" and \"to\" only";
            return false;
        }
        if (!percent(*f, from) || !percent(*e, to)) return false;
        for (int i = 0; i < levels; ++i) {
            // From 80 to 60 over 5 levels gives 80, 75, 70, 65, 60. A range of one level takes
            // "from", which also avoids dividing by zero.
            const double at = levels > 1 ? static_cast<double>(i) / (levels - 1) : 0.0;
            out.push_back(static_cast<int>(std::lround(from + (to - from) * at)));
        }
        return true;
    }
    if (!t->is_array()) {
        error = std::string("\"") + key + "\" is not a list";
        return false;
    }
    for (const Json& v : *t) {
        int value = 0;
        if (!percent(v, value)) return false;
        out.push_back(value);
    }
    // A shorter list would make For read past its end, and a longer one would hold targets that no
    // level uses.
    if (out.size() != static_cast<std::size_t>(levels)) {
        error = std::string("\"") + key + "\" must hold one target per level";
        return false;
    }
    return true;
}

}  // namespace

std::optional<LevelSchedule> LevelSchedule::Parse(std::string_view text, std::string* error) {
    std::string why;
    auto fail = [&](const std::string& where, const std::string& reason) -> std::optional<LevelSchedule> {
        if (error) *error = where + reason;
        return std::nullopt;
    };
    // With exceptions off, malformed text yields a discarded value, which the next line reports
    // like any other fault.
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return fail("", "not a JSON object");
    LevelSchedule s;
    auto seed = j.find("seed");
    if (seed == j.end() || !seed->is_number_unsigned()) return fail("", "\"seed\" must be a whole number >= 0");
    s.seed = seed->get<std::uint64_t>();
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
    // The level the next range must start at. After a range 1 to 10 it is 11, so a gap, an overlap
    // or ranges out of order are refused.
    int next = 1;
    for (std::size_t i = 0; i < ranges->size(); ++i) {
        const Json& r = (*ranges)[i];
        const std::string where = "range " + std::to_string(i + 1) + ": ";
        if (!r.is_object()) return fail(where, "not an object");
        Range range;
        auto& rc = range.recipe;
        if (!ReadInt(r, "from", range.from, true, why) || !ReadInt(r, "to", range.to, true, why) ||
            !ReadInt(r, "cages", rc.cages, true, why) || !ReadInt(r, "kinds", rc.kinds, true, why) ||
            !ReadInt(r, "groups", rc.groups, false, why) || !ReadInt(r, "empty", rc.emptyCages, false, why) ||
            !ReadInt(r, "steps", rc.steps, true, why) || !ReadInt(r, "minMoves", rc.minMoves, false, why) ||
            !ReadInt(r, "maxMoves", rc.maxMoves, false, why)) {
            return fail(where, why);
        }
        // The schedule's own figure goes in first, so a range without "candidates" inherits it and
        // one with the key overrides it.
        rc.candidates = s.candidates;
        if (!ReadCandidates(r, rc.candidates, why)) return fail(where, why);
        if (range.from != next) return fail(where, "starts at level " + std::to_string(range.from) + ", expected " + std::to_string(next));
        if (range.to < range.from) return fail(where, "ends before it starts");
        // At least 1, since a range that ends before it starts has just been refused; ReadTargets
        // needs this count to check or fill its lists.
        const int levels = range.to - range.from + 1;
        if (!ReadTargets(r, "targets", levels, range.targets, why) ||
            !ReadTargets(r, "randomTargets", levels, range.randomTargets, why)) {
            return fail(where, why);
        }
        if (!range.randomTargets.empty() && range.targets.empty()) {
            return fail(where, "\"randomTargets\" come second to \"targets\"");
        }
        if (auto b = r.find("breather"); b != r.end()) {
            if (!b->is_boolean()) return fail(where, "\"breather\" is not true or false");
            range.breather = b->get<bool>();
        }
        if (rc.cages < 2 || rc.cages > kMaxCages) return fail(where, "cages must be 2 to " + std::to_string(kMaxCages));
        if (rc.kinds < 1 || rc.kinds > kMaxKinds) return fail(where, "kinds must be 1 to " + std::to_string(kMaxKinds));
        // A missing or negative "groups" means one group per kind. It must be resolved before the
        // tests below, which compare it with the kinds and the cages.
        if (rc.groups < 0) rc.groups = rc.kinds;
        // Groups must stay below the cage count, so at least one cage is left without a group.
        // Fewer groups than kinds would leave some labels unused.
        if (rc.groups < rc.kinds || rc.groups >= rc.cages || rc.groups > kMaxGroups) {
            return fail(where, "groups must be from the kinds to " + std::to_string(kMaxGroups) + " and below the cage count");
        }
        if (rc.emptyCages > rc.cages - rc.groups) return fail(where, "\"empty\" is more than the cages without a group");
        // With 8 cages and 6 groups, "empty" 2 becomes -1, 1 stays as it is and 3 was refused
        // above. At -1 Scramble leaves NumberCat alone and Rejection skips its count of empty
        // cages.
        if (rc.emptyCages == rc.cages - rc.groups) rc.emptyCages = -1;  // every reserve cage: the editor's own end
        if (rc.maxMoves >= 0 && rc.maxMoves < rc.minMoves) return fail(where, "maxMoves is below minMoves");
        next = range.to + 1;
        s.ranges.push_back(range);
    }
    return s;
}

// Hands out a copy, so filling in the seed and targets leaves the schedule unchanged. A level
// outside the ranges gets nothing.
std::optional<LevelGenerator::Recipe> LevelSchedule::For(int level) const {
    const Range* r = RangeOf(level);
    if (!r) return std::nullopt;
    LevelGenerator::Recipe recipe = r->recipe;
    // Each level starts kSeedsPerLevel seeds after the one before. Generate adds the attempt
    // number to this, so neighbouring levels share no seed as long as a level makes no more
    // attempts than that spacing.
    recipe.seed = seed + kSeedsPerLevel * static_cast<std::uint64_t>(level);
    // Place in the range, counted from 0: level 13 of a range 11 to 20 uses entry 2.
    const auto i = static_cast<std::size_t>(level - r->from);
    if (!r->targets.empty()) recipe.target = r->targets[i];
    if (!r->randomTargets.empty()) recipe.randomTarget = r->randomTargets[i];
    return recipe;
}

// Both ends belong to the range. The pointer refers into `ranges`, so it is good only while that
// vector is left unchanged.
const LevelSchedule::Range* LevelSchedule::RangeOf(int level) const {
    for (const Range& r : ranges) {
        if (level >= r.from && level <= r.to) return &r;
    }
    return nullptr;
}

// Reports the first figure outside its band, the careful player before the random one within a
// seed, or an empty string when none is. Figures and seeds are paired by position, and a figure
// with no matching seed is shown with "?". Players without a target pass, because Held accepts a
// negative one.
std::string LevelSchedule::Unheld(const LevelGenerator::Recipe& recipe, const std::vector<Difficulty::Figures>& perSeed,
                                  const std::vector<std::uint64_t>& seeds) {
    for (std::size_t i = 0; i < perSeed.size(); ++i) {
        const Difficulty::Figures& f = perSeed[i];
        const std::string seed = i < seeds.size() ? std::to_string(seeds[i]) : "?";
        if (!LevelGenerator::Held(recipe.target, f.CarefulPercent(), LevelGenerator::kCarefulBand)) {
            return "the careful player wins " + std::to_string(f.carefulWins) + " of " + std::to_string(f.playouts) +
                   " under seed " + seed + ", against a target of " + std::to_string(recipe.target) + " % (within " +
                   std::to_string(LevelGenerator::kCarefulBand) + " points)";
        }
        if (!LevelGenerator::Held(recipe.randomTarget, f.RandomPercent(), LevelGenerator::kRandomBand)) {
            return "the random player wins " + std::to_string(f.randomWins) + " of " + std::to_string(f.playouts) +
                   " under seed " + seed + ", against a target of " + std::to_string(recipe.randomTarget) + " % (within " +
                   std::to_string(LevelGenerator::kRandomBand) + " points)";
        }
    }
    return {};
}
