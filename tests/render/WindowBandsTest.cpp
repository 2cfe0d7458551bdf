// The window on a screen of another shape than the 9:16 canvas: the background and the bars
// reach the window's edges instead of black bands (SDL's dummy video driver, no display).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Camera.h"
#include "render/PngCodec.h"
#include "render/WindowBackend.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

void Put(Node& root, Vec3 pos, Vec2 size, Color color) {
    Node* n = Node::Create("pic", &root);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    n->AddComponent<Image>()->color = color;
}

}  // namespace

TEST(WindowBackend, BandsBesideTheCanvasCarryItsEdgesOn) {
    struct Case {
        int width, height;
        int barX, barY;  // a pixel in a band, level with the top bar (wide) or above it (tall)
        int bgX, bgY;    // a pixel in a band showing the background
    } cases[] = {
        {900, 600, 20, 10, 20, 300},   // wider: bands left and right
        {400, 900, 200, 20, 200, 880}, // taller: bands above and below
    };
    // No display needed, and no GPU driver (whose allocations the leak checker would blame on us).
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_RENDER_DRIVER", "software", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        TestWorld w;
        auto backend = WindowBackend::Open({.width = c.width, .height = c.height, .vsync = false, .sound = false});
        if (!backend) GTEST_SKIP() << "no window can be opened here";
        WindowBackend& window = *backend;
        w.engine().SetBackend(std::move(backend));
        Put(w.engine().root(), {0, 0, 0}, {1080, 1920}, Color(0, 0, 1, 1));  // the background
        Put(w.engine().root(), {0, 910, 0}, {1080, 100}, Color(1, 0, 0, 1));  // a bar along the top
        w.StepFrames(1);
        const std::string path = w.dataDir() + "/bands.png";
        ASSERT_TRUE(window.SaveScreenshot(w.engine(), path));
        auto img = PngCodec::Read(path);
        ASSERT_TRUE(img);
        ASSERT_EQ(img->width, c.width);
        const std::uint8_t* bar = img->At(c.barX, c.barY);
        const std::uint8_t* bg = img->At(c.bgX, c.bgY);
        EXPECT_TRUE(bar[0] > 200 && bar[1] < 50 && bar[2] < 50) << "bar band " << int(bar[0]) << "," << int(bar[1]) << "," << int(bar[2]);
        EXPECT_TRUE(bg[0] < 50 && bg[1] < 50 && bg[2] > 200) << "background band " << int(bg[0]) << "," << int(bg[1]) << "," << int(bg[2]);
    }
}

// A tall window shows the main camera's picture for the band above the canvas, at the
// canvas' scale, its bottom row on the canvas' top row; higher up its top row carries on.
TEST(WindowBackend, ATallWindowsBandAboveTheCanvasShowsTheCamerasPictureForIt) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_RENDER_DRIVER", "software", 0);
    TestWorld w;
    auto backend = WindowBackend::Open({.width = 400, .height = 1400, .vsync = false, .sound = false});
    if (!backend) GTEST_SKIP() << "no window can be opened here";
    WindowBackend& window = *backend;
    w.engine().SetBackend(std::move(backend));
    Put(w.engine().root(), {0, 0, 0}, {1080, 1920}, Color(0, 0, 1, 1));  // the background
    Put(w.engine().root(), {0, 910, 0}, {1080, 100}, Color(1, 0, 0, 1));  // a bar along the top
    // 1080 x 600: green, its top 300 rows white.
    auto band = std::make_shared<SpriteAsset>();
    band->name = "band";
    band->size = {1080, 600};
    band->svgText = "<svg xmlns='http://www.w3.org/2000/svg' width='1080' height='600'>"
                    "<rect width='1080' height='600' fill='#00ff00'/><rect width='1080' height='300' fill='#ffffff'/></svg>";
    Camera::main()->aboveCanvas = band;
    w.StepFrames(1);
    const std::string path = w.dataDir() + "/band.png";
    ASSERT_TRUE(window.SaveScreenshot(w.engine(), path));
    auto img = PngCodec::Read(path);
    ASSERT_TRUE(img);
    // The canvas is 400 x 711 pixels from row 344; the picture 400 x 222 above it.
    auto near = [&](int y, int r, int g, int b) {
        const std::uint8_t* p = img->At(200, y);
        return std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
    };
    EXPECT_TRUE(near(340, 0, 255, 0)) << "the picture's bottom, just above the canvas";
    EXPECT_TRUE(near(200, 255, 255, 255)) << "its upper half";
    EXPECT_TRUE(near(40, 255, 255, 255)) << "higher still, its top row carried on";
    EXPECT_TRUE(near(360, 255, 0, 0)) << "the canvas' own top bar below it";
}
