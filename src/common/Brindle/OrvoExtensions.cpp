/*
 * Formats durations and numbers for display, joins and splits lists in text, measures boxes on
 * screen and moves nodes along a jump arc. Lists pass through JoinLine and SplitLine, which share
 * ';' as the separator. JumpTo hands JumpRoutine to the CoroutineRunner, where it moves the node
 * once per frame, shaped by jumpingCurve, until the time is up or the node is gone.
 */
#include "common/Brindle/OrvoExtensions.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "common/Brindle/CoroutineRunner.h"
#include "common/Brindle/NumberText.h"

namespace Brindle {

using engine::Vec3;

// Each key is time, value, in and out tangent, in and out weight. The curve is 0 at both ends and
// 1 halfway, so the arc JumpRoutine adds vanishes at the start and at the landing.
const Curve OrvoExtensions::jumpingCurve{
    {0.0f, 0.0f, 6.2f, 6.2f, 0.333f, 0.17f},
    {0.5f, 1.0f, 0.0f, 0.0f, 0.5f, 0.5f},
    {1.0f, 0.0f, -6.2f, -6.2f, 0.17f, 0.333f},
};

const std::map<int, engine::Color> OrvoExtensions::colorByLevel{
    {0, {1, 1, 1, 1}},
    {1, {0.25f, 1, 0.3f, 1}},
    {2, {0.9f, 0.25f, 1, 1}},
};

const std::map<int, std::string> OrvoExtensions::frameByLevel{
    {0, "frame_0"},
    {1, "frame_1"},
    {2, "frame_2"},
};

namespace {

std::string Num(long long v) { return std::to_string(v); }
std::string Two(long long v) { return NumberText::Padded(v, 2); }

template <class T, class F>
std::string JoinLine(const std::vector<T>& list, F text) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ';';
        out += text(list[i]);
    }
    return out;
}

// The part after the last ';' is passed on too: "1;;2" gives "1", "" and "2", and an empty text
// gives one empty part. The list readers therefore return early on empty text.
template <class F>
void SplitLine(std::string_view str, F each) {
    std::size_t from = 0;
    while (true) {
        std::size_t at = str.find(';', from);
        each(str.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return;
        from = at + 1;
    }
}

// The general format with three significant digits, exponent as "E+95".
std::string G3(double v) {
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 3);
    std::string out(buf, ec == std::errc() ? end : buf);
    for (char& c : out) {
        if (c == 'e') c = 'E';
    }
    return out;
}

// Cut (towards zero) to two decimals, working on the decimal text so that 0.29 stays 0.29
// instead of falling to 0.28 through binary multiplication.
std::string CutToHundredths(double v) {
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string text(buf, ec == std::errc() ? end : buf);
    // The point and two digits stay: 0.999 becomes "0.99", and 0.001 becomes "0.00", which prints
    // as "0".
    if (auto dot = text.find('.'); dot != std::string::npos && text.size() > dot + 3) text.resize(dot + 3);
    double cut = NumberText::TryDouble(text).value_or(0);
    return NumberText::Double(cut == 0 ? 0.0 : cut);
}

}  // namespace

// ---- durations

std::string OrvoExtensions::ToStringReadDHMS(TimeSpan t) {
    // Starts at the largest unit above zero and keeps the smaller ones even at zero: one hour and
    // five seconds give "1h 0m 5s".
    if (t.Days() > 0) return Num(t.Days()) + "d " + Num(t.Hours()) + "h " + Num(t.Minutes()) + "m " + Num(t.Seconds()) + "s";
    if (t.Hours() > 0) return Num(t.Hours()) + "h " + Num(t.Minutes()) + "m " + Num(t.Seconds()) + "s";
    if (t.Minutes() > 0) return Num(t.Minutes()) + "m " + Num(t.Seconds()) + "s";
    return Num(t.Seconds()) + "s";
}

std::string OrvoExtensions::ToStringRead(TimeSpan t) {
    // A custom duration format prints magnitudes only; the sign is not part of it.
    auto mag = [](long long v) { return Num(std::llabs(v)); };
    return mag(t.Days()) + ":" + mag(t.Hours()) + ":" + mag(t.Minutes()) + ":" + mag(t.Seconds());
}

// Seconds are dropped, not rounded: 59 seconds give "0M".
std::string OrvoExtensions::ToStringReadDHM(TimeSpan t) {
    if (t.Days() > 0) return Num(t.Days()) + "D " + Num(t.Hours()) + "H " + Num(t.Minutes()) + "M";
    if (t.Hours() > 0) return Num(t.Hours()) + "H " + Num(t.Minutes()) + "M";
    return Num(t.Minutes()) + "M";
}

// Three minutes and five seconds are "03:05", or "00:03:05" with needToShowHourAsZero.
std::string OrvoExtensions::ShowTimeSpan(TimeSpan t, bool needToShowHourAsZero) {
    if (t.Days() > 0) return Num(t.Days()) + "d " + Two(t.Hours()) + ":" + Two(t.Minutes()) + ":" + Two(t.Seconds());
    if (t.Hours() > 0 || needToShowHourAsZero) return Two(t.Hours()) + ":" + Two(t.Minutes()) + ":" + Two(t.Seconds());
    return Two(t.Minutes()) + ":" + Two(t.Seconds());
}

std::string OrvoExtensions::ShowTimeSpanHoursMinutesSeconds(TimeSpan t) {
    // The total, cut to whole hours, carries the days: one day and two hours show as 26.
    auto hours = static_cast<long long>(t.TotalHours());
    return Two(hours) + ":" + Two(t.Minutes()) + ":" + Two(t.Seconds());
}

std::string OrvoExtensions::ShowTimeSpanHoursMinutes(TimeSpan t) {
    auto hours = static_cast<long long>(t.TotalHours());
    return Two(hours) + ":" + Two(t.Minutes());
}

std::string OrvoExtensions::ShowTimeSpanHoursMinutesAMPM(TimeSpan t) {
    int h = t.Hours();
    // Hours up to 12 stay and later ones lose 12: 0:05 is "00:05am", 12:05 is "12:05pm" and 13:05
    // is "01:05pm".
    int shown = h < 13 ? h : h - 12;
    return Two(shown) + ":" + Two(t.Minutes()) + (h > 11 ? "pm" : "am");
}

// Minutes are not carried into hours: 3725 seconds are "62:05".
std::string OrvoExtensions::ShowTimeMMSS(int timeInSeconds) {
    return Two(timeInSeconds / 60) + ":" + Two(timeInSeconds % 60);
}

std::string OrvoExtensions::ShowTimeMSS(int timeInSeconds) {
    return NumberText::Padded(timeInSeconds / 60, 1) + ":" + Two(timeInSeconds % 60);
}

// ---- numbers and text

std::string OrvoExtensions::ToShortString(double iValue) {
    if (std::isnan(iValue)) return "???";
    if (iValue == 0) return "0";
    // The steps below read digits off the text, which only works for the magnitude.
    if (iValue < 0) return "-" + ToShortString(-iValue);
    if (std::isinf(iValue)) return G3(iValue);

    // Scientific form gives the power of ten and six rounded digits: 1234567 becomes
    // "1.23457e+06". The exponent picks the suffix and the digits are then cut, which ends in
    // "1.23M".
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, iValue, std::chars_format::scientific, 5);
    std::string text(buf, ec == std::errc() ? end : buf);
    auto e = text.find('e');
    if (e == std::string::npos) return G3(iValue);
    std::string mantissa = text.substr(0, e);
    int exponent = NumberText::TryInt(text.substr(e + 1)).value_or(0);

    // The exponent is that of the rounded text, so 999.9999 already has 3 here and goes on to
    // become "1.00K". Smaller values get no suffix: below 1 they keep two decimals, otherwise they
    // are floored.
    if (exponent <= 2) {
        if (iValue < 1) return CutToHundredths(iValue);
        return Num(static_cast<long long>(std::floor(iValue)));
    }
    // Exponent 92 is band 30, "zz"; from 93 on the letter would run past z.
    if (exponent >= 93) return G3(iValue);

    std::string digits;
    for (char c : mantissa) {
        if (c != '.') digits += c;
    }
    // One to three digits stand before the point and two after it: 12345 has exponent 4, so lead
    // is 2 and "1234" becomes "12.34", shown with K.
    const int lead = exponent % 3 + 1;
    std::string out = digits.substr(0, static_cast<std::size_t>(lead + 2));
    out.insert(static_cast<std::size_t>(lead), ".");

    static constexpr const char* kNamed[] = {"K", "M", "B", "T"};
    const int band = exponent / 3;  // 1 = thousands
    if (band <= 4) return out + kNamed[band - 1];
    // Band 5, from 1e15 on, is "aa" and band 6 is "bb".
    char letter = static_cast<char>('a' + (band - 5));
    return out + letter + letter;
}

std::string OrvoExtensions::ToRoman(int number) {
    if (number < 1 || number > 3999) return "";
    // The values must fall, with the subtractive pairs in their places, since the loop takes the
    // largest that fits: 1994 is taken as M, CM, XC and IV.
    static constexpr std::pair<int, const char*> kTable[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},   {4, "IV"},  {1, "I"},
    };
    std::string out;
    for (auto [value, glyphs] : kTable) {
        while (number >= value) {
            out += glyphs;
            number -= value;
        }
    }
    return out;
}

// Text that is no number and a number too large for int both give 0, just as "0" does.
int OrvoExtensions::ToInt(std::string_view input) { return NumberText::TryInt(input).value_or(0); }

std::string OrvoExtensions::Break(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        // Only a backslash followed by n is replaced; the length test keeps a backslash at the
        // very end as it is.
        if (input[i] == '\\' && i + 1 < input.size() && input[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += input[i];
        }
    }
    return out;
}

void OrvoExtensions::SetText(engine::Text* txt, std::string content) {
    if (txt) txt->text = std::move(content);
}

bool OrvoExtensions::SameName(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    if (!ignoreCase) return a == b;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, without the locale; other bytes must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Line breaks stay. The result is a view into the caller's text, which must outlive it.
std::string_view OrvoExtensions::TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// ---- lists

std::string OrvoExtensions::ToStringLine(const std::vector<int>& list) {
    return JoinLine(list, [](int v) { return std::to_string(v); });
}

std::string OrvoExtensions::ToStringLine(const std::vector<float>& list) {
    return JoinLine(list, [](float v) { return NumberText::Float(v); });
}

std::string OrvoExtensions::ToStringLine(const std::vector<std::string>& list) {
    return JoinLine(list, [](const std::string& v) { return v; });
}

std::vector<int> OrvoExtensions::ToListInt(std::string_view str, std::optional<int> ignoreValue) {
    std::vector<int> out;
    if (str.empty()) return out;
    // A part that is no whole number, an empty one included, makes ParseInt throw, and the list
    // read so far is lost. With ignoreValue 0, "1;0;2" gives 1 and 2.
    SplitLine(str, [&](std::string_view part) {
        int v = NumberText::ParseInt(part);
        if (!ignoreValue || v != *ignoreValue) out.push_back(v);
    });
    return out;
}

std::vector<float> OrvoExtensions::ToListFloat(std::string_view str) {
    std::vector<float> out;
    if (str.empty()) return out;
    SplitLine(str, [&](std::string_view part) { out.push_back(NumberText::ParseFloat(part)); });
    return out;
}

std::vector<std::string> OrvoExtensions::ToListString(std::string_view str) {
    std::vector<std::string> out;
    if (str.empty()) return out;
    // Parts are copied untouched, spaces and empty ones included, so "a;;b" gives three strings.
    SplitLine(str, [&](std::string_view part) { out.emplace_back(part); });
    return out;
}

// ---- screen and motion

engine::Rect OrvoExtensions::GetViewportRect(const Bounds& bounds, const engine::Camera* cam) {
    if (!cam) return {};
    Vec3 lo = bounds.min(), hi = bounds.max();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    // The bits of corner choose a side per axis: corner 5 takes hi.x, lo.y and hi.z. All eight are
    // projected because a turned camera can put any of them at the edge.
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        Vec3 v = cam->WorldToViewportPoint(p);
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

engine::Vec2 OrvoExtensions::GetViewportPos(const engine::Node*) { return {0, 0}; }
engine::Vec2 OrvoExtensions::CalculateViewportPos(const engine::Node*) { return {0, 0}; }

engine::RoutineHandle OrvoExtensions::JumpTo(engine::Node* jumper, Vec3 endPos, float height, float jumpTime,
                                             std::function<void()> actionEnd, std::optional<Vec3> startPos) {
    return CoroutineRunner::Run(JumpRoutine(jumper, endPos, height, jumpTime, std::move(actionEnd), startPos));
}

// The parameters are taken by value because they must live on in the coroutine between frames. The
// Ref lets the routine notice that the jumper was destroyed meanwhile.
engine::Routine OrvoExtensions::JumpRoutine(engine::Ref<engine::Node> jumper, Vec3 endPos, float height,
                                            float jumpTime, std::function<void()> actionEnd,
                                            std::optional<Vec3> startPos) {
    float t = 0;
    Vec3 start{};
    float arc = height;
    if (engine::Node* j = jumper.Get()) {
        // The height difference is added so that a jump to a higher place still rises above it:
        // from y 0 to y 3 with height 2, arc is 5 and the halfway point lies at 1.5 + 5 = 6.5.
        arc = height + std::fabs(j->position().y - endPos.y);
        start = startPos ? *startPos : j->position();
        j->SetPosition(start);
    }
    while (true) {
        // Written as "not before the end" so a duration that is not a number still lands.
        if (!(t < jumpTime)) {
            // The callback may destroy the node, so the reference is looked up again after it. A
            // node that remains ends at endPos, even if the callback moved it.
            if (actionEnd) actionEnd();
            if (engine::Node* j = jumper.Get()) j->SetPosition(endPos);
            co_return;
        }
        engine::Node* j = jumper.Get();
        if (!j) {
            // A jumper that is gone still ends the jump with the callback, so code waiting for it
            // is not left hanging.
            if (actionEnd) actionEnd();
            co_return;
        }
        // The test above let only a jumpTime greater than t through, so a zero duration never
        // reaches this division.
        float s = t / jumpTime;
        j->SetPosition(start + (endPos - start) * engine::Clamp01(s) + Vec3{0, 1, 0} * (jumpingCurve.Evaluate(s) * arc));
        // Time is added after the placement, so the first pass shows the node at its start.
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

}  // namespace Brindle
