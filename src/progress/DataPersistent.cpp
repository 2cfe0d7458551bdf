/*
 * Wraps objects in a typed CBOR envelope and moves them, and PNG pictures, between memory and
 * files. The templates in the header convert between T and JSON, and the functions here do the
 * type-independent rest: Encode and WriteObject on the way out, DecodeFile and Decode on the way
 * in. Failures end as a logged line and a null or false result. Deferred saves go through Queue to
 * the save schedule, which later calls back into SaveDataNoWait.
 */
#include "progress/DataPersistent.h"

#include "platform/Platform.h"
#include "progress/DataPersistentSaveSchedule.h"

using engine::Files;
using engine::Log;
using nlohmann::json;

std::string DataPersistent::FullPath(const std::string& path, bool saveInPersistentFolder) {
    return saveInPersistentFolder ? Files::PersistentDataPath() + "/" + path : path;
}

std::vector<std::uint8_t> DataPersistent::Encode(std::string_view typeName, const json& data) {
    json file = json::object();
    file["type"] = typeName;
    file["data"] = data;
    return json::to_cbor(file);
}

std::optional<json> DataPersistent::Decode(const std::uint8_t* bytes, std::size_t size, std::string_view typeName,
                                           const std::string& source) {
    // Strict mode also refuses extra bytes after the CBOR value, and a parse failure gives a
    // discarded value, not an exception.
    json file = json::from_cbor(bytes, bytes + size, /*strict=*/true, /*allow_exceptions=*/false);
    // The order matters: each test relies on the ones before it, and operator[] would add a
    // missing "type" as null.
    if (file.is_discarded() || !file.is_object() || !file.contains("type") || !file["type"].is_string() ||
        !file.contains("data")) {
        Log::Error("Could not read " + source + ": not an object file");
        return std::nullopt;
    }
    if (file["type"].get_ref<const std::string&>() != typeName) return std::nullopt;  // another type: null
    return std::move(file["data"]);
}

std::optional<json> DataPersistent::DecodeFile(const std::string& fullPath, std::string_view typeName) {
    auto bytes = Files::ReadAllBytes(fullPath);
    if (!bytes) {
        // Existence is asked only after the read has failed, just to word the message.
        Log::Error("Could not read " + fullPath + ": " + (Files::Exists(fullPath) ? "read error" : "file not found"));
        return std::nullopt;
    }
    return Decode(bytes->data(), bytes->size(), typeName, fullPath);
}

bool DataPersistent::WriteObject(const std::string& fullPath, std::string_view typeName, const json& data) {
    if (!Files::WriteAllBytes(fullPath, Encode(typeName, data))) return false;
    Log::Info("Saving " + fullPath + " success!");
    return true;
}

// Returns false so that the catch block in SaveDataNoWait can log and return in one statement.
bool DataPersistent::EncodeFailed(const std::string& path, const char* what) {
    Log::Error("Could not save " + path + ": " + what);
    return false;
}

void DataPersistent::ReadFailed(const std::string& source, const char* what) {
    Log::Error("Could not read " + source + ": " + what);
}

// Defined here, not in the header, because the schedule's header itself includes DataPersistent.h.
// The shared pointer keeps the object alive until its save is flushed.
void DataPersistent::Queue(const std::string& path, std::shared_ptr<const void> data, bool persistent,
                           ErasedSave save) {
    DataPersistentSaveSchedule::Instance()->Enqueue({path, std::move(data), persistent, save});
}

bool DataPersistent::ClearData(const std::string& path, bool saveInPersistentFolder) {
    return Files::Delete(FullPath(path, saveInPersistentFolder));
}

bool DataPersistent::SaveTexture2D(const std::string& path, const engine::Texture2D& texture,
                                   bool saveInPersistentFolder) {
    std::string full = FullPath(path, saveInPersistentFolder);
    std::string error;
    // Encoding finishes before the file is touched, so a picture that cannot be encoded leaves the
    // old file as it was. In the browser build Encode refuses every picture, so this returns false
    // there.
    auto bytes = engine::Png::Encode(texture, &error);
    if (!bytes) {
        Log::Error("Could not save " + full + ": " + error);
        return false;
    }
    if (!Files::WriteAllBytes(full, *bytes)) return false;
    Log::Info("Saving " + full + " success!");
    return true;
}

std::shared_ptr<engine::Texture2D> DataPersistent::ReadTexture2D(const std::string& path, int width, int height,
                                                                 bool saveInPersistentFolder) {
    std::string full = FullPath(path, saveInPersistentFolder);
    auto bytes = Files::ReadAllBytes(full);
    if (!bytes) {
        Log::Error("Could not read " + full + ": " + (Files::Exists(full) ? "read error" : "file not found"));
        return nullptr;
    }
    (void)width;  // the picture brings its own size
    (void)height;
    std::string error;
    auto decoded = engine::Png::Decode(*bytes, &error);
    if (!decoded) {
        Log::Error("Could not read " + full + ": " + error);
        return nullptr;
    }
    return std::make_shared<engine::Texture2D>(std::move(*decoded));
}
