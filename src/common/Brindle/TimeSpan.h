#pragma once
// A signed duration kept in whole milliseconds, split into days, hours (0-23), minutes and
// seconds the way countdown texts need them. The components of a negative duration are
// negative (or zero).

#include <compare>
#include <cstdint>

namespace Brindle {

class TimeSpan {
public:
    static constexpr std::int64_t kMsPerSecond = 1000;
    static constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;
    static constexpr std::int64_t kMsPerHour = 60 * kMsPerMinute;
    static constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;

    constexpr TimeSpan() = default;
    constexpr TimeSpan(int days, int hours, int minutes, int seconds)
        : ms_(days * kMsPerDay + hours * kMsPerHour + minutes * kMsPerMinute + seconds * kMsPerSecond) {}
    constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}

    // Rounded to the nearest millisecond; not-a-number gives zero and the far ends of the
    // range are clamped, so a broken timer reads as a short one rather than garbage.
    static TimeSpan FromSeconds(double seconds);
    static constexpr TimeSpan FromMilliseconds(std::int64_t ms) {
        TimeSpan t;
        t.ms_ = ms;
        return t;
    }

    // Whole days run past the 32-bit range for the longest durations (about 10^11 days).
    constexpr std::int64_t Days() const { return ms_ / kMsPerDay; }
    constexpr int Hours() const { return static_cast<int>(ms_ / kMsPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ms_ / kMsPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ms_ / kMsPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ms_ % kMsPerSecond); }
    constexpr double TotalHours() const { return static_cast<double>(ms_) / kMsPerHour; }
    constexpr double TotalSeconds() const { return static_cast<double>(ms_) / kMsPerSecond; }
    constexpr std::int64_t TotalMilliseconds() const { return ms_; }

    constexpr bool operator==(const TimeSpan&) const = default;
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ms_ = 0;
};

}  // namespace Brindle
