/*
 * Serves sprites as SDL textures from a cache with a byte budget. A request is rounded to a bucket
 * size and looked up; a miss is rasterized, uploaded and put at the front of the list, and the
 * oldest entries then make room. The list owns the textures while the map holds iterators into it,
 * so both must change together.
 */
#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

TextureCache::TextureCache(SDL_Renderer* renderer, std::size_t maxBytes) : renderer_(renderer), maxBytes_(maxBytes) {}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    for (Entry& e : lru_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
    }
    lru_.clear();
    entries_.clear();
    bytes_ = 0;
}

// Steps are an eighth of the power of two at or below the size: 100 lies above 64, so the step is
// 8 and the result 104. Sizes up to 16 stay exact.
int TextureCache::Bucket(int pixels) {
    if (pixels <= 16) return std::max(pixels, 1);
    int top = 1;
    while (top * 2 <= pixels) top *= 2;
    int step = std::max(top / 8, 1);
    return (pixels + step - 1) / step * step;
}

SDL_Texture* TextureCache::Get(const Sprite& sprite, int width, int height, Look look, int radius) {
    if (!sprite || width <= 0 || height <= 0) return nullptr;
    width = Bucket(width);
    height = Bucket(height);
    // Other looks ignore the radius, so requests differing just in it share one entry.
    if (look != Look::OutlineMask) radius = 0;
    Key key{sprite.get(), width, height, static_cast<int>(look), radius};
    if (auto it = entries_.find(key); it != entries_.end()) {
        // Splicing moves the node without invalidating the iterator kept in the map.
        lru_.splice(lru_.begin(), lru_, it->second);
        it->second->lastFrame = frame_;
        return it->second->texture;
    }

    ++rasterizations_;
    PixelImage img = rasterizer_.Rasterize(*sprite, width, height);
    SDL_Texture* tex = nullptr;
    if (!img.empty()) {
        if (look == Look::Greyed) SvgRasterizer::Grey(img);
        if (look == Look::OutlineMask) img = SvgRasterizer::OutlineMask(img, radius);
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        if (tex) {
            SDL_UpdateTexture(tex, nullptr, img.rgba.data(), img.width * 4);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        }
    }
    // A picture that cannot be drawn is remembered as null, so it is not retried each frame.
    Entry e{key, sprite, tex, img.rgba.size(), frame_};
    lru_.push_front(std::move(e));
    entries_[key] = lru_.begin();
    bytes_ += lru_.front().bytes;
    Evict();
    return tex;
}

void TextureCache::Evict() {
    while (bytes_ > maxBytes_ && !lru_.empty()) {
        Entry& last = lru_.back();
        // The list is ordered by use, so the budget may be exceeded until a later frame.
        if (last.lastFrame == frame_) break;  // everything left is in use this frame
        if (last.texture) SDL_DestroyTexture(last.texture);
        bytes_ -= last.bytes;
        entries_.erase(last.key);
        lru_.pop_back();
    }
}

}  // namespace engine
