#pragma once
// Converts between OrvoValue and loosely typed values, for tools that handle fields by type
// at run time (inspectors, config loaders).
//
// Accepted both ways: OrvoValue itself, std::string, float, double, int, engine::Vec3 and
// lists (std::vector) of float, int and std::string; from a value also const char*. Any
// other type is refused: the queries say no and the conversions return nothing, they never
// throw.

#include <any>
#include <optional>
#include <typeindex>

#include "common/Brindle/OrvoValue.h"

namespace Brindle {

class OrvoValueTypeConverter {
public:
    bool CanConvertFrom(std::type_index sourceType) const;
    bool CanConvertTo(std::type_index destinationType) const;
    // None when the value is empty or of a refused type.
    std::optional<OrvoValue> ConvertFrom(const std::any& value) const;
    // Empty when the type is refused or the text does not hold a value of that type.
    std::any ConvertTo(const OrvoValue& value, std::type_index destinationType) const;
};

}  // namespace Brindle
