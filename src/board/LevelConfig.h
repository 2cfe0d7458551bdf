#pragma once
// A level: the left and the right column of cages. `LevelConfig` is the asset form holding
// one level; the game reads levels as JSON text into `LevelConfig::Data`.

#include <nlohmann/json.hpp>

#include "board/Wall.h"

class LevelConfig {
public:
    class Data {
    public:
        Wall LEFT_WALL;
        Wall RIGHT_WALL;

        bool operator==(const Data&) const = default;
    };

    Data data;
};

void to_json(nlohmann::ordered_json& j, const LevelConfig::Data& d);
// Both walls must be present; a missing one throws.
void from_json(const nlohmann::ordered_json& j, LevelConfig::Data& d);
