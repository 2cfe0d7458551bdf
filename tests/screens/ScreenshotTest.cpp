// Level 1 as the player first sees it, drawn headless: at the start, with a run picked and
// with a cat in flight. The pictures are written to <build>/screenshots/ (the README shows
// copies from docs/).
#include <gtest/gtest.h>

#include <filesystem>

#include "board/CageController.h"
#include "board/CatController.h"
#include "board/GameManager.h"
#include "board/StandPos.h"
#include "platform/render/HeadlessBackend.h"
#include "screens/pfb_GamePlay.h"
#include "progress/Facade.h"
#include "screens/ButtonBed.h"
#include "support/GameWorld.h"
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

// The desktop's looks: a button under the mouse, and the keyboard's focus ring on the board
// and in a popup.
TEST(Screenshots, AHoveredButtonAndTheFocusRing) {
    GameWorld::Options o;
    o.shippedLevels = true;
    o.level = 20;
    o.drawing = true;
    GameWorld g(o);
    const std::filesystem::path dir = ScreenshotDir();
    g.Step(0.3f);
    g.engine().input().QueuePointerHover(g.world().ScreenPointOf(g.game()->btnShop->node()));
    g.StepFrames(2);
    ASSERT_EQ(g.game()->btnShop->targetGraphic->material, Button::HoverMaterial());
    EXPECT_TRUE(g.world().Screenshot((dir / "hover.png").string()));

    g.engine().input().ClearHover();
    g.world().Key(Key::Down);
    g.world().Key(Key::Down);
    g.StepFrames(1);
    auto* ring = g.world().FindComponent<KeyFocus>();
    ASSERT_TRUE(ring->ringShown());
    EXPECT_TRUE(g.world().Screenshot((dir / "focus_ring.png").string()));

    g.Press(g.game()->btnSettings);
    g.Step(0.6f);
    g.world().Key(Key::Down);
    g.StepFrames(1);
    ASSERT_TRUE(ring->ringShown());
    EXPECT_TRUE(g.world().Screenshot((dir / "focus_ring_settings.png").string()));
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
