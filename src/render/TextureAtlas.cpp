/*
 * Places pictures inside page textures and takes them back. Add offers a picture to the existing
 * pages in turn and makes another page only when none has room. For each page an AtlasPacker picks
 * the rectangle, and PutOn uploads the pixels there with their gutter. Remove follows the page
 * index in a Slot back to the packer and destroys the page once its last picture is gone. Shelf
 * coordinates include the gutter, while the rectangles handed out do not, so Place and Free must
 * convert between them the same way.
 */
#include "render/TextureAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

AtlasPacker::AtlasPacker(int width, int height, int gutter) : width_(width), height_(height), gutter_(gutter) {}

// Takes the first span wide enough and cuts w from its left end, so a span {0, 100} asked for 34
// gives x = 0 and leaves {34, 66}. A span used up is erased, which keeps every span's width above
// zero.
bool AtlasPacker::TakeSpan(Shelf& s, int w, int& x) {
    for (auto it = s.free.begin(); it != s.free.end(); ++it) {
        if (it->w < w) continue;
        x = it->x;
        it->x += w;
        it->w -= w;
        if (it->w == 0) s.free.erase(it);
        return true;
    }
    return false;
}

// With a gutter of 2 a 30 x 20 picture needs 34 x 24. If the best shelf is 40 high, it wastes 16,
// more than half of 24, so a new shelf is opened when the page still has 24 rows below top_;
// otherwise the wasteful shelf is used after all.
std::optional<AtlasRect> AtlasPacker::Place(int w, int h) {
    const int pw = w + 2 * gutter_, ph = h + 2 * gutter_;
    if (w <= 0 || h <= 0 || pw > width_ || ph > height_) return std::nullopt;
    auto fits = [&](const Shelf& s) {
        return s.h >= ph && std::any_of(s.free.begin(), s.free.end(), [&](const Span& f) { return f.w >= pw; });
    };
    // The shelf that wastes the least height; an empty one is cut to the picture's height.
    int best = -1, bestWaste = 0;
    for (int i = 0; i < static_cast<int>(shelves_.size()); ++i) {
        const Shelf& s = shelves_[i];
        if (!fits(s)) continue;
        const int waste = AllFree(s) ? 0 : s.h - ph;
        if (best < 0 || waste < bestWaste) {
            best = i;
            bestWaste = waste;
        }
    }
    // A picture much lower than its shelf would leave most of its column empty: a new shelf
    // while the page has room for one.
    if (best < 0 || (bestWaste > ph / 2 && top_ + ph <= height_)) {
        if (top_ + ph <= height_) {
            shelves_.push_back({top_, ph, {{0, width_}}, 0});
            top_ += ph;
            best = static_cast<int>(shelves_.size()) - 1;
        }
    }
    if (best < 0) return std::nullopt;
    // The cut-off lower part becomes an empty shelf right after this one, so shelves stay in order
    // of y without holes. The insert may move the vector's storage, so the reference s is taken
    // only afterwards.
    if (AllFree(shelves_[best]) && shelves_[best].h > ph) {
        Shelf rest{shelves_[best].y + ph, shelves_[best].h - ph, {{0, width_}}, 0};
        shelves_[best].h = ph;
        shelves_.insert(shelves_.begin() + best + 1, rest);
    }
    Shelf& s = shelves_[best];
    int x = 0;
    TakeSpan(s, pw, x);
    ++s.live;
    ++live_;
    return AtlasRect{x + gutter_, s.y + gutter_, w, h};
}

// Finds the shelf by its y, which works because Place puts each picture exactly one gutter below
// its shelf's top. With free spans {0, 20} and {50, 50}, giving back {20, 30} first joins the
// right one to {20, 80}, then the left one to {0, 100}. An emptied shelf therefore ends with one
// span over the full width, which Place relies on when it cuts a shelf in two.
void AtlasPacker::Free(const AtlasRect& r) {
    const int y = r.y - gutter_;
    auto it = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == y; });
    if (it == shelves_.end() || it->live == 0) return;
    Span back{r.x - gutter_, r.w + 2 * gutter_};
    auto at = std::lower_bound(it->free.begin(), it->free.end(), back.x, [](const Span& s, int x) { return s.x < x; });
    at = it->free.insert(at, back);
    if (at + 1 != it->free.end() && at->x + at->w == (at + 1)->x) {
        at->w += (at + 1)->w;
        it->free.erase(at + 1);
    }
    if (at != it->free.begin() && (at - 1)->x + (at - 1)->w == at->x) {
        (at - 1)->w += at->w;
        it->free.erase(at);
    }
    --it->live;
    --live_;
    if (it->live > 0) return;
    // An empty shelf joins its empty neighbours, and the free top when it is the last.
    std::size_t i = static_cast<std::size_t>(it - shelves_.begin());
    // The next shelf is joined before the previous one, so that index i still names this shelf in
    // the second test. Two empty shelves never stay side by side, so one step each way is enough.
    if (i + 1 < shelves_.size() && AllFree(shelves_[i + 1])) {
        shelves_[i].h += shelves_[i + 1].h;
        shelves_.erase(shelves_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    if (i > 0 && AllFree(shelves_[i - 1])) {
        shelves_[i - 1].h += shelves_[i].h;
        shelves_.erase(shelves_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!shelves_.empty() && AllFree(shelves_.back())) {
        top_ = shelves_.back().y;
        shelves_.pop_back();
    }
}

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, int pageSize, int maxPages, int gutter)
    : renderer_(renderer), pageSize_(pageSize), maxPages_(maxPages), gutter_(gutter) {}

TextureAtlas::~TextureAtlas() { Clear(); }

// Slots given out earlier point to destroyed textures after this, so their holders must forget
// them.
void TextureAtlas::Clear() {
    for (Page& p : pages_) {
        if (p.texture) SDL_DestroyTexture(p.texture);
    }
    pages_.clear();
}

// A 540 x 960 target gives 1024: doubling goes on to 512 regardless of the target, and 512 is
// still below 960. A renderer limited to smaller textures stops it earlier, and without a renderer
// the result is 512.
int TextureAtlas::PageSizeFor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    int most = 2048, want = 0, w = 0, h = 0;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.max_texture_width > 0) most = std::min(most, info.max_texture_width);
        if (info.max_texture_height > 0) most = std::min(most, info.max_texture_height);
    }
    if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0) want = std::max(w, h);
    // Pictures grow with the target. At its taller side a board takes about two pages (level
    // 200 at 540 x 960: 6 draw calls a frame); at twice that one page holds it (2 draw calls)
    // but the window takes 13 MB more memory and its first frame is slower.
    int size = 64;
    while (size * 2 <= most && (size < 512 || size < want)) size *= 2;
    return size;
}

int TextureAtlas::pages() const {
    return static_cast<int>(std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.texture != nullptr; }));
}

// On a page of 1024 with a gutter of 2 the longest side taken is 508, since 508 + 4 is just half
// the page.
bool TextureAtlas::Takes(int w, int h) const {
    return w > 0 && h > 0 && w + 2 * gutter_ <= pageSize_ / 2 && h + 2 * gutter_ <= pageSize_ / 2;
}

std::optional<TextureAtlas::Slot> TextureAtlas::Add(const PixelImage& img) {
    if (!renderer_ || img.empty() || !Takes(img.width, img.height)) return std::nullopt;
    int dropped = -1;
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
        if (!pages_[i].texture) {
            if (dropped < 0) dropped = i;
            continue;
        }
        if (auto slot = PutOn(i, img)) return slot;
    }
    if (pages() >= maxPages_) return std::nullopt;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
    if (!tex) return std::nullopt;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    if (dropped < 0) {
        dropped = static_cast<int>(pages_.size());
        pages_.emplace_back();
    }
    // A dropped page's index is used again before the list grows, so the page numbers in other
    // slots stay right.
    pages_[dropped] = {tex, std::make_unique<AtlasPacker>(pageSize_, pageSize_, gutter_)};
    return PutOn(dropped, img);
}

std::optional<TextureAtlas::Slot> TextureAtlas::PutOn(int index, const PixelImage& img) {
    Page& page = pages_[index];
    auto rect = page.packer->Place(img.width, img.height);
    if (!rect) return std::nullopt;
    const int g = gutter_, pw = img.width + 2 * g, ph = img.height + 2 * g;
    // The upload covers the gutter too, so it starts g pixels above and left of the rectangle
    // returned. The buffer is overwritten by each call.
    WithGutter(img, g, padded_);
    const SDL_Rect dst{rect->x - g, rect->y - g, pw, ph};
    SDL_UpdateTexture(page.texture, &dst, padded_.data(), pw * 4);
    return Slot{page.texture, *rect, index};
}

// Clamping the source row repeats the top and bottom rows: 3 rows with a gutter of 2 become source
// rows 0 0 0 1 2 2 2. The side pixels come from that same row, so the corners are filled as well.
// The picture must not be empty.
void TextureAtlas::WithGutter(const PixelImage& img, int gutter, std::vector<std::uint8_t>& out) {
    const int g = gutter, pw = img.width + 2 * g, ph = img.height + 2 * g;
    out.resize(static_cast<std::size_t>(pw) * ph * 4);
    for (int y = 0; y < ph; ++y) {
        const int sy = std::clamp(y - g, 0, img.height - 1);
        std::uint8_t* row = out.data() + static_cast<std::size_t>(y) * pw * 4;
        std::memcpy(row + g * 4, img.At(0, sy), static_cast<std::size_t>(img.width) * 4);
        for (int x = 0; x < g; ++x) {
            std::memcpy(row + x * 4, img.At(0, sy), 4);
            std::memcpy(row + (g + img.width + x) * 4, img.At(img.width - 1, sy), 4);
        }
    }
}

// For a picture on a page, `own` may be the page's texture, which other pictures share, so a slot
// rules out destroying it.
void ReleasePicture(TextureAtlas* atlas, const std::optional<TextureAtlas::Slot>& slot, SDL_Texture* own) {
    if (slot) {
        if (atlas) atlas->Remove(*slot);
    } else if (own) {
        SDL_DestroyTexture(own);
    }
}

// A slot of a page that is already gone is ignored. The texture is destroyed before the page is
// reset, as Page holds it by a plain pointer.
void TextureAtlas::Remove(const Slot& slot) {
    if (slot.page < 0 || slot.page >= static_cast<int>(pages_.size())) return;
    Page& page = pages_[slot.page];
    if (!page.texture) return;
    page.packer->Free(slot.rect);
    if (page.packer->empty()) {
        SDL_DestroyTexture(page.texture);
        page = {};
    }
}

}  // namespace engine
