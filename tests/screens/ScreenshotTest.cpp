// Level 1 as the player first sees it, drawn headless: at the start, with a run picked and
// with a cat in flight; and the desktop's looks, a hovered button and the keyboard's focus
// ring. The pictures are written to <build>/screenshots/ (the README shows copies from docs/);
// the desktop's looks are also held to references (support/ReferencePicture.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/CageController.h"
#include "board/CatController.h"
#include "board/GameManager.h"
#include "board/StandPos.h"
#include "platform/DrawList.h"
#include "render/HeadlessBackend.h"
#include "render/SceneRenderer.h"
#include "screens/pfb_GamePlay.h"
#include "progress/Facade.h"
#include "screens/ButtonBed.h"
#include "support/GameWorld.h"
#include "support/ReferencePicture.h"
#include "support/Screenshots.h"

using namespace engine;

namespace {

// Pixels of the picked cats' warm outline colour.
int OutlinePixels(const PixelImage& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.At(x, y);
            n += (p[0] > 245 && p[1] > 224 && p[1] < 248 && p[2] > 100 && p[2] < 156) ? 1 : 0;
        }
    }
    return n;
}

bool Differs(const PixelImage& a, const PixelImage& b) { return a.rgba != b.rgba; }

// A rectangle of a capture's pixels, edges included.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    PixelBox Grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    int Area() const { return x1 < x0 || y1 < y0 ? 0 : (x1 - x0 + 1) * (y1 - y0 + 1); }
};

// Where `node`'s rectangle lands in `img`.
PixelBox BoxOf(Engine& engine, const Node& node, const PixelImage& img) {
    const Rect r = WorldRect(node, node.size());
    const CanvasViewport vp = CanvasViewport::Fit(img.width, img.height);
    Camera* cam = engine.mainCamera();
    auto pixel = [&](float x, float y) {
        Vec3 s = cam ? cam->WorldToScreenPoint({x, y, 0}) : Vec3{x + kCanvasWidth / 2, y + kCanvasHeight / 2, 0};
        Vec2 p;
        vp.ScreenToPixel(s.x, s.y, p.x, p.y);
        return p;
    };
    const Vec2 a = pixel(r.x, r.y), b = pixel(r.x + r.w, r.y + r.h);
    return {static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)), static_cast<int>(std::max(a.x, b.x)),
            static_cast<int>(std::max(a.y, b.y))};
}

// Pixels that differ by more than `by` in some channel: inside `box`, and outside it.
struct Changes {
    int inside = 0, outside = 0;
};
Changes ChangedPixels(const PixelImage& a, const PixelImage& b, const PixelBox& box, int by = 32) {
    Changes c;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            int most = 0;
            for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(a.At(x, y)[k] - b.At(x, y)[k]));
            if (most > by) ++(box.Holds(x, y) ? c.inside : c.outside);
        }
    }
    return c;
}

}  // namespace

TEST(Screenshots, Level1AtTheStartWithARunPickedAndMidFlight) {
    GameWorld::Options o;
    o.shippedLevels = true;
    o.drawing = true;
    GameWorld g(o);
    auto& backend = dynamic_cast<HeadlessBackend&>(g.engine().backend());
    const std::filesystem::path dir = ScreenshotDir();
    auto shot = [&](const char* name) {
        EXPECT_TRUE(g.world().Screenshot((dir / name).string())) << name;
        return backend.Capture(g.engine());
    };
    g.Step(0.3f);  // the tutorial hand has reached its first cage
    PixelImage start = shot("level1_start.png");
    ASSERT_FALSE(start.empty());

    // The tutorial's first move: the top cat of the first cage into the empty one.
    CageController* from = g.Cage(TYPE_WALL::LEFT, 0);
    CatController* flyer = from->StandPositionLists[3]->SeatedCat();
    ASSERT_NE(flyer, nullptr);
    g.PressCage(TYPE_WALL::LEFT, 0);
    g.PressCage(TYPE_WALL::LEFT, 1);
    g.Step(0.3f);
    ASSERT_TRUE(flyer->isDoJump);
    EXPECT_GT(flyer->node()->localPosition().y, flyer->InitialPos.y + 40) << "high in its arc";
    PixelImage flight = shot("level1_flight.png");
    EXPECT_TRUE(Differs(start, flight));

    g.Step(0.6f);  // landed
    g.PressCage(TYPE_WALL::LEFT, 0);  // the three cats left in the first cage
    ASSERT_EQ(g.gm()->FirstChosenList.size(), 3u);
    g.StepFrames(2);
    PixelImage picked = shot("level1_picked.png");
    EXPECT_GT(OutlinePixels(picked), OutlinePixels(start) + 1000) << "the picked run is outlined";
}

// The desktop's looks: a button under the mouse wears a light rim, and the keyboard's focus
// ring frames the widget it is on, on the board and in a popup; nothing else changes with them.
TEST(Screenshots, AHoveredButtonAndTheFocusRing) {
    GameWorld::Options o;
    o.shippedLevels = true;
    o.level = 20;
    o.drawing = true;
    GameWorld g(o);
    auto& backend = dynamic_cast<HeadlessBackend&>(g.engine().backend());
    const std::filesystem::path dir = ScreenshotDir();
    auto shot = [&](const std::string& name) {
        EXPECT_TRUE(g.world().Screenshot((dir / name).string())) << name;
        PixelImage img = backend.Capture(g.engine());
        reference::ExpectLooksLike(img, name, dir);
        return img;
    };
    g.Step(0.3f);
    g.StepFrames(2);
    const PixelImage plain = backend.Capture(g.engine());
    ASSERT_FALSE(plain.empty());
    g.engine().input().QueuePointerHover(g.world().ScreenPointOf(g.game()->btnShop->node()));
    g.StepFrames(2);
    ASSERT_EQ(g.game()->btnShop->targetGraphic->material, Button::HoverMaterial());
    const PixelImage hover = shot("hover.png");
    const PixelBox shop = BoxOf(g.engine(), *g.game()->btnShop->node(), plain);
    const Changes rim = ChangedPixels(plain, hover, shop.Grown(6));
    EXPECT_GT(rim.inside, 200) << "the rim around the shop button";
    EXPECT_LE(rim.outside, rim.inside / 10) << "hovering changes that button only";

    g.engine().input().ClearHover();
    g.StepFrames(2);
    const PixelImage unhovered = backend.Capture(g.engine());
    g.world().Key(Key::Down);
    g.world().Key(Key::Down);
    g.StepFrames(1);
    auto* ring = g.world().FindComponent<KeyFocus>();
    ASSERT_TRUE(ring->ringShown());
    ASSERT_NE(ring->focused(), nullptr);
    const PixelImage ringed = shot("focus_ring.png");
    const PixelBox focused = BoxOf(g.engine(), *ring->focused(), plain);
    const Changes frame = ChangedPixels(unhovered, ringed, focused.Grown(14));
    EXPECT_GT(frame.inside, 1000) << "the ring around the focused widget";
    EXPECT_LE(frame.outside, frame.inside / 10) << "the ring is drawn there only";

    g.Press(g.game()->btnSettings);
    g.Step(0.6f);
    const PixelImage popup = backend.Capture(g.engine());
    g.world().Key(Key::Down);
    g.StepFrames(1);
    ASSERT_TRUE(ring->ringShown());
    ASSERT_NE(ring->focused(), nullptr);
    const PixelImage ringedPopup = shot("focus_ring_settings.png");
    const PixelBox inPopup = BoxOf(g.engine(), *ring->focused(), plain);
    const Changes popupFrame = ChangedPixels(popup, ringedPopup, inPopup.Grown(14));
    EXPECT_GT(popupFrame.inside, 1000) << "the ring around the popup's focused widget";
    EXPECT_LE(popupFrame.outside, popupFrame.inside / 10) << "the ring is drawn there only";
}

// A run dropped on a cage whose cats are leaving: it stays outlined and hovers until the
// cage is empty.
TEST(Screenshots, ARunWaitingForACageThatIsClearing) {
    GameWorld::Options o;
    o.levels[1] = GameWorld::Level({"AAA.", "A...", "CC.."}, {"BBB.", "B...", "CC.."});
    o.drawing = true;
    GameWorld g(o);
    g.PressCage(TYPE_WALL::LEFT, 1);
    g.PressCage(TYPE_WALL::LEFT, 0);
    g.Step(2.3f);
    g.PressCage(TYPE_WALL::LEFT, 2);
    g.PressCage(TYPE_WALL::LEFT, 0);
    ASSERT_NE(g.gm()->WaitingDrop.Get(), nullptr);
    g.Step(0.3f);
    EXPECT_TRUE(g.world().Screenshot((ScreenshotDir() / "waiting_drop.png").string()));
}

// The extra-cage button once used and the undo button with nothing to undo, on each of the
// four backgrounds: greyed, and the same pixels on every one (nothing shows through them).
TEST(Screenshots, GreyedButtonsLookTheSameOnEveryBackground) {
    std::vector<std::vector<std::uint8_t>> looks[2];
    for (std::size_t bg = 0; bg < 4; ++bg) {
        SCOPED_TRACE(bg);
        GameWorld::Options o;
        o.shippedLevels = true;
        o.level = 20;
        o.undos = 3;
        o.drawing = true;
        GameWorld g(o);
        pfb_GamePlay* game = g.game();
        g.Step(0.3f);
        ASSERT_LT(bg, Facade::Instance()->_DataBackgrounds.size());
        game->SetBackground(Facade::Instance()->_DataBackgrounds[bg]->spriteMain);
        auto* bed = g.world().Find("btnAddCageBed")->GetComponent<ButtonBed>();
        EXPECT_FALSE(bed->Shown()) << "no bed under a bright button (a press would show its rim)";
        g.Press(game->btnAddCage);
        g.WatchRewardedAd();
        ASSERT_FALSE(game->btnAddCage->interactable);
        ASSERT_FALSE(game->btnBack->interactable);
        g.StepFrames(2);
        EXPECT_TRUE(g.world().Screenshot((ScreenshotDir() / ("greyed_bg" + std::to_string(bg + 1) + ".png")).string()));
        const PixelImage img = dynamic_cast<HeadlessBackend&>(g.engine().backend()).Capture(g.engine());
        ASSERT_FALSE(img.empty());
        Button* buttons[2] = {game->btnAddCage, game->btnBack};
        for (int b = 0; b < 2; ++b) {
            // A box inside the round button, left of and below its badge.
            const Vec2 at = g.world().ScreenPointOf(buttons[b]->node());
            const int cx = static_cast<int>(at.x / 2) - 8, cy = static_cast<int>((kCanvasHeight - at.y) / 2) + 8;
            std::vector<std::uint8_t> box;
            for (int y = cy - 14; y < cy + 14; ++y) {
                for (int x = cx - 14; x < cx + 14; ++x) box.insert(box.end(), img.At(x, y), img.At(x, y) + 3);
            }
            looks[b].push_back(box);
        }
    }
    for (int b = 0; b < 2; ++b) {
        for (std::size_t bg = 1; bg < looks[b].size(); ++bg) {
            int worst = 0;
            for (std::size_t i = 0; i < looks[b][bg].size(); ++i) {
                worst = std::max(worst, std::abs(looks[b][bg][i] - looks[b][0][i]));
            }
            EXPECT_LE(worst, 2) << (b == 0 ? "extra cage" : "undo") << " on background " << bg + 1;
        }
    }
}
