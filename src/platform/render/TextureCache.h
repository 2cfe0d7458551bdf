#pragma once
// Pictures as textures, drawn once per needed pixel size and kept in a memory-bounded LRU.
// Sizes are rounded up to buckets (eighth-octave steps), so a picture whose scale is being
// tweened is drawn again only every few frames, and the renderer's linear filtering covers
// the difference.

#include <cstdint>
#include <list>
#include <map>
#include <tuple>
#include <vector>

#include "platform/Assets.h"
#include "platform/render/SvgRasterizer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextureCache {
public:
    enum class Look { Plain, Greyed, OutlineMask };

    explicit TextureCache(SDL_Renderer* renderer, std::size_t maxBytes = 192u << 20);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture at (bucketed) width x height pixels; an outline mask is 2 * radius larger
    // on each axis. Null when the picture cannot be drawn.
    SDL_Texture* Get(const Sprite& sprite, int width, int height, Look look, int radius = 0);

    // One texture a frame will ask Get for.
    struct Want {
        const Sprite* sprite = nullptr;
        int width = 0, height = 0;
        Look look = Look::Plain;
        int radius = 0;
    };
    // Draws the wanted textures that are missing all at once, the pictures on several
    // threads, so that the frame's Gets find them; the textures themselves are made here, on
    // the calling thread. Nothing missing: nothing started, nothing allocated.
    void Prepare(const std::vector<Want>& wants);

    // Marks the start of a frame: textures used in the current frame are never evicted.
    void BeginFrame() { ++frame_; }
    void Clear();

    static int Bucket(int pixels);

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }
    std::uint64_t rasterizations() const { return rasterizations_; }
    const SvgRasterizer& rasterizer() const { return rasterizer_; }

private:
    using Key = std::tuple<const SpriteAsset*, int, int, int, int>;  // sprite, w, h, look, radius
    struct Entry {
        Key key;
        Sprite sprite;  // keeps the key's pointer valid
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastFrame = 0;
    };
    static Key KeyOf(const Sprite& sprite, int& width, int& height, Look look, int& radius);
    SDL_Texture* Store(const Key& key, const Sprite& sprite, PixelImage& img);
    void Evict();

    SDL_Renderer* renderer_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
    std::uint64_t rasterizations_ = 0;
    SvgRasterizer rasterizer_;
    std::list<Entry> lru_;  // most recent first
    std::map<Key, std::list<Entry>::iterator> entries_;
    std::vector<std::pair<Key, const Sprite*>> missing_;  // kept for its capacity
};

}  // namespace engine
