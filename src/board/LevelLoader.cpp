/*
 * Turns level text into records and settles which level is played. Text passes ReadRecords for
 * structure, then Check for what a board can show; TryResource adds Unwinnable, so Parse alone
 * accepts a level that cannot be won. Refusals travel as strings, an empty one meaning accepted,
 * and exceptions from the record readers stop in ReadRecords. Load walks the candidates until one
 * passes and ends with a level made in code.
 */
#include "board/LevelLoader.h"

#include <map>
#include <set>
#include <stdexcept>

#include "platform/Platform.h"

using engine::Log;

namespace {

std::string Check(const LevelConfig::Data& d) {
    // Any number but the empty seat's is a group label: the board builder gives each label a
    // kind of the cat skins in use, so only what no board could show is refused.
    std::set<TYPE_CAT> labels;
    for (const Wall* w : {&d.LEFT_WALL, &d.RIGHT_WALL}) {
        const char* name = w == &d.LEFT_WALL ? "LEFT_WALL" : "RIGHT_WALL";
        if (w->listCages.empty()) return std::string(name) + " has no cages";
        if (w->listCages.size() > static_cast<std::size_t>(LevelLoader::kMaxCagesPerWall)) {
            return std::string(name) + " has " + std::to_string(w->listCages.size()) + " cages (the board shows at most " +
                   std::to_string(LevelLoader::kMaxCagesPerWall) + ")";
        }
        for (const Cage& c : w->listCages) {
            // Fewer than four seats pass, even none; only the upper limit is checked.
            if (c.listCats.size() > 4) {
                return std::string(name) + " has a cage with " + std::to_string(c.listCats.size()) +
                       " seats (at most 4)";
            }
            for (const Cat& cat : c.listCats) {
                if (cat._type != TYPE_CAT::NULL_) labels.insert(cat._type);
            }
        }
    }
    // The set spans both walls, so a label found on the left and on the right counts as one kind.
    if (labels.empty()) return "it holds no cat";
    if (labels.size() > static_cast<std::size_t>(LevelLoader::kMaxKinds)) {
        return "it has " + std::to_string(labels.size()) + " kinds of cat, more than the " +
               std::to_string(LevelLoader::kMaxKinds) + " cat skins in use that stand for them";
    }
    return {};
}

}  // namespace

std::string LevelLoader::Unwinnable(const LevelConfig::Data& d) {
    std::map<TYPE_CAT, int> perKind;
    for (const Wall* w : {&d.LEFT_WALL, &d.RIGHT_WALL}) {
        for (const Cage& c : w->listCages) {
            for (const Cat& cat : c.listCats) {
                if (cat._type != TYPE_CAT::NULL_) ++perKind[cat._type];
            }
        }
    }
    // Only four of one kind leave the board: any other count can never be emptied.
    for (const auto& [kind, n] : perKind) {
        // Six cats of one kind leave a remainder of 2 and are refused, while eight pass. A level
        // without cats has no entries here and passes; Check is what refuses it.
        if (n % 4 != 0) {
            return "it holds " + std::to_string(n) + " cats of kind " + std::to_string(ToInt(kind)) +
                   ", not a multiple of four, so it cannot be won";
        }
    }
    return {};
}

std::string LevelLoader::ResourcePath(int level) { return "NewLevels/Level_" + std::to_string(level); }

std::optional<LevelConfig::Data> LevelLoader::ReadRecords(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<LevelConfig::Data> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // With exceptions off, bad syntax comes back as a discarded value, so it is tested for before
    // the records are read.
    auto json = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return fail("it is not valid JSON");
    LevelConfig::Data data;
    // The syntax is fine by now; a missing wall or a property of the wrong type throws here and
    // its message becomes the reason.
    try {
        from_json(json, data);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return data;
}

std::optional<LevelConfig::Data> LevelLoader::Parse(std::string_view text, std::string* error) {
    auto data = ReadRecords(text, error);
    if (!data) return data;
    if (std::string why = Check(*data); !why.empty()) {
        if (error) *error = std::move(why);
        return std::nullopt;
    }
    return data;
}

std::string LevelLoader::ToJson(const LevelConfig::Data& data, bool indented) {
    // The ordered JSON type keeps properties in the order they were inserted, so the text follows
    // the order of the record writers.
    nlohmann::ordered_json j = data;
    return indented ? j.dump(4) : j.dump();
}

LevelConfig::Data LevelLoader::BuiltInLevel() {
    auto cage = [](int index, std::vector<TYPE_CAT> kinds) {
        Cage c;
        c.index = index;
        for (TYPE_CAT k : kinds) c.listCats.push_back(Cat{k, false});
        return c;
    };
    constexpr TYPE_CAT A = TYPE_CAT::BLACK, B = TYPE_CAT::GREY, E = TYPE_CAT::NULL_;
    LevelConfig::Data d;
    d.LEFT_WALL._type = TYPE_WALL::LEFT;
    // Four cats of each of the two kinds, so the level meets the multiple-of-four rule; Load uses
    // it without running the checks.
    d.LEFT_WALL.listCages = {cage(0, {A, B, A, B}), cage(1, {B, A, B, A})};
    d.RIGHT_WALL._type = TYPE_WALL::RIGHT;
    d.RIGHT_WALL.listCages = {cage(0, {E, E, E, E}), cage(1, {E, E, E, E})};
    return d;
}

std::optional<LevelLoader::Loaded> LevelLoader::TryResource(const std::string& path, bool* missing) {
    auto text = engine::Resources::LoadText(path);
    // Set only when no text was found. A refused file leaves it false, which lets Load tell a lost
    // file from a damaged one already logged here.
    if (missing) *missing = !text;
    if (!text) return std::nullopt;
    std::string why;
    auto current = Parse(text->text, &why);
    if (!current) {
        Log::Error("Level file " + path + " is damaged (" + why + "); another level is played instead");
        return std::nullopt;
    }
    if (std::string why = Unwinnable(*current); !why.empty()) {
        Log::Error("Level file " + path + " is damaged (" + why + "); another level is played instead");
        return std::nullopt;
    }
    // Two separate parses: the builder rewrites kinds in one copy and never in the other.
    auto converted = Parse(text->text);
    // The second result is used unchecked because the same text has just parsed successfully.
    return Loaded{std::move(*current), std::move(*converted), path};
}

LevelLoader::Loaded LevelLoader::Load(int level) {
    bool missing = false;
    if (auto l = TryResource(ResourcePath(level), &missing)) return std::move(*l);
    // Past the shipped levels a random one is the design; within them a file is lost.
    if (missing && level >= 1 && level <= kShippedLevels) {
        Log::Warning("Level file " + ResourcePath(level) + " is missing; another level is played instead");
    }

    const int drawn = engine::Random::Range(kFallbackFirst, kFallbackEnd);
    const int span = kFallbackEnd - kFallbackFirst;
    for (int i = 0; i < span; ++i) {
        // Starts at the drawn level and wraps, trying each level of the range once: with 47 drawn,
        // the order is 47, 48, 49, then 10 (37 + 3 = 40, 40 % 40 = 0) and on up to 46.
        int n = kFallbackFirst + (drawn - kFallbackFirst + i) % span;
        bool missing = false;
        if (auto l = TryResource(ResourcePath(n), &missing)) return std::move(*l);
        // Only the drawn level's absence is logged, so a wholly missing range does not give forty
        // lines.
        if (i == 0 && missing) Log::Error("Level file " + ResourcePath(n) + " is missing; trying the next levels");
    }
    Log::Error("No playable level file in " + ResourcePath(kFallbackFirst) + " to " +
               ResourcePath(kFallbackEnd - 1) + "; playing the built-in level");
    LevelConfig::Data d = BuiltInLevel();
    // Built a second time so that changing kinds in one copy leaves the other as written.
    LevelConfig::Data copy = BuiltInLevel();
    return Loaded{std::move(d), std::move(copy), ""};
}
