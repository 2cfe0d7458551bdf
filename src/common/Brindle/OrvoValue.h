#pragma once
// A value kept as text, so settings and saved records can hold numbers, vectors and lists in
// one string field. It converts implicitly from and to each supported type:
//
//   string              as is
//   float, double       three decimals ("1.500")
//   int                 decimal ("42")
//   Vec3                "x;y;z" in shortest float text
//   lists               elements joined by ";" (ints read back without -1 elements)
//
// Reading a text that does not hold the asked type throws ParseError.

#include <string>
#include <vector>

#include "platform/Math.h"

namespace Brindle {

struct OrvoValue {
    std::string Value;

    OrvoValue() = default;
    OrvoValue(std::string value) : Value(std::move(value)) {}  // NOLINT: implicit by design
    OrvoValue(const char* value) : Value(value ? value : "") {}
    OrvoValue(float value);
    OrvoValue(double value);
    OrvoValue(int value);
    OrvoValue(engine::Vec3 value);
    OrvoValue(const std::vector<float>& value);
    OrvoValue(const std::vector<int>& value);
    OrvoValue(const std::vector<std::string>& value);

    const std::string& ToString() const { return Value; }
    float ToFloat() const;
    double ToDouble() const;
    int ToInt() const;
    engine::Vec3 ToVector3() const;  // the first three of its ";" parts
    std::vector<float> ToListFloat() const;
    std::vector<int> ToListInt() const;  // -1 marks a missing entry and is dropped
    std::vector<std::string> ToListString() const;

    operator std::string() const { return Value; }
    operator float() const { return ToFloat(); }
    operator double() const { return ToDouble(); }
    operator int() const { return ToInt(); }
    operator engine::Vec3() const { return ToVector3(); }
    operator std::vector<float>() const { return ToListFloat(); }
    operator std::vector<int>() const { return ToListInt(); }
    operator std::vector<std::string>() const { return ToListString(); }

    bool operator==(const OrvoValue&) const = default;
};

}  // namespace Brindle
