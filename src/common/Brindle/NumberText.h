#pragma once
// Number text of the Brindle helpers. The decimal separator is always "." whatever the
// machine's locale, so stored values read back the same everywhere; nothing here consults
// the C locale.
//
// Parsing accepts surrounding spaces and a leading sign, and nothing else around the number.

#include <optional>
#include <string>
#include <string_view>

namespace Brindle {

class NumberText {
public:
    // Shortest text that reads back as the same value ("1.5", "100", "1e+10", "nan").
    static std::string Float(float v);
    static std::string Double(double v);
    // Exactly `decimals` digits after the point ("0.000" is Fixed(v, 3)).
    static std::string Fixed(double v, int decimals);
    // At least `minDigits` digits, the sign in front: Padded(-5, 2) is "-05".
    static std::string Padded(long long v, int minDigits);

    static std::optional<int> TryInt(std::string_view text);
    static std::optional<float> TryFloat(std::string_view text);
    static std::optional<double> TryDouble(std::string_view text);

    // As the Try forms, throwing ParseError naming the text on failure.
    static int ParseInt(std::string_view text);
    static float ParseFloat(std::string_view text);
    static double ParseDouble(std::string_view text);
};

}  // namespace Brindle
