#pragma once
// Rasterised pictures kept on disk between runs, so a start whose pictures were made before
// reads their pixels instead of parsing and rasterising SVG (and never calls into librsvg).
// An entry is named by a 128-bit digest of everything its pixels depend on: the picture's SVG
// text (or its file's bytes), its document size, the pixel size, the look, the outline
// radius, the rasteriser's version and this format. Each entry carries the digest, its size
// and a checksum of its pixels: a damaged, truncated or foreign entry is ignored (and written
// afresh once the picture is rasterised). Entries are written atomically (a temporary file
// renamed over), so the folder can be deleted at any time, even while the game runs.
// The folder is kept under a size cap: when a write takes it over, the least recently used
// entries go (an entry's file time is set when it is read, once a run). Only entry files
// count and only they are removed; another process sharing the folder may remove or use an
// entry at any time (a file that vanished is only a miss, one just used elsewhere is spared).

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "render/PixelImage.h"

namespace engine {

class PictureDiskCache {
public:
    // $CATTERY_CACHE_DIR (tests, benchmarks), else $XDG_CACHE_HOME/cattery, else
    // ~/.cache/cattery; "" when none can be found.
    static std::string DefaultFolder();

    static constexpr std::uint64_t kDefaultMaxBytes = 64ull << 20;
    explicit PictureDiskCache(std::string folder, std::uint64_t maxBytes = kDefaultMaxBytes);

    struct Id {
        std::uint64_t a = 0, b = 0;
        bool valid = false;  // false: the picture's source cannot be read, so it is not cached
    };
    // `look` and `radius` as the texture cache keys them.
    Id IdOf(const SpriteAsset& sprite, int width, int height, int look, int radius);

    // The entry's pixels, or nullopt when it is missing, damaged or not this picture's.
    std::optional<PixelImage> Load(const Id& id, int width, int height);
    // Writes the entry (atomically), then drops the least recently used entries while the
    // folder is over the cap (never this one); false when it cannot be written (logged once).
    bool Store(const Id& id, const PixelImage& image);

    // True when the folder holds no entry at all (missing, or deleted): every picture of
    // this run will be rasterised.
    bool Empty() const;

    const std::string& folder() const { return folder_; }
    std::string PathOf(const Id& id) const;
    static std::string NameOf(const Id& id);  // the entry's file name in the folder
    std::uint64_t hits() const { return hits_; }
    std::uint64_t misses() const { return misses_; }
    std::uint64_t writes() const { return writes_; }
    std::uint64_t removed() const { return removed_; }
    std::uint64_t maxBytes() const { return maxBytes_; }

    // A checksum of bytes, 64 bits, fast enough to run over every loaded picture.
    static std::uint64_t Checksum(const std::uint8_t* data, std::size_t size, std::uint64_t seed);

private:
    struct Source {
        std::uint64_t a = 0, b = 0;
        bool readable = false;
    };
    const Source& SourceOf(const SpriteAsset& sprite);

    // An entry file as last seen: its bytes and its file time (last use), in nanoseconds.
    struct Held {
        std::string name;
        std::uint64_t bytes = 0;
        std::int64_t time = 0;
    };
    // The folder's entries, read at the first write of a run (a run that only reads, as a warm
    // start does, never lists the folder); afterwards kept up to date with this process's
    // writes and reads.
    void Scan();
    void Account(const std::string& name, std::uint64_t bytes, std::int64_t time);
    void Trim(const std::string& keep);

    std::string folder_;
    bool folderMade_ = false;
    bool writeFailed_ = false;
    std::map<std::string, Source> sources_;  // by file path or by the code picture's name and text hash
    std::uint64_t maxBytes_;
    bool scanned_ = false;
    std::vector<Held> held_;  // oldest first
    std::uint64_t heldBytes_ = 0;
    std::set<std::uint64_t> touched_;  // entries whose time this run has set
    std::uint64_t hits_ = 0, misses_ = 0, writes_ = 0, removed_ = 0;
};

}  // namespace engine
