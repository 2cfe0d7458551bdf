#pragma once
// Draws a DrawList with an SDL_Renderer: the 1080 x 1920 canvas is mapped into a pixel
// rectangle (the letterbox), pictures come from the texture cache, strings from the text
// cache. Pictures are blits where they can be (made at the drawn size, mirrored in their
// textures, on the software renderer turned in them too); turned ones elsewhere and the
// radial fill are triangles.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Engine;

// Where the canvas lands in the target, in pixels.
struct CanvasViewport {
    float scale = 0.5f;  // pixels per canvas unit
    float offsetX = 0;   // pixel position of the canvas' top-left corner
    float offsetY = 0;

    // The largest portrait canvas that fits, centred (letterboxed).
    static CanvasViewport Fit(int pixelWidth, int pixelHeight);
    // Screen units (origin bottom-left, y up) to pixels and back.
    void ScreenToPixel(float sx, float sy, float& px, float& py) const;
    void PixelToScreen(float px, float py, float& sx, float& sy) const;
};

class SceneRenderer {
public:
    // Pictures are kept between runs in `pictureCacheDir` unless it is empty.
    SceneRenderer(SDL_Renderer* renderer, const std::string& assetsDir, const std::string& pictureCacheDir = "");
    ~SceneRenderer();

    // Builds the engine's draw list (kept for Digest checks) without drawing.
    const DrawList& Collect(Engine& engine);
    // Clears the target and draws the last collected list.
    void Draw(const CanvasViewport& viewport);

    const DrawList& drawList() const { return list_; }
    Vec2 cameraPosition() const { return camera_; }
    TextureCache& textures() { return textures_; }
    TextCache& texts() { return texts_; }
    // Pictures, strings and fills from shared atlas pages (on by default where the renderer
    // merges draws); everything made before is made again.
    void UseAtlas(bool on);
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // The draw calls of all frames drawn, as a renderer makes them that merges consecutive
    // draws with the same texture and blend mode and no clip change between them (SDL's
    // OpenGL renderer): what the atlas is for.
    std::uint64_t drawCalls() const { return drawCalls_; }

    // Turned pictures drawn from textures turned in their pixels (TurnedPicture.h) rather than
    // as triangles: on for the software renderer, whose blended triangles are slow.
    bool turnsInPixels() const { return turnsInPixels_; }
    void SetTurnsInPixels(bool on) { turnsInPixels_ = on; }

    Color background = Color::Rgb(30, 26, 38);  // the canvas before anything is drawn
    Color letterbox = Color::Rgb(0, 0, 0);

private:
    void PrepareTextures(const CanvasViewport& vp);
    void DrawImage(const DrawCommand& c, const CanvasViewport& vp);
    void DrawText(const DrawCommand& c, const CanvasViewport& vp);
    void SetClip(const DrawCommand& c, const CanvasViewport& vp);
    void CountDraw(SDL_Texture* texture, int blend);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    TextCache texts_;
    DrawList list_;
    std::vector<TextureCache::Want> wants_;  // kept for its capacity
    Vec2 camera_;
    std::uint64_t framesDrawn_ = 0;
    bool turnsInPixels_ = false;
    std::uint64_t drawCalls_ = 0;
    bool batchOpen_ = false;  // the last draw can be merged with the next
    SDL_Texture* batchTexture_ = nullptr;
    int batchBlend_ = 0;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } clip_;
};

}  // namespace engine
