/*
 * Converts between RGBA pictures and PNG bytes through libpng's simplified png_image interface.
 * Both directions check the picture's size before libpng touches the pixel buffer, and a failure
 * comes back as nullopt with a reason in the optional error text. No state is kept between calls.
 */
#include "platform/Png.h"

#include <png.h>

namespace engine {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Png::Encode(const Texture2D& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0) {
        SetError(error, "empty picture");
        return std::nullopt;
    }
    // Widened before multiplying: 40000 x 40000 x 4 is 6,400,000,000, too big for a 32-bit int.
    // libpng is not told how long the pixel buffer is, so this check keeps it from reading past
    // the end.
    const std::uint64_t expected = static_cast<std::uint64_t>(image.width) * image.height * 4;
    if (image.pixels.size() != expected) {
        SetError(error, "pixel buffer does not match " + std::to_string(image.width) + " x " +
                            std::to_string(image.height));
        return std::nullopt;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // First pass sizes the buffer, second pass fills it.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) {
        SetError(error, png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
        SetError(error, png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

std::optional<Texture2D> Png::Decode(const std::uint8_t* data, std::size_t size, std::string* error) {
    if (!data || size == 0) {
        SetError(error, "no data");
        return std::nullopt;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        SetError(error, png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    // Only the header has been read so far, so an oversized picture is refused before its buffer
    // is allocated. 8192 x 8192 is exactly kMaxPixels and passes; 8193 x 8192 does not. The limit
    // also makes the int casts below lossless.
    if (static_cast<std::uint64_t>(png.width) * png.height > kMaxPixels) {
        SetError(error, "picture too large (" + std::to_string(png.width) + " x " + std::to_string(png.height) + ")");
        png_image_free(&png);
        return std::nullopt;
    }
    // Set before the final read, this makes libpng convert grey, palette or 16-bit input to the
    // four 8-bit channels that Texture2D allocates.
    png.format = PNG_FORMAT_RGBA;
    Texture2D out(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) {
        SetError(error, png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
