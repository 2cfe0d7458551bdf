/*
 * Keeps the pixels of drawn pictures in files and gives them back in later runs. IdOf turns a
 * sprite's source and drawing facts into two 64-bit halves: the first names the file, and both are
 * checked against its header. Load verifies an entry before returning it; Store writes one under a
 * temporary name and renames it. The first successful Store lists the folder with Scan; from then
 * on Account keeps that list and its byte total in step, and Trim removes from the old end when
 * the total passes the cap.
 */
#include "render/PictureDiskCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "platform/Files.h"
#include "platform/Log.h"
#include "render/SvgRasterizer.h"

namespace engine {
namespace {

// Bump when the entry layout or what the pixels are made from changes.
constexpr char kMagic[8] = {'C', 'A', 'T', 'P', 'I', 'X', '0', '1'};
constexpr std::uint64_t kSeedA = 0x9e3779b97f4a7c15ull, kSeedB = 0xc2b2ae3d27d4eb4full;

struct Header {
    char magic[8];
    std::uint64_t a, b;
    std::uint32_t width, height;
    std::uint64_t checksum;
};
// 8 + 16 + 8 + 8 bytes leave no padding, so the struct can be written and read as raw memory and
// Load can test for an exact file size.
static_assert(sizeof(Header) == 40);

// Both multipliers are odd and each shift-xor can be undone, so different inputs never give the
// same output.
std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

bool ReadFully(int fd, void* out, std::size_t size) {
    auto* p = static_cast<char*>(out);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 is the end of the file: fewer bytes than asked for is a failure, not a
        // short success.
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

std::int64_t TimeOf(const struct stat& st) {
    // Whole nanoseconds, so two times compare as plain integers: 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

constexpr std::size_t kNameHex = 16;
constexpr char kSuffix[] = ".pix";

// "<16 hex digits>.pix", as PathOf names them; with `temporary`, Store's "<entry>.tmp<pid>".
bool IsOurs(const char* name, bool temporary) {
    std::size_t i = 0;
    for (; i < kNameHex; ++i) {
        const char c = name[i];
        // A name that is too short fails here on its closing zero, so nothing past its end is
        // read.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    if (std::strncmp(name + i, kSuffix, sizeof kSuffix - 1) != 0) return false;
    const char* rest = name + i + sizeof kSuffix - 1;
    if (!temporary) return *rest == '\0';
    // At least one digit must follow: "0123456789abcdef.pix.tmp42" passes, the same name ending in
    // ".tmp" does not.
    if (std::strncmp(rest, ".tmp", 4) != 0 || rest[4] == '\0') return false;
    for (rest += 4; *rest; ++rest) {
        if (*rest < '0' || *rest > '9') return false;
    }
    return true;
}

// A listing stops here, so that a folder filled with other things costs a bounded time.
constexpr std::size_t kMaxListed = 20000;
// A temporary file this old was left by a process that died while writing it.
constexpr std::int64_t kStaleTemporary = 3600ll * 1000000000;

}  // namespace

std::string PictureDiskCache::DefaultFolder() {
    // A variable that is set but empty counts as unset and the next one is tried.
    if (const char* own = std::getenv("CATTERY_CACHE_DIR"); own && *own) return own;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return Files::Join(xdg, "cattery");
    if (const char* home = std::getenv("HOME"); home && *home) return Files::Join(Files::Join(home, ".cache"), "cattery");
    return "";
}

PictureDiskCache::PictureDiskCache(std::string folder, std::uint64_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

std::uint64_t PictureDiskCache::Checksum(const std::uint8_t* data, std::size_t size, std::uint64_t seed) {
    // Four independent lanes of 8 bytes, so the multiplications overlap.
    std::uint64_t h[4] = {seed, seed ^ 0x632be59bd9b4e019ull, seed + 0x8cb92ba72f3d8dd7ull, ~seed};
    std::size_t i = 0;
    // Whole blocks of 32 bytes go through the lanes and the rest through `tail`: 70 bytes make two
    // rounds and leave 6.
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            std::memcpy(&w, data + i + 8 * k, 8);
            h[k] = (h[k] ^ w) * 0x100000001b3ull;
            h[k] ^= h[k] >> 31;
        }
    }
    // Starting from the size makes the length count, even when the extra bytes are zeros.
    std::uint64_t tail = size;
    for (; i < size; ++i) tail = (tail ^ data[i]) * 0x100000001b3ull;
    return Mix(Mix(h[0] ^ Mix(h[1])) ^ Mix(h[2] ^ Mix(h[3])) ^ tail);
}

const PictureDiskCache::Source& PictureDiskCache::SourceOf(const SpriteAsset& sprite) {
    // The prefix keeps a file path and a code picture's name apart when both are the same string.
    const std::string key = sprite.svgText.empty() ? "file:" + sprite.path : "code:" + sprite.name;
    auto it = sources_.find(key);
    // A file is read once a run, and a failed read is remembered too. SVG text held in memory is
    // hashed at each call, so changed text under the same name gets a new digest.
    if (it != sources_.end() && sprite.svgText.empty()) return it->second;
    Source src;
    if (!sprite.svgText.empty()) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(sprite.svgText.data());
        src = {Checksum(p, sprite.svgText.size(), kSeedA), Checksum(p, sprite.svgText.size(), kSeedB), true};
    } else if (auto bytes = sprite.path.empty() ? std::nullopt : Files::ReadAllBytes(sprite.path)) {
        src = {Checksum(bytes->data(), bytes->size(), kSeedA), Checksum(bytes->data(), bytes->size(), kSeedB), true};
    }
    return sources_[key] = src;
}

PictureDiskCache::Id PictureDiskCache::IdOf(const SpriteAsset& sprite, int width, int height, int look, int radius) {
    Id id;
    // The id stays invalid, so Load and Store return at once and no miss is counted.
    if (folder_.empty() || width <= 0 || height <= 0) return id;
    const Source& src = SourceOf(sprite);
    if (!src.readable) return id;
    static const std::string version = std::string(kMagic, sizeof kMagic) + SvgRasterizer::Version();
    std::string facts = version;
    auto put = [&facts](const auto& v) { facts.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(sprite.size.x);
    put(sprite.size.y);
    put(width);
    put(height);
    put(look);
    put(radius);
    const auto* f = reinterpret_cast<const std::uint8_t*>(facts.data());
    // The two source hashes serve as seeds, which ties the source and the facts together in both
    // halves.
    id.a = Checksum(f, facts.size(), src.a);
    id.b = Checksum(f, facts.size(), src.b);
    id.valid = true;
    return id;
}

std::string PictureDiskCache::NameOf(const Id& id) {
    char name[40];
    // Padded to 16 lowercase digits because IsOurs accepts nothing shorter: 0x2f becomes
    // "000000000000002f.pix".
    std::snprintf(name, sizeof name, "%016llx%s", static_cast<unsigned long long>(id.a), kSuffix);
    return name;
}

std::string PictureDiskCache::PathOf(const Id& id) const { return Files::Join(folder_, NameOf(id)); }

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
    // The file size is tested first, so a cut or overlong file is refused before any pixel memory
    // is taken: 64 x 64 pixels need 16384 + 40 = 16424 bytes.
    bool ok = ::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) == sizeof h + pixels && ReadFully(fd, &h, sizeof h) &&
              std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.a == id.a && h.b == id.b &&
              h.width == static_cast<std::uint32_t>(width) && h.height == static_cast<std::uint32_t>(height);
    if (ok) {
        img.width = width;
        img.height = height;
        img.rgba.resize(pixels);
        ok = ReadFully(fd, img.rgba.data(), pixels) && Checksum(img.rgba.data(), pixels, h.a) == h.checksum;
    }
    // A hit makes the entry young: its file time is its last use, once a run.
    if (ok && touched_.insert(id.a).second && ::futimens(fd, nullptr) == 0 && scanned_ && ::fstat(fd, &st) == 0) {
        Account(NameOf(id), static_cast<std::uint64_t>(st.st_size), TimeOf(st));
    }
    ::close(fd);
    if (!ok) {
        // The bad file stays where it is until a Store of the same id renames a new one over it.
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
        // An error here is not reported by itself: the open below then fails and is logged.
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        folderMade_ = true;
    }
    const std::string path = PathOf(id);
    // The process number keeps two processes that write the same entry out of each other's
    // temporary file.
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
    struct stat st{};
    ok = ok && ::fstat(fd, &st) == 0;
    // The close comes first in the expression so that it runs after a failed write too; its result
    // counts because a delayed write error can appear there.
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        // Copied before unlink can overwrite it.
        const int why = errno;
        ::unlink(temp.c_str());
        writeFailed_ = true;  // one line, not one per picture
        Log::Warning("Pictures cannot be kept in " + folder_ + " (" + std::strerror(why) + "); they are made at every start");
        return false;
    }
    ++writes_;
    const std::string name = NameOf(id);
    if (scanned_) {
        Account(name, static_cast<std::uint64_t>(st.st_size), TimeOf(st));
    } else {
        Scan();  // finds the entry just written too
    }
    if (heldBytes_ > maxBytes_) Trim(name);
    return true;
}

bool PictureDiskCache::Empty() const {
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return true;
    bool empty = true;
    std::size_t listed = 0;
    while (const dirent* e = ::readdir(dir)) {
        // Past the limit an entry may still follow, so the folder is not reported as empty.
        if (++listed > kMaxListed || IsOurs(e->d_name, false)) {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}

void PictureDiskCache::Scan() {
    // Set even if the folder cannot be opened, so the listing is tried only once.
    scanned_ = true;
    held_.clear();
    heldBytes_ = 0;
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return;
    std::int64_t now = 0;
    {
        timespec ts{};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        now = static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    const int dirFd = ::dirfd(dir);
    std::size_t listed = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (++listed > kMaxListed) break;
        const bool entry = IsOurs(e->d_name, false);
        if (!entry && !IsOurs(e->d_name, true)) continue;
        struct stat st{};
        // Links and folders are left out even when their names look like an entry's.
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;  // gone meanwhile
        if (entry) {
            held_.push_back({e->d_name, static_cast<std::uint64_t>(st.st_size), TimeOf(st)});
            heldBytes_ += static_cast<std::uint64_t>(st.st_size);
        } else if (now - TimeOf(st) > kStaleTemporary) {
            ::unlinkat(dirFd, e->d_name, 0);
        }
    }
    ::closedir(dir);
    // The name settles equal times, so the order does not depend on how the folder lists its
    // files.
    std::sort(held_.begin(), held_.end(),
              [](const Held& a, const Held& b) { return std::tie(a.time, a.name) < std::tie(b.time, b.name); });
}

void PictureDiskCache::Account(const std::string& name, std::uint64_t bytes, std::int64_t time) {
    // The old record goes first so that a rewritten entry is not counted twice: with 100 bytes
    // held, an entry going from 30 to 50 gives 120.
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.name == name; });
    if (it != held_.end()) {
        heldBytes_ -= it->bytes;
        held_.erase(it);
    }
    // Its time is now, the newest (or as good as: another process's are no newer by much).
    held_.push_back({name, bytes, time});
    heldBytes_ += bytes;
}

void PictureDiskCache::Trim(const std::string& keep) {
    std::size_t i = 0;
    // Erasing leaves the next record at `i`, which moves only past records that stay. Entries
    // found young are put back and may be met again, so `looked` ends the loop after twice the
    // starting count.
    for (std::size_t looked = 0, n = held_.size(); heldBytes_ > maxBytes_ && i < held_.size() && looked < 2 * n; ++looked) {
        Held& h = held_[i];
        // The entry just written stays even if it is larger than the cap by itself.
        if (h.name == keep) {
            ++i;
            continue;
        }
        const std::string path = Files::Join(folder_, h.name);
        struct stat st{};
        if (::stat(path.c_str(), &st) != 0) {  // removed by someone else: only its bytes go
            heldBytes_ -= h.bytes;
            held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (TimeOf(st) > h.time) {  // used by another process since: young again
            // Copied before the erase, after which `h` no longer refers to this record.
            Held young{h.name, static_cast<std::uint64_t>(st.st_size), TimeOf(st)};
            heldBytes_ -= h.bytes;
            held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
            auto at = std::upper_bound(held_.begin(), held_.end(), young,
                                       [](const Held& a, const Held& b) { return a.time < b.time; });
            heldBytes_ += young.bytes;
            held_.insert(at, std::move(young));
            continue;
        }
        // A file that vanished since the stat counts as removed too.
        if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
            heldBytes_ -= h.bytes;
            held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed_;
        } else {
            ++i;  // cannot be removed (a read-only folder): left as it is
        }
    }
}

}  // namespace engine
