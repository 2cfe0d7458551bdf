#pragma once
// Rendered strings as textures (SDL2_ttf), keyed by everything that changes their pixels.
// Quicksand is the face; DejaVu stands in when Quicksand is missing or lacks a glyph of the
// string. Without any font, text is skipped (one log line), never a crash.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Math.h"
#include "render/TextureAtlas.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class TextCache {
public:
    struct Request {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        Color color;
        Color outlineColor{0, 0, 0, 0};
        int outlinePixels = 0;
        int wrapWidth = 0;  // pixels; 0: one line per line break
        int align = 1;      // 0 left, 1 centre, 2 right (for wrapped lines)
    };
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int x = 0, y = 0;  // its pixels in the texture (an atlas page, or its own from 0, 0)
        std::uint64_t serial = 0;  // which string it is: no two made strings share one
    };

    // `assetsDir` may hold a fonts/ folder that takes precedence over the system fonts.
    TextCache(SDL_Renderer* renderer, const std::string& assetsDir);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    Rendered Get(const Request& r);
    // Strings go to the atlas' pages (null: a texture each), so that they join the merged
    // draws of the pictures around them; the strings made before are forgotten. The atlas
    // outlives this cache, or is replaced here before it goes.
    void SetAtlas(TextureAtlas* atlas);
    void BeginFrame();
    bool HasFont() const { return !faces_[0].empty() || !faces_[2].empty(); }
    std::size_t size() const { return strings_.size(); }
    std::size_t fontCount() const { return fonts_.size(); }
    std::uint64_t renders() const { return renders_; }

private:
    // Faces: 0 Quicksand regular, 1 Quicksand bold, 2 DejaVu regular, 3 DejaVu bold.
    // SDL_ttf's fonts, held untyped here: SDL_ttf 2.20 and 2.22 name their struct differently.
    void* Font(int face, int pixelSize, int outline);
    int FaceFor(const std::string& text, bool bold, int pixelSize);
    SDL_Surface* RenderSurface(void* font, const Request& r, Color c);

    using Key = std::tuple<std::string, int, bool, std::uint32_t, std::uint32_t, int, int, int>;
    struct Entry {
        Rendered rendered;
        std::uint64_t lastFrame = 0;
        std::optional<TextureAtlas::Slot> slot;
    };
    void Release(Entry& e);
    Rendered Upload(SDL_Surface* surface, std::optional<TextureAtlas::Slot>& slot);

    SDL_Renderer* renderer_;
    TextureAtlas* atlas_ = nullptr;
    bool ownsTtf_ = false;
    std::string faces_[4];
    struct OpenFont {
        void* font = nullptr;
        std::uint64_t lastFrame = 0;
    };
    // Every size a string was drawn at opens a font (a tweened popup passes through many);
    // one not used for as long as a string is kept is closed with the strings.
    std::map<std::tuple<int, int, int>, OpenFont> fonts_;
    std::map<Key, Entry> strings_;
    std::uint64_t frame_ = 1;
    std::uint64_t renders_ = 0;
    std::uint64_t serials_ = 0;
    bool warned_ = false;
};

}  // namespace engine
