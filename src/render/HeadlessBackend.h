#pragma once
// The headless backend: SDL's software renderer on an off-screen surface, no window and no
// sound device. It draws exactly what the window backend draws, at a fixed pixel size
// (540 x 960 unless told otherwise), and can save the frame as a PNG.

#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/Haptics.h"
#include "render/PixelImage.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class SceneRenderer;

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(int width = 540, int height = 960);
    ~HeadlessBackend() override;

    const char* Name() const override { return "headless"; }
    bool IsHeadless() const override { return true; }
    // Draws the scene into the surface (skipped when it would look the same).
    void Render(Engine& engine) override;
    bool SaveScreenshot(Engine& engine, const std::string& path) override;

    // Draws the current scene now, whether or not it changed.
    void DrawFrame(Engine& engine);
    // The current scene's pixels.
    PixelImage Capture(Engine& engine);

    int width() const { return width_; }
    int height() const { return height_; }
    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() { return renderer_; }
    SceneRenderer* sceneRenderer() { return scene_.get(); }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::uint64_t lastDigest_ = 0;
    bool drawn_ = false;
};

}  // namespace engine
