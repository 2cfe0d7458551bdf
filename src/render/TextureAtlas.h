#pragma once
// Pictures packed into a few large textures (pages), so that a renderer that merges
// consecutive draws from one texture (SDL's OpenGL renderer does) draws a board in a few
// draw calls instead of one a picture.
//
// A page is packed in shelves: rows as tall as the first picture placed in them, filled left
// to right. Every picture has a gutter of its own edge pixels repeated around it, so a scaled
// draw's linear filtering sees what a texture of its own (clamped at its edge) would, never a
// neighbour. A freed picture's span goes back to its shelf (merged with free neighbours), an
// empty shelf back to its neighbours or the page's free top, and an empty page is dropped.
// There is no repacking: a picture that fits in no page once the page limit is reached is
// not placed (the caller gives it a texture of its own).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "render/PixelImage.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const AtlasRect&) const = default;
};

// The packing of one page, without any texture: where each picture goes.
class AtlasPacker {
public:
    AtlasPacker(int width, int height, int gutter);

    // The picture's pixels (without its gutter), or nothing when it does not fit.
    std::optional<AtlasRect> Place(int w, int h);
    // Gives back the space of a rectangle Place returned.
    void Free(const AtlasRect& r);
    bool empty() const { return live_ == 0; }
    int live() const { return live_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Span {
        int x = 0, w = 0;
    };
    struct Shelf {
        int y = 0, h = 0;
        std::vector<Span> free;  // by x, never touching each other
        int live = 0;
    };
    static bool TakeSpan(Shelf& s, int w, int& x);
    bool AllFree(const Shelf& s) const { return s.live == 0; }

    int width_, height_, gutter_;
    int top_ = 0;  // below the last shelf, the page is free
    int live_ = 0;
    std::vector<Shelf> shelves_;  // by y, touching each other, from 0 to top_
};

class TextureAtlas {
public:
    // Pages of `pageSize` (a power of two) pixels square, at most `maxPages` of them, made as
    // they are needed. Without a renderer nothing is ever placed.
    TextureAtlas(SDL_Renderer* renderer, int pageSize, int maxPages, int gutter = 2);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // The page size that suits a renderer: the power of two at least as large as its target's
    // taller side, from 512 to 2048 (less when its textures cannot be as large).
    static int PageSizeFor(SDL_Renderer* renderer);

    struct Slot {
        SDL_Texture* texture = nullptr;  // the page
        AtlasRect rect;                  // the picture's pixels in it
        int page = -1;
    };
    // A picture small enough for a page: at most half of it each way.
    bool Takes(int w, int h) const;
    // Copies the picture into a page (with its gutter); nothing when it is too big for a page
    // or every page is full and no other may be made.
    std::optional<Slot> Add(const PixelImage& img);
    void Remove(const Slot& slot);
    void Clear();
    // The picture with its edge pixels repeated `gutter` times around it, as it goes on a page.
    static void WithGutter(const PixelImage& img, int gutter, std::vector<std::uint8_t>& out);

    int pageSize() const { return pageSize_; }
    int pages() const;  // pages made and not dropped
    std::size_t bytes() const { return static_cast<std::size_t>(pages()) * pageSize_ * pageSize_ * 4; }

private:
    struct Page {
        SDL_Texture* texture = nullptr;
        std::unique_ptr<AtlasPacker> packer;
    };
    std::optional<Slot> PutOn(int index, const PixelImage& img);

    SDL_Renderer* renderer_;
    int pageSize_, maxPages_, gutter_;
    std::vector<Page> pages_;            // a dropped page keeps its place, without a texture
    std::vector<std::uint8_t> padded_;  // kept for its capacity
};

// Gives back a picture's pixels: its slot on a page of `atlas`, or else its own texture.
void ReleasePicture(TextureAtlas* atlas, const std::optional<TextureAtlas::Slot>& slot, SDL_Texture* own);

}  // namespace engine
