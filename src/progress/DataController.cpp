/*
 * Joins bare file names to the persistent folder and hands whole-text reads and writes to Files. A
 * failed read comes back as "", which the caller cannot tell from an empty file.
 */
#include "progress/DataController.h"

#include "platform/Platform.h"

using engine::Files;
using engine::Log;

std::string DataController::GetFilePath(const std::string& fileName) {
    return Files::PersistentDataPath() + "/" + fileName;
}

bool DataController::WriteToFile(const std::string& fileName, std::string_view data) {
    return Files::WriteAllText(GetFilePath(fileName), data);  // logs its own failure
}

std::string DataController::ReadFromFile(const std::string& fileName) {
    std::string path = GetFilePath(fileName);
    if (!Files::Exists(path)) {
        Log::Warning("File not found!");
        return {};
    }
    auto text = Files::ReadAllText(path);
    if (!text) {
        Log::Error("Could not read " + path);
        return {};
    }
    // Naming the content in the move avoids copying the string out of the optional.
    return std::move(*text);
}
