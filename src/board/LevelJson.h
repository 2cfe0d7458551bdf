#pragma once
// Strict readers for the level records: a property that is present must have the right
// JSON type, so a damaged file is rejected with a message instead of being half read.

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace levjson {

using Json = nlohmann::ordered_json;

inline const Json* Member(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

inline void RequireObject(const Json& j, const std::string& what) {
    if (!j.is_object()) throw std::runtime_error(what + " is not an object");
}

// Leaves `out` unchanged when the property is missing.
inline void ReadInt32(const Json& obj, const char* key, std::int32_t& out) {
    const Json* v = Member(obj, key);
    if (!v) return;
    if (!v->is_number_integer()) throw std::runtime_error(std::string(key) + " is not a whole number");
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            throw std::runtime_error(std::string(key) + " is out of range");
        out = static_cast<std::int32_t>(u);
        return;
    }
    auto n = v->get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        throw std::runtime_error(std::string(key) + " is out of range");
    out = static_cast<std::int32_t>(n);
}

inline void ReadBool(const Json& obj, const char* key, bool& out) {
    const Json* v = Member(obj, key);
    if (!v) return;
    if (!v->is_boolean()) throw std::runtime_error(std::string(key) + " is not true or false");
    out = v->get<bool>();
}

// Reads an array of records; a missing property leaves the list as it is.
template <class T>
void ReadList(const Json& obj, const char* key, std::vector<T>& out) {
    const Json* v = Member(obj, key);
    if (!v) return;
    if (!v->is_array()) throw std::runtime_error(std::string(key) + " is not a list");
    out.clear();
    out.reserve(v->size());
    for (const Json& item : *v) {
        T rec;
        from_json(item, rec);
        out.push_back(std::move(rec));
    }
}

}  // namespace levjson
