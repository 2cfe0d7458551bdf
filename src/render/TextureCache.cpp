/*
 * Turns sprites into textures at the sizes they are drawn, and keeps them within a memory bound.
 * Get builds a key through KeyOf and answers from entries_, or else makes the pixels (from disk,
 * by rasterizing, or from an upright picture that is turned or tinted) and hands them to Store.
 * Prepare does the same ahead of time for many pictures, rasterizing the missing ones in one
 * batch. The list lru_ owns the entries, newest first, and entries_ holds iterators into it, so
 * both must change together. Entries stamped with the current frame_ are neither evicted nor
 * dropped as stale, which keeps the pointers Get returned usable while that frame is drawn.
 */
#include "render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

// The byte bound has to be set before SetAtlas runs, because the number of pages is worked out
// from it.
TextureCache::TextureCache(SDL_Renderer* renderer, std::size_t maxBytes, bool atlas) : renderer_(renderer), maxBytes_(maxBytes) {
    SetAtlas(atlas);
}

TextureCache::~TextureCache() { Clear(); }

// Frees the pixels only. The entry keeps its old texture pointer and the byte counts are
// untouched, so the caller must correct the counts and erase the entry.
void TextureCache::Release(Entry& e) {
    ReleasePicture(atlas_.get(), e.slot, e.picture.texture);
    if (e.picture.pixels) SDL_FreeSurface(e.picture.pixels);
    e.picture.pixels = nullptr;
}

// Needs atlas_ to be still alive, since slots are given back through it. What was learnt about
// sizes in seen_ stays, and serials_ goes on counting, so a picture made afterwards never repeats
// an earlier serial. Pointers from Get and white() are invalid after this.
void TextureCache::Clear() {
    if (whiteSlot_ && atlas_) atlas_->Remove(*whiteSlot_);
    whiteSlot_.reset();
    for (Entry& e : lru_) Release(e);
    lru_.clear();
    entries_.clear();
    uprights_.clear();
    bytes_ = 0;
    derivedBytes_ = 0;
}

void TextureCache::SetAtlas(bool on) {
    if (on == atlasOn()) return;
    // The pictures must go first: their slots belong to the atlas that the next line destroys.
    Clear();
    atlas_.reset();
    if (!on) return;
    // As many pages as the memory bound holds (at least one).
    const int size = TextureAtlas::PageSizeFor(renderer_);
    // A page of 1024 takes 4 MiB, so a bound of 64 MiB allows 16 pages, and a bound of 1 MiB still
    // gets one.
    const std::size_t pageBytes = static_cast<std::size_t>(size) * size * 4;
    const int pages = static_cast<int>(std::max<std::size_t>(1, maxBytes_ / pageBytes));
    atlas_ = std::make_unique<TextureAtlas>(renderer_, size, pages);
}

// Rounds up to an eighth of the largest power of two not above the size, so a picture that is
// growing or shrinking passes through few distinct sizes. For 100 the power is 64 and the step 8,
// which gives 104; 17 gives 18. Sizes up to 16 stay exact, and anything below 1 becomes 1.
int TextureCache::Bucket(int pixels) {
    if (pixels <= 16) return std::max(pixels, 1);
    int top = 1;
    while (top * 2 <= pixels) top *= 2;
    int step = std::max(top / 8, 1);
    return (pixels + step - 1) / step * step;
}

// Decides whether a picture gets its exact size or a rounded one, and changes width, height and
// radius in place to match the key. A size new to a known sprite is rounded until kSettleFrames
// have passed since it was first seen, then drawn exactly. Calls in the same frame with the same
// arguments give the same key, so what Prepare makes is what Get finds.
TextureCache::Key TextureCache::KeyOf(const Sprite& sprite, int& width, int& height, Look look, int& radius, int flip, int turn, int tint) {
    // The radius matters only to the outline mask; clearing it stops other looks from getting
    // several keys for the same pixels.
    if (look != Look::OutlineMask) radius = 0;
    auto [it, firstSight] = seen_.try_emplace(SizeKey{sprite.get(), static_cast<int>(look), radius});
    auto& sizes = it->second;
    SeenSize* match = nullptr;
    for (SeenSize& s : sizes) {
        if (s.last > 0 && s.width == width && s.height == height) match = &s;
    }
    if (!match) {
        // The size not used for longest makes way for the new one. The frame is made signed
        // because, in the first frames, subtracting kSettleFrames can go below zero.
        match = &*std::min_element(sizes.begin(), sizes.end(), [](const SeenSize& a, const SeenSize& b) { return a.last < b.last; });
        // At first sight a picture is taken as settled, so a first frame is drawn 1:1.
        const auto now = static_cast<std::int64_t>(frame_);
        *match = {width, height, firstSight ? now - kSettleFrames : now, 0};
    }
    match->last = static_cast<std::int64_t>(frame_);
    const bool bucketed = match->first + kSettleFrames > match->last;
    if (bucketed) {
        width = Bucket(width);
        height = Bucket(height);
    }
    // The look sits in the low four bits and the flip above them, which is why other methods use &
    // 15 and >> 4. A turned picture drops its tint, so all tints share one entry.
    Key key{sprite.get(), width, height, static_cast<int>(look) | (flip & (kFlipX | kFlipY)) << 4, radius, turn, turn ? kNoTint : tint};
    // Remembers upright rounded pictures so that Store also keeps their pixels in a surface.
    if (bucketed && keepScaledPixels_ && turn == 0 && std::find(bucketed_.begin(), bucketed_.end(), key) == bucketed_.end()) bucketed_.push_back(key);
    return key;
}


// Moves whole 32-bit pixels, so the order of the channels inside each stays as it was. With an odd
// height the middle row is left where it is, as the loop stops at h / 2.
void TextureCache::Mirror(PixelImage& img, int flip) {
    if (img.empty()) return;
    auto* px = reinterpret_cast<std::uint32_t*>(img.rgba.data());
    const std::size_t w = static_cast<std::size_t>(img.width), h = static_cast<std::size_t>(img.height);
    if (flip & kFlipX) {
        for (std::size_t y = 0; y < h; ++y) std::reverse(px + y * w, px + (y + 1) * w);
    }
    if (flip & kFlipY) {
        for (std::size_t y = 0; y < h / 2; ++y) std::swap_ranges(px + y * w, px + (y + 1) * w, px + (h - 1 - y) * w);
    }
}

// Null without an atlas or when no page has room, and then tried again at the next call. The slot
// is not in lru_, so eviction never touches it and only Clear gives it back.
const TextureCache::Picture* TextureCache::white() {
    if (!atlas_) return nullptr;
    if (!whiteSlot_) {
        constexpr int kSide = 4;  // its middle is sampled whatever the filtering
        const PixelImage img{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 4, 255)};
        whiteSlot_ = atlas_->Add(img);
        if (!whiteSlot_) return nullptr;
        white_ = {whiteSlot_->texture, whiteSlot_->rect.x + 1, whiteSlot_->rect.y + 1, kSide - 2, kSide - 2,
                  atlas_->pageSize(), atlas_->pageSize()};
        white_.opaque = white_.shared = true;
        white_.cropWidth = white_.width;
        white_.cropHeight = white_.height;
        white_.serial = ++serials_;
    }
    return &white_;
}

const TextureCache::Picture* TextureCache::Get(const Sprite& sprite, int width, int height, Look look, int radius, int flip, int turn,
                                               int tint) {
    if (!sprite || width <= 0 || height <= 0) return nullptr;
    Key key = KeyOf(sprite, width, height, look, radius, flip, turn, tint);
    if (auto it = entries_.find(key); it != entries_.end()) {
        // Splicing moves the entry to the front without invalidating the iterator held in
        // entries_.
        lru_.splice(lru_.begin(), lru_, it->second);
        it->second->lastFrame = frame_;
        return it->second->picture.texture ? &it->second->picture : nullptr;
    }
    if (Derived(key)) return MakeDerived(key, sprite);
    PixelImage img = Pixels(key, sprite);
    return Store(key, sprite, img);
}

// The look is applied before the mirroring and both before saving, so pixels loaded from disk need
// no further work. That is also why the disk id is built from look and flip together.
PixelImage TextureCache::Pixels(const Key& key, const Sprite& sprite) {
    if (auto img = DiskPixels(key, sprite)) return std::move(*img);
    const auto [asset, width, height, lookAndFlip, radius, turn, tint] = key;
    ++rasterizations_;
    PixelImage img = rasterizer_.Rasterize(*sprite, width, height);
    const auto look = static_cast<Look>(lookAndFlip & 15);
    if (!img.empty()) {
        if (look == Look::Greyed) SvgRasterizer::Grey(img);
        if (look == Look::OutlineMask) img = SvgRasterizer::OutlineMask(img, radius);
        Mirror(img, lookAndFlip >> 4);
    }
    ToDisk(key, sprite, img);
    return img;
}

// Keeps the upright pixels in uprights_ under the same key without turn and tint, so further
// angles or tints of a sprite need no new rasterizing. Turn and tint are never both applied, since
// KeyOf clears the tint of a turned picture.
const TextureCache::Picture* TextureCache::MakeDerived(const Key& key, const Sprite& sprite) {
    Key upright = key;
    std::get<5>(upright) = 0;
    std::get<6>(upright) = kNoTint;
    auto [it, made] = uprights_.try_emplace(upright);
    if (made) it->second.pixels = Pixels(upright, sprite);
    it->second.lastFrame = frame_;
    const int turn = std::get<5>(key), tint = std::get<6>(key);
    PixelImage img;
    turned::InBox box;
    if (turn != 0) {
        img = turned::Turn(it->second.pixels, turn);
        box = turned::Crop(img);
    } else {
        img = it->second.pixels;
        // As a renderer's colour modulation does it: each channel times the tint's, over 255.
        const unsigned m[3] = {static_cast<unsigned>(tint >> 16) & 255u, static_cast<unsigned>(tint >> 8) & 255u,
                               static_cast<unsigned>(tint) & 255u};
        // With tint 0xFF8000 a pixel of 200, 200, 200 becomes 200, 100, 0; the alpha is left
        // alone.
        for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
            for (int c = 0; c < 3; ++c) img.rgba[i + c] = static_cast<std::uint8_t>(img.rgba[i + c] * m[c] / 255u);
        }
    }
    // Counted before Store, whose clean-up compares derivedBytes_ with its bound, and after any
    // cropping, so that it equals the bytes later subtracted for this entry.
    derivedBytes_ += img.rgba.size();
    const Picture* pic = Store(key, sprite, img);
    if (turn != 0) {
        // Store has just pushed this entry to the front, so these fields land in the picture that
        // pic points to, if it has a texture.
        Picture& stored = lru_.front().picture;
        stored.turned = true;
        stored.box = box;
        stored.opaque = false;  // its corners are see-through: it is blended
    }
    return pic;
}

// Walks the whole list rather than stopping at the first fresh entry, because derived pictures
// have a keep time of their own. Derived ones also go, oldest first, while their total is above
// kDerivedMaxBytes; each removal lowers the total, so this ends as soon as it is back within the
// bound.
void TextureCache::DropStale() {
    auto derivedStale = [&](std::uint64_t last) { return last + kDerivedKeepFrames < frame_; };
    auto stale = [&](std::uint64_t last) { return last + kKeepFrames < frame_; };
    // From the least recent; what is drawn this frame stays.
    for (auto it = lru_.end(); it != lru_.begin();) {
        auto here = std::prev(it);
        const bool derived = Derived(here->key);
        const bool goes = here->lastFrame != frame_ &&
                          (derived ? derivedStale(here->lastFrame) || derivedBytes_ > kDerivedMaxBytes : stale(here->lastFrame));
        if (goes) {
            Release(*here);
            bytes_ -= here->bytes;
            freedSinceTrim_ += here->bytes;
            if (derived) derivedBytes_ -= here->bytes;
            entries_.erase(here->key);
            // Erasing leaves `it` valid, and the next round takes the entry now before it.
            lru_.erase(here);
        } else {
            it = here;
        }
    }
    // Most pictures are smaller than glibc's mmap threshold, so their pixels live in the heap;
    // what the pictures gone freed goes back to the system every 4 MiB, or a minute of drawn
    // frames after the last time, or the heap would keep the holes they left between the
    // pictures still drawn.
    if (freedSinceTrim_ >= kTrimBytes || (freedSinceTrim_ > 0 && frame_ >= lastTrimFrame_ + kTrimFrames)) {
        freedSinceTrim_ = 0;
        lastTrimFrame_ = frame_;
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
    for (auto it = uprights_.begin(); it != uprights_.end();) {
        it = derivedStale(it->second.lastFrame) ? uprights_.erase(it) : std::next(it);
    }
    // A parsed picture is only needed to draw it at a size not yet made; one not drawn from
    // for as long as a picture is kept goes (parsed again, in a few milliseconds, if needed).
    if (frame_ > kKeepFrames) rasterizer_.ForgetUnusedSince(frame_ - kKeepFrames);
}

// The size passed to Load allows for the radius on both sides: a 100 x 60 outline mask with radius
// 3 is asked for as 106 x 66. For other looks the radius is 0 and the size is the key's own.
std::optional<PixelImage> TextureCache::DiskPixels(const Key& key, const Sprite& sprite) {
    if (!disk_) return std::nullopt;
    const auto [asset, width, height, look, radius, turn, tint] = key;
    return disk_->Load(disk_->IdOf(*sprite, width, height, look, radius), width + 2 * radius, height + 2 * radius);
}

bool TextureCache::FromDisk(const Key& key, const Sprite& sprite) {
    auto img = DiskPixels(key, sprite);
    if (!img) return false;
    Store(key, sprite, *img);
    return true;
}

// The disk id holds neither turn nor tint, so a derived picture saved here would take the place of
// its upright one.
void TextureCache::ToDisk(const Key& key, const Sprite& sprite, const PixelImage& img) {
    const auto [asset, width, height, look, radius, turn, tint] = key;
    if (!disk_ || img.empty() || Derived(key)) return;
    disk_->Store(disk_->IdOf(*sprite, width, height, look, radius), img);
}

// Call it in the same frame as the matching Get calls. The list of missing pictures keeps pointers
// to the sprites in wants, so these must stay alive until it returns.
void TextureCache::Prepare(const std::vector<Want>& wants) {
    missing_.clear();
    for (const Want& w : wants) {
        if (!w.sprite || !*w.sprite || w.width <= 0 || w.height <= 0) continue;
        int width = w.width, height = w.height, radius = w.radius;
        Key key = KeyOf(*w.sprite, width, height, w.look, radius, w.flip, w.turn);
        if (auto it = entries_.find(key); it != entries_.end()) {
            it->second->lastFrame = frame_;  // in use: not to be evicted for the missing ones
            continue;
        }
        if (w.turn != 0) continue;  // made from upright pixels by Get
        bool listed = false;
        // The same picture wanted twice is rasterized once; a second Store under one key would
        // leave the first entry in lru_ with nothing in entries_ pointing to it.
        for (const auto& m : missing_) listed = listed || m.first == key;
        if (!listed && !FromDisk(key, *w.sprite)) missing_.emplace_back(key, w.sprite);
    }
    if (missing_.size() < 2) return;  // one picture: Get draws it, there is nothing to share

    std::vector<SvgRasterizer::Job> jobs(missing_.size());
    for (std::size_t i = 0; i < missing_.size(); ++i) {
        const auto& [key, sprite] = missing_[i];
        SvgRasterizer::Job& job = jobs[i];
        job.sprite = sprite->get();
        job.width = std::get<1>(key);
        job.height = std::get<2>(key);
        auto look = static_cast<Look>(std::get<3>(key) & 15);
        job.finish = look == Look::Greyed        ? SvgRasterizer::Finish::Grey
                     : look == Look::OutlineMask ? SvgRasterizer::Finish::OutlineMask
                                                 : SvgRasterizer::Finish::None;
        job.radius = std::get<4>(key);
    }
    rasterizer_.RasterizeAll(jobs);
    for (std::size_t i = 0; i < missing_.size(); ++i) {
        // From here the steps follow the order in Pixels: the look is already done by the job,
        // then come mirroring, disk and Store.
        ++rasterizations_;
        Mirror(jobs[i].image, std::get<3>(missing_[i].first) >> 4);
        ToDisk(missing_[i].first, *missing_[i].second, jobs[i].image);
        Store(missing_[i].first, *missing_[i].second, jobs[i].image);
    }
    missing_.clear();
}

// The key must not be in entries_ yet. An empty image or a failed texture still gets an entry, for
// which null is returned.
const TextureCache::Picture* TextureCache::Store(const Key& key, const Sprite& sprite, PixelImage& img) {
    // Room is made first, so the new picture may take an evicted one's place on a page.
    bytes_ += img.rgba.size();
    // The new size is added only for this call: with a bound of 100, 90 held and 20 coming, at
    // least 10 must go. It is taken off again because the entry's own bytes are added further
    // down.
    Evict();
    bytes_ -= img.rgba.size();
    Picture pic;
    std::optional<TextureAtlas::Slot> slot;
    if (!img.empty()) {
        // Opaque, and the box of what is not wholly transparent.
        bool opaque = true;
        // An x1 of -1 means nothing visible was found, and the crop is then left unset. Visible
        // columns 3 to 6 give cropX 3 and cropWidth 4, measured from the picture's corner and not
        // the page's.
        int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
        for (int y = 0; y < img.height; ++y) {
            const std::uint8_t* row = img.At(0, y);
            for (int x = 0; x < img.width; ++x) {
                const std::uint8_t a = row[x * 4 + 3];
                opaque = opaque && a == 255;
                if (!a) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
        }
        // An opaque picture (the background) is copied without blending, a blend mode of its
        // own that would end a merged draw anyway: it keeps its own texture.
        if (atlas_ && !opaque) slot = atlas_->Add(img);
        if (slot) {
            pic = {slot->texture, slot->rect.x, slot->rect.y, img.width, img.height, atlas_->pageSize(), atlas_->pageSize()};
            pic.shared = true;
        } else if (SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height)) {
            SDL_UpdateTexture(tex, nullptr, img.rgba.data(), img.width * 4);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            pic = {tex, 0, 0, img.width, img.height, img.width, img.height};
        }
        pic.opaque = opaque;
        if (x1 >= 0) {
            pic.cropX = x0;
            pic.cropY = y0;
            pic.cropWidth = x1 - x0 + 1;
            pic.cropHeight = y1 - y0 + 1;
        }
        pic.serial = ++serials_;
        if (!bucketed_.empty() && std::find(bucketed_.begin(), bucketed_.end(), key) != bucketed_.end()) {
            // Copied row by row because a surface's rows may be longer than the picture's. If no
            // surface can be made, pixels stays null and the texture is still used.
            if ((pic.pixels = SDL_CreateRGBSurfaceWithFormat(0, img.width, img.height, 32, SDL_PIXELFORMAT_RGBA32))) {
                for (int y = 0; y < img.height; ++y) {
                    std::memcpy(static_cast<std::uint8_t*>(pic.pixels->pixels) + static_cast<std::size_t>(y) * pic.pixels->pitch,
                                img.At(0, y), static_cast<std::size_t>(img.width) * 4);
                }
            }
        }
    }
    // A picture that cannot be drawn is remembered as null, so it is not retried each frame.
    Entry e{key, sprite, pic, slot, img.rgba.size(), frame_};
    lru_.push_front(std::move(e));
    entries_[key] = lru_.begin();
    bytes_ += lru_.front().bytes;
    // Run after the entry is in both containers; its stamp of the current frame keeps it from
    // being dropped here.
    DropStale();
    return lru_.front().picture.texture ? &lru_.front().picture : nullptr;
}

// Removes from the least recent end until the bound is met. It stops at an entry used this frame,
// so bytes_ can stay above maxBytes_ when a single frame needs more than that.
void TextureCache::Evict() {
    while (bytes_ > maxBytes_ && !lru_.empty()) {
        Entry& last = lru_.back();
        if (last.lastFrame == frame_) break;  // everything left is in use this frame
        Release(last);
        bytes_ -= last.bytes;
        if (Derived(last.key)) derivedBytes_ -= last.bytes;
        entries_.erase(last.key);
        lru_.pop_back();
    }
}

}  // namespace engine
