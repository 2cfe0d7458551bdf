#pragma once
// PNG files of PixelImages on the engine codec (platform/Png); writing goes through Files, so a file is
// never left half-written.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/PixelImage.h"

namespace engine {

class PngCodec {
public:
    static std::vector<std::uint8_t> Encode(const PixelImage& img);
    // Any PNG, converted to 8-bit RGBA; nullopt when the data is not a readable PNG.
    static std::optional<PixelImage> Decode(const std::vector<std::uint8_t>& data);
    // To a file the user named (Files::WriteOutput): a device or a pipe is written through.
    static bool Write(const std::string& path, const PixelImage& img);
    static std::optional<PixelImage> Read(const std::string& path);
};

}  // namespace engine
