#pragma once
// Where the tests leave their pictures for a look: <build>/screenshots/ (made on first use).

#include <filesystem>

inline std::filesystem::path ScreenshotDir() {
    const auto dir = std::filesystem::path(CATTERY_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}
