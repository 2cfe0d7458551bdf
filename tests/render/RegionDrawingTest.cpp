// Drawing only what changed: a window keeps its frame and draws again only the regions whose
// pixels change. Over a scripted minute of play (picks, flights, full cages leaving, an undo,
// an extra cage, the shop and the settings opening, the idle hint, the win's result screen)
// every frame drawn that way is the frame drawn whole, pixel for pixel, in the window's own
// renderer (the software one here; CATTERY_TEST_VIDEO_DRIVER=x11 under Xvfb takes OpenGL).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "render/SceneRenderer.h"
#include "render/WindowBackend.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Settings.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"
#include "support/ScreenQueries.h"

using namespace engine;

namespace {

constexpr auto kLeft = TYPE_WALL::LEFT;
constexpr auto kRight = TYPE_WALL::RIGHT;

const char* VideoDriver() {
    const char* asked = std::getenv("CATTERY_TEST_VIDEO_DRIVER");
    return asked && *asked ? asked : "dummy";
}

struct CheckedWindow {
    bool driverSet = (::setenv("SDL_VIDEODRIVER", VideoDriver(), 1), true);
    GameWorld g;
    WindowBackend* window = nullptr;
    int framesRun = 0;

    explicit CheckedWindow(GameWorld::Options o) : g(std::move(o)) {
        auto backend = WindowBackend::Open({.width = 360, .height = 640, .sound = false, .checkDrawing = true});
        window = backend.get();
        if (backend) g.engine().SetBackend(std::move(backend));
    }
    // Frames as the game's loop runs them, for `seconds`.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
            window->PumpEvents(g.engine());
            g.StepFrames(1);
            window->Render(g.engine());
            ++framesRun;
        }
    }
};

}  // namespace

TEST(RegionDrawing, AMinuteOfPlayDrawnInRegionsIsEveryFrameDrawnWhole) {
    GameWorld::Options o;
    o.level = 3;
    o.undos = 3;
    o.levels = {{3, GameWorld::Level({"AAAB", "BBBA", "CCCD", "DDDC"}, {"....", "....", "....", "...."})}};
    CheckedWindow w(o);
    if (!w.window) GTEST_SKIP() << "no window on this machine";
    GameWorld& g = w.g;
    UIManager* ui = g.ui();
    const std::vector<std::pair<const char*, std::function<void()>>> script = {
        {"a pick", [&] { g.PressCage(kLeft, 0); }},
        {"its drop: a flight", [&] { g.PressCage(kRight, 0); }},
        {"a drop that fills a cage, which leaves", [&] { g.PressCage(kLeft, 1), g.PressCage(kLeft, 0); }},
        {"a pick and a drop", [&] { g.PressCage(kLeft, 2), g.PressCage(kRight, 1); }},
        {"an undo: the flight back", [&] { g.Press(g.game()->btnBack); }},
        {"the shop opens", [&] { g.Press(g.game()->btnShop); }},
        {"and closes", [&] { g.Press(ui->pfb_Shop->btnClose); }},
        {"the settings open", [&] { g.Press(g.game()->btnSettings); }},
        {"and close", [&] { g.Press(ui->pfb_Settings->btnClose); }},
        {"an extra cage for an ad", [&] { g.Press(g.game()->btnAddCage), g.WatchRewardedAd(); }},
        {"twelve idle seconds: the hint", [&] { w.Run(12); }},
        {"B home, a full cage", [&] { g.PressCage(kLeft, 1), g.PressCage(kRight, 0); }},
        {"D", [&] { g.PressCage(kLeft, 2), g.PressCage(kRight, 1); }},
        {"C home", [&] { g.PressCage(kLeft, 3), g.PressCage(kLeft, 2); }},
        {"D home, the win", [&] { g.PressCage(kLeft, 3), g.PressCage(kRight, 1); }},
        {"the result screen", [&] { w.Run(8); }},
    };
    for (const auto& [what, act] : script) {
        SCOPED_TRACE(what);
        act();
        w.Run(2.5f);
        const auto& check = w.window->drawingCheck();
        ASSERT_EQ(check.differingFrames, 0u) << check.differingPixels << " pixels differ from the frame drawn whole";
    }
    EXPECT_TRUE(Shown(ui->pfb_Result)) << "the script won the level";
    const auto& check = w.window->drawingCheck();
    EXPECT_GE(w.framesRun, 60 * 55);
    EXPECT_GT(check.frames, 600u) << "frames drawn and compared";
    EXPECT_LT(check.drawnShare / static_cast<double>(check.frames), 0.5) << "most frames drew a small part of the frame";
    EXPECT_LT(w.window->framesPresented(), check.frames) << "frames that changed no pixel were not presented";
}

// The regions of a frame: what moved, before and after, and what changed its place in the
// order, and nothing else; none when nothing moved by a whole pixel.
TEST(RegionDrawing, OnlyWhatMovedIsDrawnAgain) {
    ::setenv("SDL_VIDEODRIVER", VideoDriver(), 1);
    TestWorld w;
    auto backend = WindowBackend::Open({.sound = false, .checkDrawing = true});
    if (!backend) GTEST_SKIP() << "no window on this machine";
    WindowBackend* window = backend.get();
    w.engine().SetBackend(std::move(backend));
    auto box = [](const char* fill) {
        SpriteAsset s;
        s.name = fill;
        s.svgText = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill=")") +
                    fill + R"("/></svg>)";
        s.size = {100, 100};
        return std::make_shared<const SpriteAsset>(s);
    };
    auto place = [&](const char* name, Vec3 at, const char* fill) {
        Node* n = Node::Create(name);
        n->SetLocalPosition(at);
        n->SetSize({100, 100});
        n->AddComponent<Image>()->sprite = box(fill);
        return n;
    };
    place("still", {-300, 0, 0}, "#c63");
    Node* mover = place("mover", {200, 0, 0}, "#c63");
    place("under", {-300, 500, 0}, "#36c");
    Node* over = place("over", {-260, 520, 0}, "#3c6");
    auto frame = [&] {
        w.StepFrames(1);
        window->Render(w.engine());
    };
    frame();
    SceneRenderer& scene = *window->sceneRenderer();
    ASSERT_TRUE(scene.lastWhole()) << "the first frame is drawn whole";
    const auto presented = window->framesPresented();

    mover->SetLocalPosition({200.4f, 0, 0});  // a fifth of a pixel at half size: the same pixels
    frame();
    EXPECT_TRUE(scene.regions().empty());
    EXPECT_EQ(window->framesPresented(), presented) << "nothing to show";

    mover->SetLocalPosition({240, 0, 0});  // 20 pixels to the right
    frame();
    ASSERT_EQ(scene.regions().size(), 1u) << "the old place and the new, touching: one region";
    const SceneRenderer::Region r = scene.regions()[0];
    // At half size the box is 50 pixels square, centred at 370 before and 390 after.
    EXPECT_EQ(r.x, 345);
    EXPECT_EQ(r.w, 70);
    EXPECT_EQ(r.y, 455);
    EXPECT_EQ(r.h, 50);
    EXPECT_EQ(window->framesPresented(), presented + 1);

    over->SetAsFirstSibling();  // under the other now: their overlap changes colour
    frame();
    ASSERT_EQ(scene.regions().size(), 1u);
    EXPECT_EQ(scene.regions()[0].w, 50) << "one of the two, whole";
    EXPECT_EQ(window->drawingCheck().differingFrames, 0u) << "each frame as drawn whole";
    EXPECT_EQ(window->drawingCheck().frames, 4u);
}
