#pragma once
// Enumerations declare their values once, in a trait, so helpers can list them:
//
//   template <> struct EnumTraits<SoundType> {
//       static constexpr std::array values{SoundType::CLICK, ...};
//       static constexpr std::array<std::string_view, N> names{"CLICK", ...};
//   };
// Values are listed in ascending order.

#include <array>
#include <string>
#include <string_view>
#include <vector>

template <class E>
struct EnumTraits;  // specialised next to each enumeration

class EnumUtil {
public:
    template <class E>
    static std::vector<std::string> FromEnumToStringArray() {
        std::vector<std::string> out;
        for (auto n : EnumTraits<E>::names) out.emplace_back(n);
        return out;
    }
    template <class E>
    static std::vector<E> FromEnumToArray() {
        return {EnumTraits<E>::values.begin(), EnumTraits<E>::values.end()};
    }
    // True when `value` is one of the declared values (a stored number may be any other).
    template <class E>
    static bool IsDeclared(E value) {
        for (E v : EnumTraits<E>::values) {
            if (v == value) return true;
        }
        return false;
    }
    // The value named `name`, or `defaultValue` when no value has that name.
    template <class E>
    static E ToEnum(std::string_view name, E defaultValue) {
        for (std::size_t i = 0; i < EnumTraits<E>::names.size(); ++i) {
            if (EnumTraits<E>::names[i] == name) return EnumTraits<E>::values[i];
        }
        return defaultValue;
    }
};
