#pragma once
// JSON configuration files in the application's data folder: <data folder>/ConfigFile/
// <name>.json, in compact JSON. T provides a to_json / from_json pair for nlohmann::json
// (object keys come out in name order).

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Platform.h"

class JSonData {
public:
    static std::string ConfigFilePath(const std::string& nameFile) {
        return engine::Files::DataPath() + "/ConfigFile/" + nameFile + ".json";
    }

    // Logs the text, writes the file (atomically), then logs "Saving data to <path> done!".
    // False when the object could not be converted or the write failed (logged).
    template <class T>
    static bool SavingData(const std::string& nameFile, const T& input) {
        std::string path = ConfigFilePath(nameFile);
        std::string text;
        try {
            text = nlohmann::json(input).dump();
        } catch (const std::exception& e) {
            engine::Log::Error("Could not save " + path + ": " + e.what());
            return false;
        }
        engine::Log::Info(text);
        engine::Files::CreateDirectories(engine::Files::DataPath() + "/ConfigFile");
        if (!engine::Files::WriteAllText(path, text)) return false;
        engine::Log::Info("Saving data to " + path + " done!");
        return true;
    }

    // A new T from the file at `dataPath` (a full path); null, with one error line, when the
    // file is missing, not JSON, or not of T's shape.
    template <class T>
    static std::shared_ptr<T> ReadData(const std::string& dataPath) {
        auto text = engine::Files::ReadAllText(dataPath);
        if (!text) {
            engine::Log::Error("Could not read " + dataPath + ": file not found");
            return nullptr;
        }
        try {
            auto out = std::make_shared<T>();
            nlohmann::json::parse(*text).get_to(*out);
            return out;
        } catch (const std::exception& e) {
            engine::Log::Error("Could not read " + dataPath + ": " + e.what());
            return nullptr;
        }
    }
};
