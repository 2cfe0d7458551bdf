#include "render/PngCodec.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Png.h"

namespace engine {

// The engine's codec does the work; this only converts between the two picture types.

std::vector<std::uint8_t> PngCodec::Encode(const PixelImage& img) {
    Texture2D t;
    t.width = img.width;
    t.height = img.height;
    t.pixels = img.rgba;
    auto bytes = Png::Encode(t);
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

std::optional<PixelImage> PngCodec::Decode(const std::vector<std::uint8_t>& data) {
    auto t = Png::Decode(data);
    if (!t) return std::nullopt;
    PixelImage img;
    img.width = t->width;
    img.height = t->height;
    img.rgba = std::move(t->pixels);
    return img;
}

bool PngCodec::Write(const std::string& path, const PixelImage& img) {
    std::vector<std::uint8_t> bytes = Encode(img);
    if (bytes.empty()) {
        Log::Error("Picture " + path + " cannot be encoded as PNG");
        return false;
    }
    // A name the user gave: a device or a pipe (/dev/stdout) is written through, not replaced.
    std::string problem;
    if (Files::WriteOutput(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &problem)) {
        return true;
    }
    Log::Error("Picture " + problem);
    return false;
}

std::optional<PixelImage> PngCodec::Read(const std::string& path) {
    auto bytes = Files::ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    return Decode(*bytes);
}

}  // namespace engine
