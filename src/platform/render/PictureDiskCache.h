#pragma once
// Rasterised pictures kept on disk between runs, so a start whose pictures were made before
// reads their pixels instead of parsing and rasterising SVG (and never calls into librsvg).
// An entry is named by a 128-bit digest of everything its pixels depend on: the picture's SVG
// text (or its file's bytes), its document size, the pixel size, the look, the outline
// radius, the rasteriser's version and this format. Each entry carries the digest, its size
// and a checksum of its pixels: a damaged, truncated or foreign entry is ignored (and written
// afresh once the picture is rasterised). Entries are written atomically (a temporary file
// renamed over), so the folder can be deleted at any time, even while the game runs.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/Assets.h"
#include "platform/render/PixelImage.h"

namespace engine {

class PictureDiskCache {
public:
    // $CATTERY_CACHE_DIR (tests, benchmarks), else $XDG_CACHE_HOME/cattery, else
    // ~/.cache/cattery; "" when none can be found.
    static std::string DefaultFolder();

    explicit PictureDiskCache(std::string folder);

    struct Id {
        std::uint64_t a = 0, b = 0;
        bool valid = false;  // false: the picture's source cannot be read, so it is not cached
    };
    // `look` and `radius` as the texture cache keys them.
    Id IdOf(const SpriteAsset& sprite, int width, int height, int look, int radius);

    // The entry's pixels, or nullopt when it is missing, damaged or not this picture's.
    std::optional<PixelImage> Load(const Id& id, int width, int height);
    // Writes the entry (atomically); false when it cannot be written (logged once).
    bool Store(const Id& id, const PixelImage& image);

    const std::string& folder() const { return folder_; }
    std::string PathOf(const Id& id) const;
    std::uint64_t hits() const { return hits_; }
    std::uint64_t misses() const { return misses_; }
    std::uint64_t writes() const { return writes_; }

    // A checksum of bytes, 64 bits, fast enough to run over every loaded picture.
    static std::uint64_t Checksum(const std::uint8_t* data, std::size_t size, std::uint64_t seed);

private:
    struct Source {
        std::uint64_t a = 0, b = 0;
        bool readable = false;
    };
    const Source& SourceOf(const SpriteAsset& sprite);

    std::string folder_;
    bool folderMade_ = false;
    bool writeFailed_ = false;
    std::map<std::string, Source> sources_;  // by file path or by the code picture's name and text hash
    std::uint64_t hits_ = 0, misses_ = 0, writes_ = 0;
};

}  // namespace engine
