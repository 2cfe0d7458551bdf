/*
 * Converts a wall to and from JSON, leaving the cages to their own conversion; the ordered object
 * keeps _type in front.
 */
#include "board/Wall.h"

#include "board/LevelJson.h"

void to_json(nlohmann::ordered_json& j, const Wall& w) {
    j = nlohmann::ordered_json::object();
    j["_type"] = static_cast<std::int32_t>(w._type);
    j["listCages"] = w.listCages;
}

void from_json(const nlohmann::ordered_json& j, Wall& w) {
    levjson::RequireObject(j, "a wall");
    // ReadInt32 fills a plain integer, so the enum passes through one, starting from the value w
    // already has.
    auto type = static_cast<std::int32_t>(w._type);
    levjson::ReadInt32(j, "_type", type);
    w._type = static_cast<TYPE_WALL>(type);
    levjson::ReadList(j, "listCages", w.listCages);
}
