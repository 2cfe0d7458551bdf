#pragma once
// Object files and PNG image files, read at once or saved now or later (the save queue,
// DataPersistentSaveSchedule). A `path` is joined to the persistent folder (folder + "/" +
// path) when `saveInPersistentFolder` is true, and used as given otherwise. Every write is
// atomic, so a crash never leaves half a file.
//
// Byte form of an object file: CBOR of {"type": <type name>, "data": <the object as JSON>}.
// A stored type T provides
//   - a to_json / from_json pair for nlohmann::json (NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE will
//     do), and
//   - its stored name, next to it:
//       template <> struct DataPersistentType<Progress> {
//           static constexpr std::string_view name = "Progress";
//       };
// The name, not the C++ spelling, goes into the file, so renaming a class keeps its files.
// Reading a file of another type gives null without a log line; a missing or damaged file
// gives null with one error line.

#include <cstdint>
#include <istream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Png.h"

template <class T>
struct DataPersistentType;  // specialise for each stored type (see above)

class DataPersistent {
public:
    static std::string FullPath(const std::string& path, bool saveInPersistentFolder);

    template <class T>
    static std::shared_ptr<T> ReadDataExist(const std::string& path, bool saveInPersistentFolder) {
        std::string full = FullPath(path, saveInPersistentFolder);
        return FromJson<T>(DecodeFile(full, NameOf<T>()), full);
    }
    template <class T>
    static std::shared_ptr<T> ReadDataExist(const std::vector<std::uint8_t>& bytes) {
        return FromJson<T>(Decode(bytes.data(), bytes.size(), NameOf<T>(), "object data"), "object data");
    }
    template <class T>
    static std::shared_ptr<T> ReadDataExist(std::istream& stream) {
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        return ReadDataExist<T>(bytes);
    }

    // Queues the save; the file is written at the next flush with the object's state then.
    template <class T>
    static void SaveData(const std::string& path, std::shared_ptr<T> data, bool saveInPersistentFolder) {
        Queue(path, std::shared_ptr<const void>(std::move(data)), saveInPersistentFolder, &SaveErased<T>);
    }

    // Writes the file now and logs "Saving <full path> success!". A null object writes and
    // logs nothing (and counts as done). False when encoding or writing failed (logged).
    template <class T>
    static bool SaveDataNoWait(const std::string& path, const T* data, bool saveInPersistentFolder) {
        if (!data) return true;
        std::optional<nlohmann::json> j;
        try {
            j = nlohmann::json(*data);
        } catch (const std::exception& e) {
            return EncodeFailed(path, e.what());
        }
        return WriteObject(FullPath(path, saveInPersistentFolder), NameOf<T>(), *j);
    }
    template <class T>
    static bool SaveDataNoWait(const std::string& path, const std::shared_ptr<T>& data, bool saveInPersistentFolder) {
        return SaveDataNoWait<std::remove_cv_t<T>>(path, data.get(), saveInPersistentFolder);
    }

    static bool ClearData(const std::string& path, bool saveInPersistentFolder);

    // PNG; logs "Saving <full path> success!". False when the picture is inconsistent or the
    // write failed (logged).
    static bool SaveTexture2D(const std::string& path, const engine::Texture2D& texture, bool saveInPersistentFolder);
    // The picture in the file. Loading image bytes gives the texture the picture's own size,
    // so `width` and `height` are only the size it starts from. Null (with one error line)
    // when the file is missing or not a readable PNG.
    static std::shared_ptr<engine::Texture2D> ReadTexture2D(const std::string& path, int width, int height,
                                                            bool saveInPersistentFolder);

    // The bytes of an object file.
    static std::vector<std::uint8_t> Encode(std::string_view typeName, const nlohmann::json& data);

    // Used by the save queue: saves a type-erased object as its own type.
    using ErasedSave = bool (*)(const std::string& path, const std::shared_ptr<const void>& data, bool persistent);
    template <class T>
    static bool SaveErased(const std::string& path, const std::shared_ptr<const void>& data, bool persistent) {
        return SaveDataNoWait<std::remove_cv_t<T>>(path, static_cast<const std::remove_cv_t<T>*>(data.get()),
                                                   persistent);
    }

private:
    template <class T>
    static std::string_view NameOf() {
        return DataPersistentType<std::remove_cv_t<T>>::name;
    }
    // The "data" part of a decoded object file of `typeName`; nullopt for another type
    // (silently) or for damaged bytes (logged, naming `source`).
    static std::optional<nlohmann::json> Decode(const std::uint8_t* bytes, std::size_t size, std::string_view typeName,
                                                const std::string& source);
    static std::optional<nlohmann::json> DecodeFile(const std::string& fullPath, std::string_view typeName);
    template <class T>
    static std::shared_ptr<T> FromJson(const std::optional<nlohmann::json>& j, const std::string& source) {
        if (!j) return nullptr;
        try {
            auto out = std::make_shared<T>();
            j->get_to(*out);
            return out;
        } catch (const std::exception& e) {
            ReadFailed(source, e.what());
            return nullptr;
        }
    }
    static bool WriteObject(const std::string& fullPath, std::string_view typeName, const nlohmann::json& data);
    static bool EncodeFailed(const std::string& path, const char* what);
    static void ReadFailed(const std::string& source, const char* what);
    static void Queue(const std::string& path, std::shared_ptr<const void> data, bool persistent, ErasedSave save);
};
