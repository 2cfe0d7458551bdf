/*
 * Writes a cage as an object with its index and cat list, and reads it back through the levjson
 * helpers.
 */
#include "board/Cage.h"

#include "board/LevelJson.h"

void to_json(nlohmann::ordered_json& j, const Cage& c) {
    j = nlohmann::ordered_json::object();
    j["index"] = c.index;
    j["listCats"] = c.listCats;
}

void from_json(const nlohmann::ordered_json& j, Cage& c) {
    levjson::RequireObject(j, "a cage");
    levjson::ReadInt32(j, "index", c.index);
    levjson::ReadList(j, "listCats", c.listCats);
}
