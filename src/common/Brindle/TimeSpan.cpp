#include "common/Brindle/TimeSpan.h"

#include <cmath>

namespace Brindle {

TimeSpan TimeSpan::FromSeconds(double seconds) {
    if (std::isnan(seconds)) return {};
    // Well inside the int64 range, and still longer than any timer a game shows.
    constexpr double kLimitMs = 9.0e18;
    double ms = std::round(seconds * kMsPerSecond);
    if (ms > kLimitMs) ms = kLimitMs;
    if (ms < -kLimitMs) ms = -kLimitMs;
    return FromMilliseconds(static_cast<std::int64_t>(ms));
}

}  // namespace Brindle
