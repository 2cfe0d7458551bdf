#pragma once
// One cage of a column in a level: its position in the column and its seats from the
// closed end (seat 0) upward. A file may list fewer than four seats; the rest are empty.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Cat.h"

class Cage {
public:
    std::int32_t index = 0;
    std::vector<Cat> listCats;

    bool operator==(const Cage&) const = default;
};

void to_json(nlohmann::ordered_json& j, const Cage& c);
void from_json(const nlohmann::ordered_json& j, Cage& c);
