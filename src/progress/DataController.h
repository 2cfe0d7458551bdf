#pragma once
// Whole-file text in the persistent folder. Writes are atomic (temporary file, flush,
// rename), so a crash mid-write leaves the old file whole.

#include <string>
#include <string_view>

class DataController {
public:
    // The persistent folder + "/" + fileName.
    static std::string GetFilePath(const std::string& fileName);
    // Replaces the whole file with `data` (UTF-8). On failure one error is logged, the old
    // file stays as it was, and the result is false.
    static bool WriteToFile(const std::string& fileName, std::string_view data);
    // The whole text; a missing file logs the warning "File not found!" and gives "". A file
    // that exists but cannot be read logs an error and gives "".
    static std::string ReadFromFile(const std::string& fileName);
};
