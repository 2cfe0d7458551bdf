/*
 * Writes a level as a JSON object of two walls and reads it back, refusing one that lacks either
 * wall.
 */
#include "board/LevelConfig.h"

#include <stdexcept>

#include "board/LevelJson.h"

void to_json(nlohmann::ordered_json& j, const LevelConfig::Data& d) {
    j = nlohmann::ordered_json::object();
    j["LEFT_WALL"] = d.LEFT_WALL;
    j["RIGHT_WALL"] = d.RIGHT_WALL;
}

void from_json(const nlohmann::ordered_json& j, LevelConfig::Data& d) {
    levjson::RequireObject(j, "the level");
    for (const char* key : {"LEFT_WALL", "RIGHT_WALL"}) {
        const auto* w = levjson::Member(j, key);
        if (!w) throw std::runtime_error(std::string("it has no ") + key);
        // The keys differ in their first letter, so that letter alone picks the wall to fill.
        from_json(*w, key[0] == 'L' ? d.LEFT_WALL : d.RIGHT_WALL);
    }
}
