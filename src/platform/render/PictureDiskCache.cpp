/*
 * Finds, checks and writes the pixel files of rendered pictures. A caller first gets an Id, which
 * folds a hash of the picture's source into a hash of its sizes and look, then hands that Id to
 * Load or Store. Load accepts a file only when its length, header and pixel checksum agree with
 * the request; Store builds the same header and renames a finished temporary file into place. An
 * invalid Id passes through both without touching the disk or the counters.
 */
#include "platform/render/PictureDiskCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/render/SvgRasterizer.h"

namespace engine {
namespace {

// Bump when the entry layout or what the pixels are made from changes.
constexpr char kMagic[8] = {'C', 'A', 'T', 'P', 'I', 'X', '0', '1'};
constexpr std::uint64_t kSeedA = 0x9e3779b97f4a7c15ull, kSeedB = 0xc2b2ae3d27d4eb4full;

// Written and read as raw memory, so field order is the file layout. 8 + 16 + 8 + 8 bytes make 40,
// which leaves no room for padding.
struct Header {
    char magic[8];
    std::uint64_t a, b;
    std::uint32_t width, height;
    std::uint64_t checksum;
};
static_assert(sizeof(Header) == 40);

// Each step can be undone, so different inputs give different outputs while every bit gets spread
// over the word.
std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// read() may deliver less than asked, so this loops until the buffer is full. End of file before
// that counts as failure; an interrupted call is simply repeated.
bool ReadFully(int fd, void* out, std::size_t size) {
    auto* p = static_cast<char*>(out);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteFully(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// A variable that is set but empty is passed over like an unset one. An empty result turns the
// cache off, since IdOf then gives invalid ids.
std::string PictureDiskCache::DefaultFolder() {
    if (const char* own = std::getenv("CATTERY_CACHE_DIR"); own && *own) return own;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return Files::Join(xdg, "cattery");
    if (const char* home = std::getenv("HOME"); home && *home) return Files::Join(Files::Join(home, ".cache"), "cattery");
    return "";
}

PictureDiskCache::PictureDiskCache(std::string folder) : folder_(std::move(folder)) {}

std::uint64_t PictureDiskCache::Checksum(const std::uint8_t* data, std::size_t size, std::uint64_t seed) {
    // Four independent lanes of 8 bytes, so the multiplications overlap.
    std::uint64_t h[4] = {seed, seed ^ 0x632be59bd9b4e019ull, seed + 0x8cb92ba72f3d8dd7ull, ~seed};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            // Copied rather than cast, because the data need not be aligned for 8-byte reads.
            std::memcpy(&w, data + i + 8 * k, 8);
            h[k] = (h[k] ^ w) * 0x100000001b3ull;
            h[k] ^= h[k] >> 31;
        }
    }
    // Starts from the length, so inputs that differ only in trailing zero bytes still part ways.
    // For 70 bytes the lanes take 64 and this loop the last 6.
    std::uint64_t tail = size;
    for (; i < size; ++i) tail = (tail ^ data[i]) * 0x100000001b3ull;
    return Mix(Mix(h[0] ^ Mix(h[1])) ^ Mix(h[2] ^ Mix(h[3])) ^ tail);
}

// A file is read and hashed once per cache object, so a later change to it goes unnoticed until
// the next one. Text held in memory is hashed at every call, because the same name may come with
// other text.
const PictureDiskCache::Source& PictureDiskCache::SourceOf(const SpriteAsset& sprite) {
    const std::string key = sprite.svgText.empty() ? "file:" + sprite.path : "code:" + sprite.name;
    auto it = sources_.find(key);
    if (it != sources_.end() && sprite.svgText.empty()) return it->second;
    Source src;
    if (!sprite.svgText.empty()) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(sprite.svgText.data());
        src = {Checksum(p, sprite.svgText.size(), kSeedA), Checksum(p, sprite.svgText.size(), kSeedB), true};
    } else if (auto bytes = sprite.path.empty() ? std::nullopt : Files::ReadAllBytes(sprite.path)) {
        src = {Checksum(bytes->data(), bytes->size(), kSeedA), Checksum(bytes->data(), bytes->size(), kSeedB), true};
    }
    // Unreadable sources are remembered too, so a missing file is not tried again. The returned
    // reference survives later insertions, as map nodes do not move.
    return sources_[key] = src;
}

PictureDiskCache::Id PictureDiskCache::IdOf(const SpriteAsset& sprite, int width, int height, int look, int radius) {
    Id id;
    if (folder_.empty() || width <= 0 || height <= 0) return id;
    const Source& src = SourceOf(sprite);
    if (!src.readable) return id;
    static const std::string version = std::string(kMagic, sizeof kMagic) + SvgRasterizer::Version();
    std::string facts = version;
    // Appends the raw bytes of a value; the order and types of the calls below are therefore part
    // of the digest, and changing them orphans existing entries.
    auto put = [&facts](const auto& v) { facts.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(sprite.size.x);
    put(sprite.size.y);
    put(width);
    put(height);
    put(look);
    put(radius);
    const auto* f = reinterpret_cast<const std::uint8_t*>(facts.data());
    // Seeding with the source's hashes ties both halves to the picture's content as well as to the
    // facts.
    id.a = Checksum(f, facts.size(), src.a);
    id.b = Checksum(f, facts.size(), src.b);
    id.valid = true;
    return id;
}

// Only the first half names the file; Load compares the second half from the header, so two ids
// sharing a name are told apart.
std::string PictureDiskCache::PathOf(const Id& id) const {
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.pix", static_cast<unsigned long long>(id.a));
    return Files::Join(folder_, name);
}

std::optional<PixelImage> PictureDiskCache::Load(const Id& id, int width, int height) {
    if (!id.valid) return std::nullopt;
    const std::string path = PathOf(id);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ++misses_;
        return std::nullopt;
    }
    const std::size_t pixels = static_cast<std::size_t>(width) * height * 4;
    struct stat st{};
    Header h{};
    PixelImage img;
    // The length is compared first, so a cut or overlong file fails before any pixels are
    // allocated: a 64 by 32 picture must have 40 + 8192 = 8232 bytes.
    bool ok = ::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) == sizeof h + pixels && ReadFully(fd, &h, sizeof h) &&
              std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.a == id.a && h.b == id.b &&
              h.width == static_cast<std::uint32_t>(width) && h.height == static_cast<std::uint32_t>(height);
    if (ok) {
        img.width = width;
        img.height = height;
        img.rgba.resize(pixels);
        // Store seeds the checksum with the same half of the id, so the two must change together.
        ok = ReadFully(fd, img.rgba.data(), pixels) && Checksum(img.rgba.data(), pixels, h.a) == h.checksum;
    }
    ::close(fd);
    if (!ok) {
        ++misses_;
        Log::Warning("Picture cache entry " + path + " is damaged or not the picture's; it is made afresh");
        return std::nullopt;
    }
    ++hits_;
    return img;
}

bool PictureDiskCache::Store(const Id& id, const PixelImage& image) {
    if (!id.valid || image.empty() || writeFailed_) return false;
    if (!folderMade_) {
        // Tried once per object. An error is not looked at here, because opening the temporary
        // file then fails and reports it.
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        folderMade_ = true;
    }
    const std::string path = PathOf(id);
    // The process id keeps two running games from writing into one temporary file. It sits in the
    // same folder as the entry, so the rename stays within one file system.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.a = id.a;
    h.b = id.b;
    h.width = static_cast<std::uint32_t>(image.width);
    h.height = static_cast<std::uint32_t>(image.height);
    h.checksum = Checksum(image.rgba.data(), image.rgba.size(), id.a);
    // No fsync: a cache entry lost or torn by a crash is only made again (the checksum tells).
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && WriteFully(fd, &h, sizeof h) && WriteFully(fd, image.rgba.data(), image.rgba.size());
    // close() comes first in the expression so that the descriptor is released even after a failed
    // write; its own error also spoils the entry.
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        // Saved before unlink, which may overwrite errno.
        const int why = errno;
        ::unlink(temp.c_str());
        writeFailed_ = true;  // one line, not one per picture
        Log::Warning("Pictures cannot be kept in " + folder_ + " (" + std::strerror(why) + "); they are made at every start");
        return false;
    }
    ++writes_;
    return true;
}

}  // namespace engine
