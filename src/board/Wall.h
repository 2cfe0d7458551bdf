#pragma once
// One column of cages in a level. `_type` is written for the record's sake; which column
// a wall is comes from the property that holds it.

#include <vector>

#include <nlohmann/json.hpp>

#include "board/Cage.h"
#include "board/TYPE_CAT.h"

class Wall {
public:
    TYPE_WALL _type = TYPE_WALL::LEFT;
    std::vector<Cage> listCages;

    bool operator==(const Wall&) const = default;
};

void to_json(nlohmann::ordered_json& j, const Wall& w);
void from_json(const nlohmann::ordered_json& j, Wall& w);
