#pragma once
// Draws a DrawList with an SDL_Renderer: the 1080 x 1920 canvas is mapped into a pixel
// rectangle (the letterbox), pictures come from the texture cache, strings from the text
// cache. Pictures are blits where they can be (made at the drawn size, mirrored in their
// textures, on the software renderer turned and tinted in them too), of only the part of
// their pixels that is not wholly transparent; turned ones elsewhere and the radial fill are
// triangles.
//
// A frame is first resolved into the renderer's operations (what each command copies, fills
// or draws, and where), then played: whole (Draw), or over the frame drawn before into the
// same target, only inside the regions whose pixels change (DrawChanged): the places of the
// commands that appeared, went, or differ in what they draw or in their place in the order.
// A breathing cat whose pixels did not move costs nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "render/TextCache.h"
#include "render/TextureCache.h"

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
    // Draws the last collected list over the frame drawn before it, which the target still
    // holds, only where the pixels change; false when nothing changed (nothing drawn). Whole
    // on the first frame, a new viewport or target size, after Invalidate, and when the
    // changes cover most of the target anyway.
    bool DrawChanged(const CanvasViewport& viewport);
    // The target no longer holds the last frame: the next DrawChanged draws whole.
    void Invalidate() { havePrevious_ = false; }
    // The regions the last DrawChanged drew (pixels), empty after a whole frame or none.
    struct Region {
        int x = 0, y = 0, w = 0, h = 0;
    };
    const std::vector<Region>& regions() const;
    bool lastWhole() const { return lastWhole_; }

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
    // Pictures drawn in a colour from textures tinted in their pixels (the software renderer's
    // colour-modulated copies are slow); on with the turns.
    bool tintsInPixels() const { return tintsInPixels_; }
    void SetTintsInPixels(bool on) { tintsInPixels_ = on; }
    // Whether a clip leaves every pixel inside it as drawn unclipped (OpenGL's scissor). The
    // software renderer's scaled and rotated copies sample differently when clipped, so a
    // region that cuts through one is grown to hold it whole.
    bool clipsExact() const { return clipsExact_; }
    void SetClipsExact(bool on) { clipsExact_ = on; }
    // Pictures drawn at a size other than their texture's resampled here into a texture of
    // the frame's and copied 1:1 (the software renderer's scaled blended copy makes and frees
    // two surfaces for each, with the same resampling); on for the software renderer.
    bool resamplesScaled() const { return resamplesScaled_; }

    Color background = Color::Rgb(30, 26, 38);  // the canvas before anything is drawn
    Color letterbox = Color::Rgb(0, 0, 0);

private:
    struct Frames;  // the frame resolved into the renderer's calls, and the one drawn before
    struct Op;
    void Resolve(const CanvasViewport& vp);
    void PrepareTextures(const CanvasViewport& vp);
    void ResolveImage(const DrawCommand& c, const CanvasViewport& vp, const Region& clip);
    void ResolveText(const DrawCommand& c, const CanvasViewport& vp, const Region& clip);
    Region ClipOf(const DrawCommand& c, const CanvasViewport& vp) const;
    void Push(Op& op);
    void Play(const Op& op, const Region* region);
    void PlayWhole(const CanvasViewport& vp);
    // Whether the first op reaching `r` paints all of it opaquely (no clear is needed under it).
    bool CoveredFirst(const Region& r) const;
    void FindRegions();
    void KeepAsPrevious(const CanvasViewport& vp);
    void SetClip(const Region& r);
    // Room for a w x h picture in the frame's resampling texture, or false.
    bool ScratchRoom(int w, int h, Region& at);
    void UploadScratch();
    void CountDraw(SDL_Texture* texture, int blend);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    TextCache texts_;
    DrawList list_;
    std::vector<TextureCache::Want> wants_;  // kept for its capacity
    Vec2 camera_;
    std::uint64_t framesDrawn_ = 0;
    bool turnsInPixels_ = false;
    bool tintsInPixels_ = false;
    bool clipsExact_ = true;
    bool resamplesScaled_ = false;
    std::uint64_t drawCalls_ = 0;
    bool batchOpen_ = false;  // the last draw can be merged with the next
    SDL_Texture* batchTexture_ = nullptr;
    int batchBlend_ = 0;
    Region clip_{0, 0, -1, -1};
    int targetW_ = 0, targetH_ = 0;
    bool bars_ = false;
    bool havePrevious_ = false;
    bool lastWhole_ = false;
    std::unique_ptr<Frames> frames_;
};

}  // namespace engine
