/*
 * Turns strings into textures with SDL_ttf and keeps them, so that a text drawn again with the
 * same look costs one map lookup. Get is the centre: on a miss it picks a face for the whole
 * string, renders fill and outline as surfaces, and uploads the result into the atlas or a texture
 * of its own. Strings and opened fonts carry the frame of their last use, which BeginFrame
 * advances and then uses to drop stale ones. The textures stay the cache's own: a result kept
 * across BeginFrame or SetAtlas may name a picture already released, so it should be asked for
 * again each frame.
 */
#include "render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/Log.h"

namespace engine {
namespace {

// Packs a colour as 0xRRGGBBAA for the cache key, so colours that round to the same bytes share an
// entry: opaque red gives 0xFF0000FF, and a channel of 0.5 gives 128.
std::uint32_t Pack(Color c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

// Alpha is left out on purpose of the pixels: text is rendered opaque, in line with the key in
// Get, which ignores the text colour's alpha.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), 255};
}

// The order of the paths is the order of preference. With the error_code overload a path that
// cannot be examined is passed over instead of throwing; an empty result means that none was
// found.
std::string FirstExisting(std::initializer_list<std::string> paths) {
    std::error_code ec;
    for (const auto& p : paths) {
        if (!p.empty() && std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<Uint32> Codepoints(const std::string& s) {
    std::vector<Uint32> out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A stray lead byte or a sequence cut off by the end of the string costs one byte and
        // gives one U+FFFD, so the loop moves on and does not read past the end.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shifted mask keeps the payload bits of the lead byte. For C3 A9, len is 2 and the
        // mask 0x1F: 3 shifted by 6, joined with 0x29, gives U+00E9.
        Uint32 cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

constexpr std::size_t kMaxStrings = 768;
constexpr std::uint64_t kKeepFrames = 1800;  // drawn frames, as the texture cache keeps its pictures

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::string& assetsDir) : renderer_(renderer) {
    // Counted by SDL_ttf: each cache holds the library open until its fonts are closed.
    if (TTF_Init() != 0) {
        Log::Error(std::string("Text cannot be drawn: ") + TTF_GetError());
        return;
    }
    ownsTtf_ = true;
    const std::string own = assetsDir.empty() ? std::string() : assetsDir + "/fonts/";
    const std::string qs = "/usr/share/fonts/truetype/quicksand/";
    const std::string dv = "/usr/share/fonts/truetype/dejavu/";
    // Slots 0 and 1 are the preferred regular and bold faces, 2 and 3 their fallbacks; FaceFor
    // relies on this numbering.
    faces_[0] = FirstExisting({own.empty() ? "" : own + "Quicksand-Medium.ttf", qs + "Quicksand-Medium.ttf",
                               qs + "Quicksand-Regular.ttf"});
    faces_[1] = FirstExisting({own.empty() ? "" : own + "Quicksand-Bold.ttf", qs + "Quicksand-Bold.ttf"});
    faces_[2] = FirstExisting({dv + "DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf"});
    faces_[3] = FirstExisting({dv + "DejaVuSans-Bold.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"});
    // Without a bold file the regular one stands in, so bold text keeps its family.
    if (faces_[1].empty()) faces_[1] = faces_[0];
    if (faces_[3].empty()) faces_[3] = faces_[2];
    if (faces_[0].empty() && !faces_[2].empty()) {
        Log::Warning("Font Quicksand not found (Debian package fonts-quicksand); using DejaVu Sans");
    }
}

void TextCache::Release(Entry& e) { ReleasePicture(atlas_, e.slot, e.rendered.texture); }

// `slot` is filled when the atlas takes the picture and stays empty for a texture of its own;
// Release needs it to tell the two apart.
TextCache::Rendered TextCache::Upload(SDL_Surface* surface, std::optional<TextureAtlas::Slot>& slot) {
    Rendered out;
    out.width = surface->w;
    out.height = surface->h;
    out.serial = ++serials_;
    if (atlas_ && atlas_->Takes(surface->w, surface->h)) {
        if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
            PixelImage img{rgba->w, rgba->h, std::vector<std::uint8_t>(static_cast<std::size_t>(rgba->w) * rgba->h * 4)};
            for (int y = 0; y < rgba->h; ++y) {
                // Row by row, because a surface's pitch may be larger than its width times 4.
                std::memcpy(img.At(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                            static_cast<std::size_t>(rgba->w) * 4);
            }
            SDL_FreeSurface(rgba);
            slot = atlas_->Add(img);
            if (slot) {
                out.texture = slot->texture;
                out.x = slot->rect.x;
                out.y = slot->rect.y;
                return out;
            }
        }
    }
    out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    }
    return out;
}

void TextCache::SetAtlas(TextureAtlas* atlas) {
    if (atlas == atlas_) return;
    // Released before atlas_ changes, since the slots belong to the old atlas. The strings are
    // rendered again when next asked for.
    for (auto& [k, e] : strings_) Release(e);
    strings_.clear();
    atlas_ = atlas;
}

TextCache::~TextCache() {
    for (auto& [k, e] : strings_) Release(e);
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [k, f] : fonts_) {
        if (f.font) TTF_CloseFont(static_cast<TTF_Font*>(f.font));
    }
    if (ownsTtf_) TTF_Quit();
}

void* TextCache::Font(int face, int pixelSize, int outline) {
    // The outline width is set on the font handle itself, so fill and outline need separate
    // handles.
    auto key = std::make_tuple(face, pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastFrame = frame_;
        return it->second.font;
    }
    TTF_Font* f = faces_[face].empty() ? nullptr : TTF_OpenFont(faces_[face].c_str(), pixelSize);
    if (!f && !faces_[face].empty()) Log::Error("Font " + faces_[face] + " cannot be opened: " + TTF_GetError());
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    // A failed open is stored as null too, so it is not tried and logged again for each string.
    fonts_[key] = {f, frame_};
    return f;
}

// One face serves the whole string: a single glyph missing from the primary face moves all of it
// to the fallback, so that one line does not mix two fonts.
int TextCache::FaceFor(const std::string& text, bool bold, int pixelSize) {
    int primary = bold ? 1 : 0, fallback = bold ? 3 : 2;
    if (faces_[primary].empty()) return fallback;
    if (faces_[fallback].empty()) return primary;
    auto* f = static_cast<TTF_Font*>(Font(primary, pixelSize, 0));
    if (!f) return fallback;
    for (Uint32 cp : Codepoints(text)) {
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        if (!TTF_GlyphIsProvided32(f, cp)) return fallback;
    }
    return primary;
}

SDL_Surface* TextCache::RenderSurface(void* handle, const Request& r, Color c) {
    auto* font = static_cast<TTF_Font*>(handle);
    if (r.wrapWidth > 0 || r.text.find('\n') != std::string::npos) {
        // Alignment is state of the shared handle and is therefore set before each wrapped
        // rendering. A wrap width of 0 breaks at newlines alone.
        TTF_SetFontWrappedAlign(font, r.align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                      : r.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                     : TTF_WRAPPED_ALIGN_CENTER);
        return TTF_RenderUTF8_Blended_Wrapped(font, r.text.c_str(), ToSdl(c), static_cast<Uint32>(std::max(r.wrapWidth, 0)));
    }
    return TTF_RenderUTF8_Blended(font, r.text.c_str(), ToSdl(c));
}

TextCache::Rendered TextCache::Get(const Request& r) {
    if (r.text.empty() || r.pixelSize <= 0) return {};
    int px = std::min(r.pixelSize, 512);
    int outline = r.outlineColor.a > 0 ? std::clamp(r.outlinePixels, 0, 64) : 0;
    // A fading text keeps one entry because its alpha is forced to 1 here. Without an outline the
    // outline colour counts as 0, so it cannot split equal pictures.
    Key key{r.text, px, r.bold, Pack(r.color.WithAlpha(1)), outline ? Pack(r.outlineColor) : 0u, outline,
            r.wrapWidth, r.align};
    if (auto it = strings_.find(key); it != strings_.end()) {
        it->second.lastFrame = frame_;
        return it->second.rendered;
    }
    if (!HasFont()) {
        if (!warned_) Log::Error("No font found (fonts-quicksand or fonts-dejavu-core): text is not drawn");
        warned_ = true;
        return {};
    }
    ++renders_;
    int face = FaceFor(r.text, r.bold, px);
    void* font = Font(face, px, 0);
    Rendered out;
    std::optional<TextureAtlas::Slot> slot;
    if (font) {
        SDL_Surface* fg = RenderSurface(font, r, r.color);
        SDL_Surface* final = fg;
        if (fg && outline > 0) {
            void* of = Font(face, px, outline);
            Request wide = r;
            // The border needs room on both sides: 200 with an outline of 3 becomes 206, so the
            // outline does not break lines earlier than the fill. 0 must stay 0, or it would
            // become a real wrap width.
            if (wide.wrapWidth > 0) wide.wrapWidth += 2 * outline;
            SDL_Surface* bg = of ? RenderSurface(of, wide, r.outlineColor) : nullptr;
            if (bg) {
                SDL_SetSurfaceBlendMode(fg, SDL_BLENDMODE_BLEND);
                // The outlined surface starts `outline` pixels further left and up, hence the
                // offset. If it could not be made, the plain fill is used.
                SDL_Rect at{outline, outline, fg->w, fg->h};
                SDL_BlitSurface(fg, nullptr, bg, &at);
                SDL_FreeSurface(fg);
                final = bg;
            }
        }
        if (final) {
            out = Upload(final, slot);
            SDL_FreeSurface(final);
        }
    }
    // Stored even when nothing was rendered, so a failing string is not tried anew each frame.
    strings_[key] = {out, frame_, slot};
    return out;
}

void TextCache::BeginFrame() {
    ++frame_;
    // Forget strings not drawn for a while: counters and timers make many short-lived ones, and
    // every level its label. Over the cap at once; else now and then, those long not drawn.
    const bool over = strings_.size() > kMaxStrings;
    if (!over && frame_ % 256 != 0) return;
    // Over the cap, at frame 100, a string last drawn in 97 goes and one from 98 stays; strings in
    // current use can thus exceed the cap.
    const std::uint64_t keep = over ? 2 : kKeepFrames;
    for (auto it = strings_.begin(); it != strings_.end();) {
        if (it->second.lastFrame + keep < frame_) {
            Release(it->second);
            it = strings_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        // A font's frame advances when it renders, not when a cached string is drawn. Closing it
        // is harmless to those strings, and Font reopens it on demand.
        if (it->second.lastFrame + kKeepFrames < frame_) {
            if (it->second.font) TTF_CloseFont(static_cast<TTF_Font*>(it->second.font));
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
