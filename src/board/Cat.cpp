#include "board/Cat.h"

#include "board/LevelJson.h"

void to_json(nlohmann::ordered_json& j, const Cat& c) {
    j = nlohmann::ordered_json::object();
    j["_type"] = ToInt(c._type);
    j["isConverted"] = c.isConverted;
}

void from_json(const nlohmann::ordered_json& j, Cat& c) {
    levjson::RequireObject(j, "a cat");
    // Any number is kept as written: a kind number is only a group label in a level.
    std::int32_t type = ToInt(c._type);
    levjson::ReadInt32(j, "_type", type);
    c._type = ToTypeCat(type);
    levjson::ReadBool(j, "isConverted", c.isConverted);
}
