/*
 * Converts numbers to and from text with to_chars and from_chars, which ignore the locale. The
 * Parse functions call the Try functions, which share TryNumber: it trims, drops a plus and
 * accepts the text only when all of it is one number. Where a Try function returns nullopt, the
 * matching Parse function throws through Fail.
 */
#include "common/Brindle/NumberText.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include "common/Brindle/ParseError.h"

namespace Brindle {

namespace {

// from_chars neither skips leading spaces nor reads past trailing ones, so both would make
// TryNumber refuse the text.
std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes a minus but not a plus; "+-1" must still fail.
std::string_view DropPlus(std::string_view s) {
    // A lone "+" is left in place and then fails in from_chars.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

template <class T, class... Fmt>
std::optional<T> TryNumber(std::string_view text, Fmt... fmt) {
    std::string_view s = DropPlus(Trim(text));
    if (s.empty()) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, fmt...);
    // Stopping early is a failure, so "12abc" and, for an int, "1.5" give nullopt; so does a value
    // out of range for T.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

template <class T>
std::string Shortest(T v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// The noreturn mark lets the Parse functions end on this call without a return.
[[noreturn]] void Fail(std::string_view kind, std::string_view text) {
    throw ParseError("\"" + std::string(text) + "\" is not " + std::string(kind));
}

}  // namespace

std::string NumberText::Float(float v) { return Shortest(v); }
std::string NumberText::Double(double v) { return Shortest(v); }

std::string NumberText::Fixed(double v, int decimals) {
    // 400 covers the widest double in fixed form with a few decimals.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // When the digits do not fit in buf, the shortest form is returned instead.
    return ec == std::errc() ? std::string(buf, end) : Shortest(v);
}

std::string NumberText::Padded(long long v, int minDigits) {
    // The magnitude is taken in unsigned arithmetic because negating the smallest long long would
    // overflow.
    std::string digits = std::to_string(v < 0 ? -static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v));
    // The sign is added after the padding, so it does not count towards minDigits.
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

std::optional<int> NumberText::TryInt(std::string_view text) { return TryNumber<int>(text, 10); }
std::optional<float> NumberText::TryFloat(std::string_view text) {
    return TryNumber<float>(text, std::chars_format::general);
}
std::optional<double> NumberText::TryDouble(std::string_view text) {
    return TryNumber<double>(text, std::chars_format::general);
}

int NumberText::ParseInt(std::string_view text) {
    if (auto v = TryInt(text)) return *v;
    Fail("a whole number", text);
}

float NumberText::ParseFloat(std::string_view text) {
    if (auto v = TryFloat(text)) return *v;
    Fail("a number", text);
}

double NumberText::ParseDouble(std::string_view text) {
    if (auto v = TryDouble(text)) return *v;
    Fail("a number", text);
}

}  // namespace Brindle
