/*
 * Every constructor turns its argument into text at once, and every reader parses that text anew
 * on each call, so whatever precision the text lacks is gone for good.
 */
#include "common/Brindle/OrvoValue.h"

#include "common/Brindle/NumberText.h"
#include "common/Brindle/OrvoExtensions.h"
#include "common/Brindle/ParseError.h"

namespace Brindle {

// Three decimals are all that survive: 0.0004f is stored as "0.000" and reads back as 0. The Vec3
// constructor does not cut its parts this way.
OrvoValue::OrvoValue(float value) : Value(NumberText::Fixed(value, 3)) {}
OrvoValue::OrvoValue(double value) : Value(NumberText::Fixed(value, 3)) {}
OrvoValue::OrvoValue(int value) : Value(std::to_string(value)) {}
OrvoValue::OrvoValue(engine::Vec3 value)
    : Value(NumberText::Float(value.x) + ";" + NumberText::Float(value.y) + ";" + NumberText::Float(value.z)) {}
OrvoValue::OrvoValue(const std::vector<float>& value) : Value(OrvoExtensions::ToStringLine(value)) {}
OrvoValue::OrvoValue(const std::vector<int>& value) : Value(OrvoExtensions::ToStringLine(value)) {}
OrvoValue::OrvoValue(const std::vector<std::string>& value) : Value(OrvoExtensions::ToStringLine(value)) {}

float OrvoValue::ToFloat() const { return NumberText::ParseFloat(Value); }
double OrvoValue::ToDouble() const { return NumberText::ParseDouble(Value); }
int OrvoValue::ToInt() const { return NumberText::ParseInt(Value); }

engine::Vec3 OrvoValue::ToVector3() const {
    std::vector<float> parts = OrvoExtensions::ToListFloat(Value);
    // The list reader accepts any length, so "1;2" gets this far and must be stopped before
    // parts[2] is read. "1;2;3;4" passes and its fourth number is ignored.
    if (parts.size() < 3) throw ParseError("\"" + Value + "\" does not hold three numbers");
    return {parts[0], parts[1], parts[2]};
}

std::vector<float> OrvoValue::ToListFloat() const { return OrvoExtensions::ToListFloat(Value); }
// Dropping entries shifts the later ones: "4;-1;7" reads as {4, 7}.
std::vector<int> OrvoValue::ToListInt() const { return OrvoExtensions::ToListInt(Value, -1); }
std::vector<std::string> OrvoValue::ToListString() const { return OrvoExtensions::ToListString(Value); }

}  // namespace Brindle
