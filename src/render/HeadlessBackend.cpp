/*
 * Draws the engine's scene with a software renderer into a surface it owns, and copies that
 * surface out as pixels or a PNG. Both drawing methods call Collect before Draw, and the digest it
 * yields tells Render whether anything needs drawing. When the constructor fails there is no scene
 * renderer: drawing then does nothing, Capture gives an empty image and SaveScreenshot returns
 * false.
 */
#include "render/HeadlessBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "render/PngCodec.h"
#include "render/SceneRenderer.h"

namespace engine {

HeadlessBackend::HeadlessBackend(int width, int height)
    : width_(std::clamp(width, 16, 8192)), height_(std::clamp(height, 16, 8192)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error(std::string("Headless renderer cannot start: ") + SDL_GetError());
        return;
    }
    std::string assets = Engine::HasCurrent() ? Engine::Current().config().assetsDir : std::string();
    std::string cache = Engine::HasCurrent() ? Engine::Current().config().pictureCacheDir : std::string();
    scene_ = std::make_unique<SceneRenderer>(renderer_, assets, cache);
}

HeadlessBackend::~HeadlessBackend() {
    scene_.reset();  // textures before their renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessBackend::Render(Engine& engine) {
    if (!scene_) return;
    std::uint64_t digest = scene_->Collect(engine).Digest();
    // The drawn_ test is needed because lastDigest_ starts at 0, a value the first scene's digest
    // could also have.
    if (drawn_ && digest == lastDigest_) return;
    scene_->Draw(CanvasViewport::Fit(width_, height_));
    lastDigest_ = digest;
    drawn_ = true;
}

// Stores the digest as Render does, so a Render that follows with an unchanged scene is skipped.
void HeadlessBackend::DrawFrame(Engine& engine) {
    if (!scene_) return;
    lastDigest_ = scene_->Collect(engine).Digest();
    scene_->Draw(CanvasViewport::Fit(width_, height_));
    drawn_ = true;
}

PixelImage HeadlessBackend::Capture(Engine& engine) {
    PixelImage img;
    if (!scene_) return img;
    Render(engine);
    // SDL may batch draw calls; they must reach the surface before its pixels are read directly.
    SDL_RenderFlush(renderer_);
    img.width = width_;
    img.height = height_;
    img.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    SDL_LockSurface(surface_);
    for (int y = 0; y < height_; ++y) {
        // Copied row by row, since the surface's pitch may exceed the 4 bytes per pixel of a
        // packed row (2160 for 540 pixels).
        std::memcpy(img.At(0, y), static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::size_t>(y) * surface_->pitch,
                    static_cast<std::size_t>(width_) * 4);
    }
    SDL_UnlockSurface(surface_);
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the frame is opaque
    return img;
}

bool HeadlessBackend::SaveScreenshot(Engine& engine, const std::string& path) {
    if (!scene_) return false;
    PixelImage img = Capture(engine);
    return PngCodec::Write(path, img);
}

}  // namespace engine
