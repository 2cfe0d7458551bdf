// The headless renderer: PNG output, materials, fills, text and the picture cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/DemoScene.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/PngCodec.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SvgRasterizer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Draws the demo scene without a window and reads the PNG back at the backend's default 540 by
// 960. UseHeadless gives the engine ownership of the backend, so the returned reference lasts only
// as long as the engine keeps it.
HeadlessBackend& UseHeadless(TestWorld& w, int width = 540, int height = 960) {
    auto b = std::make_unique<HeadlessBackend>(width, height);
    HeadlessBackend& ref = *b;
    w.engine().SetBackend(std::move(b));
    return ref;
}

}  // namespace

TEST(HeadlessRenderer, DemoScreenshot) {
    TestWorld w;
    UseHeadless(w);
    DemoScene::Build(w.engine().root());
    w.Step(0.5f);
    std::string path = w.dataDir() + "/demo.png";
    ASSERT_TRUE(w.Screenshot(path));
    auto img = PngCodec::Read(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 540);
    EXPECT_EQ(img->height, 960);
    // Set CATTERY_KEEP_SCREENSHOT to a file path to keep the picture after the run.
    if (const char* keep = std::getenv("CATTERY_KEEP_SCREENSHOT")) std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
}
