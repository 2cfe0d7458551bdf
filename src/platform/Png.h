#pragma once
// PNG encoding and decoding of plain RGBA pictures in memory (libpng). Files are written by
// the caller through Files, so a picture on disk is never half-written.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Straight (not premultiplied) RGBA, 8 bits a channel, rows from the top.
struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    Texture2D() = default;
    Texture2D(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    bool operator==(const Texture2D&) const = default;
};

class Png {
public:
    // Refused (nullopt) when the size and the pixel buffer disagree or the picture is empty.
    static std::optional<std::vector<std::uint8_t>> Encode(const Texture2D& image, std::string* error = nullptr);
    // Any PNG, converted to 8-bit RGBA; nullopt when the bytes are not a readable PNG or the
    // picture is larger than kMaxPixels.
    static std::optional<Texture2D> Decode(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
    static std::optional<Texture2D> Decode(const std::vector<std::uint8_t>& data, std::string* error = nullptr) {
        return Decode(data.data(), data.size(), error);
    }

    // A damaged header must not make us allocate gigabytes.
    static constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;
};

}  // namespace engine
