#pragma once
// Turns SVG pictures into pixels with librsvg and cairo, and derives the material looks
// (outline mask, greyed) from those pixels. Parsed documents are kept per picture, so a
// picture needed at a new size is only drawn again, never parsed again.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/Assets.h"
#include "platform/render/PixelImage.h"

namespace engine {

class SvgRasterizer {
public:
    SvgRasterizer();
    ~SvgRasterizer();
    SvgRasterizer(const SvgRasterizer&) = delete;
    SvgRasterizer& operator=(const SvgRasterizer&) = delete;

    // The picture stretched to width x height pixels; empty (and one log line per picture)
    // when it cannot be read.
    PixelImage Rasterize(const SpriteAsset& sprite, int width, int height);

    // Cairo's ARGB32 (native-endian words, premultiplied) to straight RGBA.
    static void FromCairo(const unsigned char* data, int stride, int width, int height, PixelImage& out);
    // A white mask of the picture's shape grown by `radius` pixels, `radius` larger on each
    // side than the source; its alpha is the outline's coverage with a soft one-pixel edge.
    static PixelImage OutlineMask(const PixelImage& src, int radius);
    // Desaturated and darkened, alpha kept: the look of an unavailable item.
    static void Grey(PixelImage& img);

    std::size_t parsedCount() const { return documents_.size(); }

private:
    struct Document;
    Document* Open(const SpriteAsset& sprite);
    std::map<std::string, std::unique_ptr<Document>> documents_;
};

}  // namespace engine
