#pragma once
// The forms of the ad services' keys and unit identifiers. The services accept any value of
// the right form; the values themselves belong to each build's configuration.

#include <string_view>

namespace engine {

class AdIdFormat {
public:
    // Mediation SDK key: 86 characters of letters, digits, '_' and '-'.
    static bool IsSdkKey(std::string_view s);
    // Mediation ad unit: 16 hexadecimal digits.
    static bool IsMediationUnit(std::string_view s);
    // AdMob ad unit: "ca-app-pub-", 16 digits, "/", 10 digits.
    static bool IsAdmobUnit(std::string_view s);
};

}  // namespace engine
