/*
 * Turns a JSON resource into a "dataList" array and then into typed field values, one reader per
 * entry. The getters look their key up through Find, which folds an absent field and a null one
 * into a single case, and a wrong value leaves through Throw as a Fault, which ends the loading of
 * that catalogue. Milder trouble, such as a picture that is not found or an unknown key, is only
 * logged. A reader holds a pointer to its entry, not a copy, so the parsed list has to outlive it.
 */
#include "progress/CatalogueReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Log;
using nlohmann::json;

CatalogueReader::CatalogueReader(std::string_view resource, const json& entry, std::size_t position)
    : resource_(resource), entry_(&entry), position_(position) {
    // Positions count from 0, so the third entry of the list is reported as "entry 2".
    if (!entry.is_object()) throw Fault("entry " + std::to_string(position) + " is not an object");
}

std::optional<json> CatalogueReader::LoadList(std::string_view path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        Log::Error("Skin catalogue " + std::string(path) + " not found; no such skins this run");
        return std::nullopt;
    }
    // With exceptions off, a syntax error gives a discarded value, which has to be tested before
    // anything else is asked of it.
    json j = json::parse(text->text, nullptr, /*allow_exceptions=*/false);
    const char* fault = nullptr;
    if (j.is_discarded()) {
        // The tests build on each other: operator[] on a non-object would throw a JSON exception,
        // which Load does not catch, and on an object without the key it would insert a null.
        fault = "not JSON";
    } else if (!j.is_object() || !j.contains("dataList")) {
        fault = "no \"dataList\"";
    } else if (!j["dataList"].is_array()) {
        fault = "\"dataList\" is not a list";
    }
    if (fault) {
        ReportDamaged(path, fault);
        return std::nullopt;
    }
    // The move hands over the array itself; a plain return would copy the whole catalogue.
    return std::move(j["dataList"]);
}

void CatalogueReader::ReportDamaged(std::string_view path, const std::string& fault) {
    Log::Error("Skin catalogue " + std::string(path) + " is damaged (" + fault + "); no such skins this run");
}

// The result points into the entry, so it lives only as long as the parsed list does.
const json* CatalogueReader::Find(const char* key) const {
    auto it = entry_->find(key);
    if (it == entry_->end() || it->is_null()) return nullptr;
    return &*it;
}

// The prefix gives the full route to a nested field: key "x" under prefix "verticalPillar." in
// entry 3 reads: entry 3: "verticalPillar.x" followed by the complaint.
void CatalogueReader::Throw(const char* key, const std::string& what) const {
    throw Fault("entry " + std::to_string(position_) + ": \"" + prefix_ + key + "\" " + what);
}

std::string CatalogueReader::Name() const {
    std::string name = resource_ + " entry " + std::to_string(position_);
    // Looks at "Index" without demanding it, since a warning must not turn into a Fault. A nested
    // reader searches its own object, so there the position is often all that is given.
    if (auto it = entry_->find("Index"); it != entry_->end() && it->is_number_integer()) {
        name += " (Index " + std::to_string(it->get<long long>()) + ")";
    }
    return name;
}

std::int32_t CatalogueReader::Int(const char* key) const {
    const json* v = Find(key);
    if (!v) Throw(key, "is missing");
    if (!v->is_number_integer()) Throw(key, "must be a whole number");
    // Unsigned values are compared as unsigned first: 18446744073709551615 read as signed would
    // become -1 and pass. 3000000000 is refused because it exceeds 2147483647.
    if (v->is_number_unsigned() ? v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)
                                : (v->get<std::int64_t>() < INT32_MIN || v->get<std::int64_t>() > INT32_MAX)) {
        Throw(key, "is out of range");
    }
    return static_cast<std::int32_t>(v->get<std::int64_t>());
}

bool CatalogueReader::Bool(const char* key) const {
    const json* v = Find(key);
    if (!v) Throw(key, "is missing");
    if (!v->is_boolean()) Throw(key, "must be true or false");
    return v->get<bool>();
}

std::optional<bool> CatalogueReader::OptionalBool(const char* key) const {
    const json* v = Find(key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) Throw(key, "must be true or false");
    return v->get<bool>();
}

::TYPE_CAT CatalogueReader::CatKind(const char* key) const {
    std::int32_t n = Int(key);
    const auto& kinds = EnumTraits<::TYPE_CAT>::values;
    // The number must match a declared enumerator before ToTypeCat sees it; NULL_ is declared too,
    // so it needs its own refusal.
    bool declared = std::any_of(kinds.begin(), kinds.end(), [n](::TYPE_CAT t) { return ToInt(t) == n; });
    if (!declared || n == ToInt(::TYPE_CAT::NULL_)) Throw(key, "is not a cat kind (" + std::to_string(n) + ")");
    return ToTypeCat(n);
}

engine::Sprite CatalogueReader::Picture(const char* key) const {
    const json* v = Find(key);
    if (!v) return nullptr;
    if (!v->is_string()) Throw(key, "must be a picture path");
    const auto& name = v->get_ref<const std::string&>();
    engine::Sprite s = engine::Resources::LoadSprite(name);
    // A picture that cannot be loaded is no Fault: the entry stays, with a null sprite that the
    // caller has to expect.
    if (!s) Log::Warning("Picture " + name + " of " + Name() + " not found");
    return s;
}

std::vector<engine::Sprite> CatalogueReader::Pictures(const char* key) const {
    const json* v = Find(key);
    if (!v) return {};
    if (!v->is_array()) Throw(key, "must be a list of picture paths");
    std::vector<engine::Sprite> out;
    for (const auto& item : *v) {
        if (!item.is_string()) Throw(key, "must be a list of picture paths");
        const auto& name = item.get_ref<const std::string&>();
        engine::Sprite s = engine::Resources::LoadSprite(name);
        if (!s) Log::Warning("Picture " + name + " of " + Name() + " not found");
        // Null sprites are kept so that positions match the file: three paths with the second not
        // found give three elements, the middle one null.
        out.push_back(std::move(s));
    }
    return out;
}

const engine::Template* CatalogueReader::TemplateRef(const char* key) const {
    const json* v = Find(key);
    if (!v) return nullptr;
    if (!v->is_string()) Throw(key, "must be a template name");
    const auto& name = v->get_ref<const std::string&>();
    const engine::Template* t = engine::Resources::LoadTemplate(name);
    if (!t) Log::Warning("Template " + name + " of " + Name() + " not found");
    return t;
}

engine::Vec2 CatalogueReader::Vector2(const char* key) const {
    const json* v = Find(key);
    if (!v) return {};
    auto coord = [&](const char* axis) -> float {
        auto it = v->find(axis);
        if (it == v->end() || !it->is_number()) Throw(key, "must be {\"x\": number, \"y\": number}");
        // Beyond a float's range the cast gives infinity (or is undefined), and the pillars vanish.
        double d = it->get<double>();
        // The negated comparison also refuses NaN. 1e39 fails here, as the largest float is about
        // 3.4e38.
        if (!(std::fabs(d) <= std::numeric_limits<float>::max())) Throw(key, "is out of range");
        return static_cast<float>(d);
    };
    // Must come before the coord calls below, which look up their axis as an object key.
    if (!v->is_object()) Throw(key, "must be {\"x\": number, \"y\": number}");
    return {coord("x"), coord("y")};
}

std::optional<CatalogueReader> CatalogueReader::Nested(const char* key) const {
    const json* v = Find(key);
    if (!v) return std::nullopt;
    if (!v->is_object()) Throw(key, "must be an object");
    CatalogueReader nested(resource_, *v, position_);
    // Prefixes add up, so an object two levels down is reported with both of its parents' keys.
    nested.prefix_ = prefix_ + key + ".";
    return nested;
}

void CatalogueReader::WarnUnknownKeys(std::initializer_list<std::string_view> known) const {
    // Uses iterators because a range-for over a JSON object gives only the values, not the keys.
    for (auto it = entry_->begin(); it != entry_->end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            Log::Warning("Unknown field \"" + prefix_ + it.key() + "\" in " + Name() + " ignored");
        }
    }
}
