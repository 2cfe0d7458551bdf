/*
 * Each check tests the exact length first and then the characters, so a value of the right form
 * passes whether or not a service knows it.
 */
#include "services/AdIdFormat.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool AllOf(std::string_view s, int (*pred)(int)) {
    // The cast matters: the cctype functions are undefined for a negative char, as a non-ASCII
    // byte can be.
    return std::all_of(s.begin(), s.end(), [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

bool AdIdFormat::IsSdkKey(std::string_view s) {
    return s.size() == 86 && std::all_of(s.begin(), s.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
           });
}

bool AdIdFormat::IsMediationUnit(std::string_view s) { return s.size() == 16 && AllOf(s, std::isxdigit); }

bool AdIdFormat::IsAdmobUnit(std::string_view s) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // 11 + 16 + 1 + 10 = 38 characters exactly, so after the prefix goes, s[16] and substr(17)
    // stay in range.
    if (s.size() != prefix.size() + 16 + 1 + 10 || !s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return AllOf(s.substr(0, 16), std::isdigit) && s[16] == '/' && AllOf(s.substr(17), std::isdigit);
}

}  // namespace engine
