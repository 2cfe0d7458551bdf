/*
 * Turns tutorial JSON into step lists and hands out one shared, changeable configuration per path.
 * Load asks the resource store first; on a miss it reads the text, lets Parse build the object
 * through ReadStep, and registers the outcome whether or not that worked. The checks on the JSON
 * report by throwing, and Parse turns this into a null pointer and an error text.
 */
#include "board/TutorialConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "board/LevelJson.h"
#include "platform/Platform.h"

namespace {

using levjson::Json;

TutorialConfig::StepTutorial ReadStep(const Json& j) {
    levjson::RequireObject(j, "a step");
    TutorialConfig::StepTutorial s;
    const Json* pos = levjson::Member(j, "PosTut");
    if (!pos) throw std::runtime_error("a step has no PosTut");
    levjson::RequireObject(*pos, "PosTut");
    // Read as a plain number so that the range check comes before the cast; PosTut then holds only
    // LEFT or RIGHT.
    std::int32_t wall = 0;
    levjson::ReadInt32(*pos, "TypeWall", wall);
    if (wall != 0 && wall != 1) throw std::runtime_error("TypeWall " + std::to_string(wall) + " is not 0 or 1");
    s.PosTut.TypeWall = static_cast<TYPE_WALL>(wall);
    levjson::ReadInt32(*pos, "CageNumber", s.PosTut.CageNumber);
    if (s.PosTut.CageNumber < 0) throw std::runtime_error("CageNumber is negative");
    levjson::ReadBool(j, "isCompleted", s.isCompleted);
    return s;
}

}  // namespace

std::shared_ptr<TutorialConfig> TutorialConfig::Parse(std::string_view text, std::string* error) {
    // With exceptions off, bad syntax comes back as a discarded value, which has to be tested
    // before anything is read from it.
    auto json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    auto fail = [&](std::string why) -> std::shared_ptr<TutorialConfig> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (json.is_discarded()) return fail("it is not valid JSON");
    auto config = std::make_shared<TutorialConfig>();
    try {
        levjson::RequireObject(json, "the file");
        const Json* list = levjson::Member(json, "data");
        if (!list || !list->is_array()) throw std::runtime_error("\"data\" is not a list");
        for (const Json& e : *list) {
            levjson::RequireObject(e, "an entry");
            Data d;
            // The level is read before the steps because the error below names it.
            levjson::ReadInt32(e, "Level", d.Level);
            if (const Json* steps = levjson::Member(e, "Steps")) {
                if (!steps->is_array()) throw std::runtime_error("Steps of level " + std::to_string(d.Level) + " is not a list");
                for (const Json& s : *steps) d.Steps.push_back(ReadStep(s));
            }
            config->data.push_back(std::move(d));
        }
    } catch (const std::exception& e) {
        // One bad step fails the whole text: the entries already read are dropped with config.
        return fail(e.what());
    }
    return config;
}

std::shared_ptr<TutorialConfig> TutorialConfig::Load(std::string_view path) {
    auto& res = engine::Engine::Current().resources();
    // Kept as a shared asset so every load of the run sees the same completed marks.
    if (auto cached = res.LoadAsset<std::shared_ptr<TutorialConfig>>(path)) return *cached;
    std::shared_ptr<TutorialConfig> config;
    if (auto text = res.LoadText(path)) {
        std::string error;
        config = Parse(text->text, &error);
        if (!config) engine::Log::Error("TutorialConfig " + text->path + " is damaged (" + error + "); no tutorials");
    } else {
        engine::Log::Warning("TutorialConfig " + std::string(path) + " is missing; no tutorials");
    }
    // A failed load registers an empty configuration, so the next call for this path finds it and
    // does not log again, and callers get no null.
    if (!config) config = std::make_shared<TutorialConfig>();
    // Only the stored pointer is const; the configuration behind it stays writable, so marks can
    // be set through a cached copy.
    res.RegisterAsset<std::shared_ptr<TutorialConfig>>(std::string(path),
                                                      std::make_shared<const std::shared_ptr<TutorialConfig>>(config));
    return config;
}

// The pointer leads into data, so adding or removing entries can invalidate it.
TutorialConfig::Data* TutorialConfig::Find(int level) {
    for (Data& d : data) {
        if (d.Level == level) return &d;
    }
    return nullptr;
}
