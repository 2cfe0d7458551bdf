#pragma once
// Pictures as textures, drawn once per needed pixel size and kept in a memory-bounded LRU.
// A picture is made at the size it is drawn at once that size has held for 30 drawn frames (and
// at first sight), so it is drawn 1:1: no scaling, and the software renderer's plain blit.
// While its size keeps changing (a tweened scale) the size is rounded up to a bucket
// (eighth-octave steps), so it is drawn again only every few frames, and the renderer's
// linear filtering covers the difference.
// With the atlas on (renderers that merge draws from one texture), translucent pictures small
// enough share a few large pages (TextureAtlas) instead of a texture each.
// A picture not drawn for kKeepFrames drawn frames goes when another is made, so that what is
// kept follows what is shown (an emptied atlas page is given back); it comes back from the
// disk cache when it is shown again.

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/Assets.h"
#include "render/PictureDiskCache.h"
#include "render/SvgRasterizer.h"
#include "render/TextureAtlas.h"
#include "render/TurnedPicture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class TextureCache {
public:
    enum class Look { Plain, Greyed, OutlineMask };

    explicit TextureCache(SDL_Renderer* renderer, std::size_t maxBytes = 64u << 20, bool atlas = false);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Where a picture is drawn from: its rectangle in a texture of its own or an atlas page.
    struct Picture {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, width = 0, height = 0;  // its pixels in the texture
        int textureWidth = 0, textureHeight = 0;
        bool opaque = false;  // no translucent pixel: drawn unfaded, it needs no blending
        bool shared = false;  // on an atlas page
        bool turned = false;  // made with a turn: `box` says where it lies in its turned box
        turned::InBox box;
        // The part of its pixels that is not wholly transparent (from its own top-left corner):
        // a copy at its own size need draw only that.
        int cropX = 0, cropY = 0, cropWidth = 0, cropHeight = 0;
        std::uint64_t serial = 0;  // which picture it is: no two made pictures share one
        // Its pixels, kept for a picture made at a size bucket when scaled pictures are
        // resampled by the caller (SetKeepScaledPixels); else null.
        SDL_Surface* pixels = nullptr;
    };

    // The picture at width x height pixels, or at the bucket of that size while it changes
    // (the picture's own size tells); an outline mask is 2 * radius larger on each axis. Null
    // when the picture cannot be drawn.
    // `flip`: mirrored left to right (kFlipX) and/or top to bottom (kFlipY), in the pixels, so
    // that a mirrored picture is drawn as a plain blit.
    // `turn`: turned counter-clockwise by that many hundredths of a degree (turned::Snap), in
    // the pixels, made from the upright (and mirrored) pixels into the turned box
    // (turned::SizeOf): for the software renderer, which draws turned triangles slowly. Turned
    // textures are derived: never written to the disk cache, and dropped soon once not drawn.
    // `tint`: the colour (0xRRGGBB) multiplied into the pixels as a renderer's colour modulation
    // would (for the software renderer, whose modulated copies are slow); derived too. Not with
    // a turn.
    static constexpr int kFlipX = 1, kFlipY = 2;
    static constexpr int kNoTint = 0xFFFFFF;
    const Picture* Get(const Sprite& sprite, int width, int height, Look look, int radius = 0, int flip = 0, int turn = 0,
                       int tint = kNoTint);

    // One texture a frame will ask Get for.
    struct Want {
        const Sprite* sprite = nullptr;
        int width = 0, height = 0;
        Look look = Look::Plain;
        int radius = 0;
        int flip = 0;
        int turn = 0;
    };
    // Draws the wanted textures that are missing all at once, the pictures on several
    // threads, so that the frame's Gets find them; the textures themselves are made here, on
    // the calling thread. Nothing missing: nothing started, nothing allocated.
    void Prepare(const std::vector<Want>& wants);

    // Marks the start of a frame: textures used in the current frame are never evicted.
    void BeginFrame() {
        ++frame_;
        bucketed_.clear();
        rasterizer_.SetNow(frame_);
    }
    // Pictures made at a size bucket keep their pixels too (Picture::pixels), so that the caller
    // can resample them to the drawn size itself: the software renderer's own scaled blended
    // copy makes and frees two surfaces for each.
    void SetKeepScaledPixels(bool on) { keepScaledPixels_ = on; }
    void Clear();

    static int Bucket(int pixels);

    // Pictures made from now on go to atlas pages (on) or textures of their own (off).
    void SetAtlas(bool on);
    bool atlasOn() const { return atlas_ != nullptr; }
    const TextureAtlas* atlas() const { return atlas_.get(); }
    TextureAtlas* atlas() { return atlas_.get(); }
    // White pixels on an atlas page, for fills drawn as tinted copies; null without the atlas.
    const Picture* white();

    // Pictures are looked for there before they are rasterised, and kept there after.
    void SetDiskCache(std::unique_ptr<PictureDiskCache> cache) { disk_ = std::move(cache); }
    PictureDiskCache* diskCache() { return disk_.get(); }

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }
    // Derived textures (turned or tinted) not drawn for this many drawn frames go (when another
    // is made), then the least recent while they hold more than kDerivedMaxBytes.
    std::size_t derivedBytes() const { return derivedBytes_; }
    static constexpr std::uint64_t kDerivedKeepFrames = 3600;
    static constexpr std::size_t kDerivedMaxBytes = 6u << 20;
    // Any other picture not drawn for this many drawn frames goes (when another is made).
    static constexpr std::uint64_t kKeepFrames = 1800;
    std::uint64_t rasterizations() const { return rasterizations_; }
    const SvgRasterizer& rasterizer() const { return rasterizer_; }

private:
    using Key = std::tuple<const SpriteAsset*, int, int, int, int, int, int>;  // sprite, w, h, look | flip << 4, radius, turn, tint
    static bool Derived(const Key& k) { return std::get<5>(k) != 0 || std::get<6>(k) != kNoTint; }
    struct Entry {
        Key key;
        Sprite sprite;  // keeps the key's pointer valid
        Picture picture;
        std::optional<TextureAtlas::Slot> slot;  // on an atlas page, else the texture is its own
        std::size_t bytes = 0;
        std::uint64_t lastFrame = 0;
    };
    // The key of the texture drawn for this size: the size itself once settled, its bucket
    // while it changes. Called for the same picture and size more than once a frame, it
    // answers the same.
    Key KeyOf(const Sprite& sprite, int& width, int& height, Look look, int& radius, int flip, int turn = 0, int tint = kNoTint);
    static void Mirror(PixelImage& img, int flip);
    static constexpr std::int64_t kSettleFrames = 30;
    struct SeenSize {
        int width = 0, height = 0;
        std::int64_t first = 0, last = 0;  // frames (drawn ones) it was first and last asked for
    };
    // The last few sizes a picture in a look was asked for: a picture shown at two sizes at
    // once settles at both.
    using SizeKey = std::tuple<const SpriteAsset*, int, int>;  // sprite, look, radius
    std::map<SizeKey, std::array<SeenSize, 4>> seen_;
    const Picture* Store(const Key& key, const Sprite& sprite, PixelImage& img);
    void Release(Entry& e);
    // The picture's pixels from the disk cache, if they are there.
    std::optional<PixelImage> DiskPixels(const Key& key, const Sprite& sprite);
    // The picture from the disk cache, made into its texture; false when it is not there.
    bool FromDisk(const Key& key, const Sprite& sprite);
    // The upright picture's pixels: from the disk cache, else rasterised (and kept there).
    PixelImage Pixels(const Key& key, const Sprite& sprite);
    // A turned or tinted picture, from the upright pixels kept for them (made once).
    const Picture* MakeDerived(const Key& key, const Sprite& sprite);
    // Derived textures and their upright pixels not drawn for kDerivedKeepFrames go, then the
    // least recent derived ones while over kDerivedMaxBytes; then any picture not drawn for
    // kKeepFrames.
    void DropStale();
    struct UprightSource {
        PixelImage pixels;
        std::uint64_t lastFrame = 0;
    };
    std::map<Key, UprightSource> uprights_;  // upright key
    std::size_t derivedBytes_ = 0;  // of derived textures
    std::uint64_t serials_ = 0;
    std::size_t freedSinceTrim_ = 0;
    std::uint64_t lastTrimFrame_ = 0;
    static constexpr std::size_t kTrimBytes = 4u << 20;
    static constexpr std::uint64_t kTrimFrames = 3600;
    void ToDisk(const Key& key, const Sprite& sprite, const PixelImage& img);
    void Evict();

    SDL_Renderer* renderer_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
    std::uint64_t rasterizations_ = 0;
    SvgRasterizer rasterizer_;
    std::unique_ptr<PictureDiskCache> disk_;
    std::unique_ptr<TextureAtlas> atlas_;
    std::optional<TextureAtlas::Slot> whiteSlot_;
    Picture white_;
    std::list<Entry> lru_;  // most recent first
    std::map<Key, std::list<Entry>::iterator> entries_;
    std::vector<std::pair<Key, const Sprite*>> missing_;  // kept for its capacity
    bool keepScaledPixels_ = false;
    std::vector<Key> bucketed_;  // this frame's keys made at a bucket (kept for its capacity)
};

}  // namespace engine
