/*
 * Converts between RGBA pixel images and PNG bytes in memory through libpng, with thin wrappers
 * that move those bytes to and from files. libpng pulls and pushes data through callbacks working
 * on vectors. Its errors jump back to the setjmp point in Encode or Decode, which frees the libpng
 * structures and reports failure as an empty vector or nullopt.
 */
#include "platform/render/PngCodec.h"

#include <png.h>

#include <cstring>

#include "platform/Files.h"
#include "platform/Log.h"

namespace engine {
namespace {

struct ReadCursor {
    const std::vector<std::uint8_t>* data;
    std::size_t pos = 0;
};

void WriteToVector(png_structp png, png_bytep bytes, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + n);
}

// libpng asks for exact amounts, so a request past the end is an error: at position 90 of 100
// bytes, asking for 12 fails. png_error does not return, so the copy below is not reached.
void ReadFromVector(png_structp png, png_bytep bytes, png_size_t n) {
    auto* cur = static_cast<ReadCursor*>(png_get_io_ptr(png));
    if (cur->pos + n > cur->data->size()) png_error(png, "truncated PNG");
    std::memcpy(bytes, cur->data->data() + cur->pos, n);
    cur->pos += n;
}

// libpng requires that an error handler never return. The message is dropped; callers learn only
// that the operation failed.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

}  // namespace

std::vector<std::uint8_t> PngCodec::Encode(const PixelImage& img) {
    std::vector<std::uint8_t> out;
    // Every row pointer must have a full row behind it: a 3 by 2 image needs at least 24 bytes.
    if (img.empty() || img.rgba.size() < static_cast<std::size_t>(img.width) * img.height * 4) return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return out;
    }
    // Constructed before setjmp, so an error jump does not skip over its destructor.
    std::vector<png_bytep> rows(img.height);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // Bytes written before the error are discarded, so a caller never gets half a PNG.
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, WriteToVector, nullptr);
    png_set_IHDR(png, info, img.width, img.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    for (int y = 0; y < img.height; ++y) rows[y] = const_cast<png_bytep>(img.At(0, y));
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::optional<PixelImage> PngCodec::Decode(const std::vector<std::uint8_t>& data) {
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    PixelImage img;
    std::vector<png_bytep> rows;
    ReadCursor cursor{&data, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_set_read_fn(png, &cursor, ReadFromVector);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Bounds the allocation below, at most 16384 * 16384 * 4 bytes, or 1 GiB. The error takes the
    // same cleanup path as a damaged file.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "unreasonable size");
    int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    // From here to the filler, each input kind is brought to 8-bit RGBA, because the buffer is
    // sized for exactly 4 bytes per pixel.
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Only pictures with neither an alpha channel nor a transparency chunk get a constant opaque
    // alpha; the others already gained or had one.
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Makes the conversions above take effect, so it must follow all of them and precede the
    // reading of rows.
    png_read_update_info(png, info);
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    rows.resize(h);
    // Taken after the resize, which would otherwise move the pixels away from under these
    // pointers.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = img.At(0, static_cast<int>(y));
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels is still rejected.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return img;
}

bool PngCodec::Write(const std::string& path, const PixelImage& img) {
    std::vector<std::uint8_t> bytes = Encode(img);
    // A valid PNG is never empty, so an empty result can only mean failure.
    if (bytes.empty()) {
        Log::Error("Picture " + path + " cannot be encoded as PNG");
        return false;
    }
    return Files::WriteAllBytes(path, bytes);
}

// A file that cannot be read and one that cannot be decoded both give nullopt.
std::optional<PixelImage> PngCodec::Read(const std::string& path) {
    auto bytes = Files::ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    return Decode(*bytes);
}

}  // namespace engine
