/*
 * Conversions run through one table that pairs each supported type with a function for either
 * direction. The two queries and the two conversions share its lookup, so a type that is added
 * there becomes known to all four. C strings are handled beside the table because they are
 * accepted only as a source.
 */
#include "common/Brindle/OrvoValueTypeConverter.h"

#include <array>
#include <string>
#include <vector>

#include "common/Brindle/ParseError.h"

namespace Brindle {

namespace {

struct Entry {
    std::type_index type;
    OrvoValue (*from)(const std::any&);
    std::any (*to)(const OrvoValue&);
};

template <class T>
Entry Make() {
    // The cast throws std::bad_any_cast on any other type, so `from` may only be called with a
    // value whose type() equals this entry's type.
    return {typeid(T), [](const std::any& a) { return OrvoValue(std::any_cast<const T&>(a)); },
            [](const OrvoValue& v) {
                T out = v;  // the implicit conversion, as a caller would write it
                return std::any(std::move(out));
            }};
}

const std::array<Entry, 9>& Table() {
    // Built on the first call and kept until exit, so the pointers Find returns stay valid.
    static const std::array<Entry, 9> table{
        Make<OrvoValue>(),          Make<std::string>(),       Make<float>(),
        Make<double>(),             Make<int>(),               Make<engine::Vec3>(),
        Make<std::vector<float>>(), Make<std::vector<int>>(), Make<std::vector<std::string>>(),
    };
    return table;
}

const Entry* Find(std::type_index type) {
    for (const Entry& e : Table()) {
        if (e.type == type) return &e;
    }
    return nullptr;
}

}  // namespace

bool OrvoValueTypeConverter::CanConvertFrom(std::type_index sourceType) const {
    return sourceType == typeid(const char*) || Find(sourceType) != nullptr;
}

// Answers for the type alone: int is accepted here, yet ConvertTo still returns an empty std::any
// for the text "abc".
bool OrvoValueTypeConverter::CanConvertTo(std::type_index destinationType) const {
    return Find(destinationType) != nullptr;
}

std::optional<OrvoValue> OrvoValueTypeConverter::ConvertFrom(const std::any& value) const {
    if (!value.has_value()) return std::nullopt;
    // Tested before the lookup, which has no entry for it. A null pointer becomes empty text in
    // the OrvoValue constructor.
    if (value.type() == typeid(const char*)) return OrvoValue(std::any_cast<const char*>(value));
    if (const Entry* e = Find(value.type())) return e->from(value);
    return std::nullopt;
}

std::any OrvoValueTypeConverter::ConvertTo(const OrvoValue& value, std::type_index destinationType) const {
    const Entry* e = Find(destinationType);
    if (!e) return {};
    try {
        return e->to(value);
    } catch (const ParseError&) {
        return {};
    }
}

}  // namespace Brindle
