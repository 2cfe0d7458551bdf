#pragma once
// Reads a skin catalogue from its JSON resource, strictly:
//
//   { "dataList": [ { "Index": 0, "isUnlocked": true, "isUsed": true, "LevelUnLock": 0, ... } ] }
//
// Pictures and templates are named by resource path ("art/cats/pink.svg", "PreviewCat_PINK");
// one that cannot be found is null, with a warning. A value of the wrong type, a missing
// required field or a repeated "Index" makes the whole file damaged: one error naming it,
// and an empty catalogue, so the game still starts. Loaded catalogues are kept in the
// resource registry, so every load in a run shares the same entry records.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/TYPE_CAT.h"
#include "platform/Platform.h"

class CatalogueReader {
public:
    struct Fault : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    CatalogueReader(std::string_view resource, const nlohmann::json& entry, std::size_t position);

    // Required fields.
    std::int32_t Int(const char* key) const;
    bool Bool(const char* key) const;
    ::TYPE_CAT CatKind(const char* key) const;  // a declared kind other than NULL (19)
    // Optional fields: absent or null gives null (a picture list: empty; a vector: zero).
    engine::Sprite Picture(const char* key) const;
    std::vector<engine::Sprite> Pictures(const char* key) const;
    const engine::Template* TemplateRef(const char* key) const;
    std::optional<bool> OptionalBool(const char* key) const;
    engine::Vec2 Vector2(const char* key) const;  // {"x": .., "y": ..}
    // A nested object, read with the same rules; nullopt when absent or null.
    std::optional<CatalogueReader> Nested(const char* key) const;
    // Warns once per key that none of `known` names: usually a typing slip in the file.
    void WarnUnknownKeys(std::initializer_list<std::string_view> known) const;

    // Loads the resource `path` as Config (a class with `dataList` of shared Data records),
    // reading each entry with `read(const CatalogueReader&) -> Data`.
    template <class Config, class Read>
    static std::shared_ptr<const Config> Load(std::string_view path, Read read) {
        if (auto cached = engine::Resources::Load<Config>(path)) return cached;
        auto config = std::make_shared<Config>();
        if (auto list = LoadList(path)) {
            try {
                std::set<std::int32_t> seen;
                for (std::size_t i = 0; i < list->size(); ++i) {
                    CatalogueReader reader(path, (*list)[i], i);
                    auto data = std::make_shared<typename Config::Data>(read(reader));
                    if (!seen.insert(data->Index).second) {
                        throw Fault("entry " + std::to_string(i) + " repeats \"Index\" " + std::to_string(data->Index));
                    }
                    config->dataList.push_back(std::move(data));
                }
            } catch (const Fault& f) {
                ReportDamaged(path, f.what());
                config->dataList.clear();
            }
        }
        engine::Engine::Current().resources().RegisterAsset<Config>(std::string(path), config);
        return config;
    }

private:
    // The "dataList" array, or nullopt after one error when the resource is missing or damaged.
    static std::optional<nlohmann::json> LoadList(std::string_view path);
    static void ReportDamaged(std::string_view path, const std::string& fault);
    const nlohmann::json* Find(const char* key) const;  // null when absent or null
    [[noreturn]] void Throw(const char* key, const std::string& what) const;
    std::string Name() const;  // "SkinCat entry 3 (Index 7)" for warnings

    std::string resource_;
    const nlohmann::json* entry_;
    std::size_t position_;
    std::string prefix_;  // "verticalPillar." inside a nested object
};
