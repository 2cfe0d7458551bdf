#pragma once
// One seat of a cage in a level: the kind of the cat sitting there, or NULL_ for none.

#include <nlohmann/json.hpp>

#include "board/TYPE_CAT.h"

class Cat {
public:
    TYPE_CAT _type = TYPE_CAT::NULL_;
    // Set once the board builder has given this cat a skin kind; such a cat keeps its kind.
    bool isConverted = false;

    bool operator==(const Cat&) const = default;
};

void to_json(nlohmann::ordered_json& j, const Cat& c);
void from_json(const nlohmann::ordered_json& j, Cat& c);
