#pragma once
// General helpers for future screens and tools: duration and number texts, ";"-separated
// lists, random picks, viewport rectangles and an arc-shaped jump.
//
// Number text always uses "." as the decimal separator (see NumberText). List texts use ";"
// between elements; a string element that itself holds ";" does not survive a round trip.
// Text that must hold numbers and does not makes the list readers throw ParseError; ToInt
// and ToEnum never throw.

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/Brindle/Bounds.h"
#include "common/Brindle/Curve.h"
#include "common/Brindle/TimeSpan.h"
#include "common/EnumUtil.h"
#include "platform/Platform.h"

namespace Brindle {

class OrvoExtensions {
public:
    // Height share of a jump over its duration: 0 at both ends, 1 at mid-time.
    static const Curve jumpingCurve;
    static const std::map<int, engine::Color> colorByLevel;
    static const std::map<int, std::string> frameByLevel;

    // ---- durations
    static std::string ToStringReadDHMS(TimeSpan time);  // "1d 2h 3m 4s", "2h 3m 4s", "3m 4s", "4s"
    static std::string ToStringRead(TimeSpan time);      // "1:2:3:4"
    static std::string ToStringReadDHM(TimeSpan time);   // "1D 2H 3M", "2H 3M", "3M"
    // "1d 02:03:04"; "02:03:04" (also with no hours when asked); "03:04"
    static std::string ShowTimeSpan(TimeSpan iTimeSpan, bool needToShowHourAsZero = false);
    static std::string ShowTimeSpanHoursMinutesSeconds(TimeSpan iTimeSpan);  // whole total hours: "26:03:04"
    static std::string ShowTimeSpanHoursMinutes(TimeSpan iTimeSpan);         // "26:03"
    // The hour of the day on a 12-hour face, as the clock screens drew it: "00:05am", "12:30pm".
    static std::string ShowTimeSpanHoursMinutesAMPM(TimeSpan iTimeSpan);
    static std::string ShowTimeMMSS(int timeInSeconds);  // "01:05"
    static std::string ShowTimeMSS(int timeInSeconds);   // "1:05"

    // ---- numbers and text
    // Three significant digits and a magnitude suffix: 1234567 -> "1.23M", 5000 -> "5.00K".
    // Digits past those shown are cut, not rounded. Negative values keep their sign in front.
    static std::string ToShortString(double iValue);
    static std::string ToRoman(int number);  // 1..3999, else ""
    static int ToInt(std::string_view input);  // 0 when the text is not a whole number
    static std::string Break(std::string_view input);  // the two characters \n become a line break
    static void SetText(engine::Text* txt, std::string content);
    // The declared value with this name (surrounding spaces ignored); none when no value of
    // E has that name.
    template <class E>
    static std::optional<E> ToEnum(std::string_view value, bool ignoreCase = false);

    // ---- lists
    static std::string ToStringLine(const std::vector<int>& list);
    static std::string ToStringLine(const std::vector<float>& list);
    static std::string ToStringLine(const std::vector<std::string>& list);
    // Empty text gives an empty list. Throws ParseError for a part that is not a whole number.
    static std::vector<int> ToListInt(std::string_view str, std::optional<int> ignoreValue = std::nullopt);
    static std::vector<float> ToListFloat(std::string_view str);  // throws ParseError like ToListInt
    static std::vector<std::string> ToListString(std::string_view str);  // empty parts kept

    template <class T>
    static int IndexOf(const std::vector<T>& arr, const std::type_identity_t<T>& ele);
    template <class T>
    static std::vector<T> Insert(const std::vector<T>& arr, std::type_identity_t<T> ele);
    // In place on the engine's random source; returns `ts`.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& ts);
    template <std::ranges::forward_range R>
    static std::optional<std::ranges::range_value_t<R>> GetRandom(const R& enumerable);
    // `count` distinct positions in drawing order, or every element when there are no more.
    template <std::ranges::forward_range R>
    static std::vector<std::ranges::range_value_t<R>> GetRandom(const R& enumerable, int count);

    // ---- screen and motion
    // The viewport rectangle covering the box seen by `cam`; empty without a camera.
    static engine::Rect GetViewportRect(const Bounds& bounds, const engine::Camera* cam);
    static engine::Vec2 GetViewportPos(const engine::Node* element);
    static engine::Vec2 CalculateViewportPos(const engine::Node* element);
    // Moves `jumper` along an arc to `endPos` over `jumpTime` seconds of game time, on the
    // shared CoroutineRunner. At mid-time the jumper is `height` plus the height difference of
    // the two ends above the straight path. `actionEnd` runs once: just before the jumper
    // lands, or when the jumper is destroyed on the way.
    static engine::RoutineHandle JumpTo(engine::Node* jumper, engine::Vec3 endPos, float height, float jumpTime,
                                        std::function<void()> actionEnd = {},
                                        std::optional<engine::Vec3> startPos = std::nullopt);

private:
    static engine::Routine JumpRoutine(engine::Ref<engine::Node> jumper, engine::Vec3 endPos, float height,
                                       float jumpTime, std::function<void()> actionEnd,
                                       std::optional<engine::Vec3> startPos);
    static bool SameName(std::string_view a, std::string_view b, bool ignoreCase);
    static std::string_view TrimSpaces(std::string_view s);
};

// ---- template implementations

template <class E>
std::optional<E> OrvoExtensions::ToEnum(std::string_view value, bool ignoreCase) {
    std::string_view name = TrimSpaces(value);
    const auto& names = EnumTraits<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (SameName(names[i], name, ignoreCase)) return EnumTraits<E>::values[i];
    }
    return std::nullopt;
}

template <class T>
int OrvoExtensions::IndexOf(const std::vector<T>& arr, const std::type_identity_t<T>& ele) {
    auto it = std::find(arr.begin(), arr.end(), ele);
    return it == arr.end() ? -1 : static_cast<int>(it - arr.begin());
}

template <class T>
std::vector<T> OrvoExtensions::Insert(const std::vector<T>& arr, std::type_identity_t<T> ele) {
    std::vector<T> out;
    out.reserve(arr.size() + 1);
    out.insert(out.end(), arr.begin(), arr.end());
    out.push_back(std::move(ele));
    return out;
}

template <class T>
std::vector<T>& OrvoExtensions::Shuffle(std::vector<T>& ts) {
    const int n = static_cast<int>(ts.size());
    for (int i = 0; i < n - 1; ++i) {
        int j = engine::Random::Range(i, n);
        using std::swap;
        swap(ts[static_cast<std::size_t>(i)], ts[static_cast<std::size_t>(j)]);
    }
    return ts;
}

template <std::ranges::forward_range R>
std::optional<std::ranges::range_value_t<R>> OrvoExtensions::GetRandom(const R& enumerable) {
    const auto n = static_cast<int>(std::ranges::distance(enumerable));
    if (n <= 0) return std::nullopt;
    return *std::ranges::next(std::ranges::begin(enumerable), engine::Random::Range(0, n));
}

template <std::ranges::forward_range R>
std::vector<std::ranges::range_value_t<R>> OrvoExtensions::GetRandom(const R& enumerable, int count) {
    std::vector<std::ranges::range_value_t<R>> all(std::ranges::begin(enumerable), std::ranges::end(enumerable));
    const int n = static_cast<int>(all.size());
    if (count >= n) return all;
    // Positions, not values, count as taken: a list with repeated values still ends.
    std::vector<bool> taken(all.size(), false);
    std::vector<std::ranges::range_value_t<R>> out;
    while (static_cast<int>(out.size()) < count) {
        int k = engine::Random::Range(0, n);
        if (taken[static_cast<std::size_t>(k)]) continue;
        taken[static_cast<std::size_t>(k)] = true;
        out.push_back(all[static_cast<std::size_t>(k)]);
    }
    return out;
}

}  // namespace Brindle
