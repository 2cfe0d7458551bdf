// The notice that the player's progress cannot be saved: shown over the game and over a
// popup while saves fail, with the reason; gone at the next save that works; drawn readable
// at the bottom edge (<build>/screenshots/save_notice*.png).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "crash/IoFaults.h"
#include "render/HeadlessBackend.h"
#include "progress/PlayerData.h"
#include "screens/SaveNotice.h"
#include "screens/UIManager.h"
#include "screens/pfb_Settings.h"
#include "support/GameWorld.h"
#include "support/Screenshots.h"

using namespace engine;

namespace {

// The mean brightness of the notice's text area against the pill behind it: light on dark.
double Contrast(const PixelImage& img, const Rect& box) {
    double light = 0, dark = 255;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y) {
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x) {
            const std::uint8_t* p = img.At(x, y);
            const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            light = std::max(light, l);
            dark = std::min(dark, l);
        }
    }
    return light - dark;
}

}  // namespace

TEST(SaveNotice, ShowsWhileSavesFailOverEveryScreenAndGoesWhenTheyWork) {
    GameWorld g({.drawing = true, .shippedLevels = true});
    iofaults::ClearAtEnd clear;
    auto* notice = g.engine().FindObjectOfType<SaveNotice>(true);
    ASSERT_NE(notice, nullptr);
    g.Step(0.5f);
    EXPECT_FALSE(notice->Panel->activeInHierarchy()) << "saves work: nothing shown";

    iofaults::FailRename(ENOSPC, -1, "/prefs.json");
    g.player()->NumberUndo(3);
    g.Step(0.5f);
    ASSERT_TRUE(notice->Panel->activeInHierarchy());
    EXPECT_EQ(notice->Label->text, "Your progress cannot be saved: the disk is full");
    EXPECT_EQ(g.player()->NumberUndo(), 3) << "the game plays on";
    const std::filesystem::path dir = ScreenshotDir();
    auto& backend = dynamic_cast<HeadlessBackend&>(g.engine().backend());
    EXPECT_TRUE(g.world().Screenshot((dir / "save_notice.png").string()));
    const PixelImage shot = backend.Capture(g.engine());
    ASSERT_FALSE(shot.empty());
    // The text area of the pill, in the picture's pixels (the canvas is 1080 x 1920).
    const float k = static_cast<float>(shot.width) / 1080.f;
    const Rect text{(540 - 400) * k, (960 + 880 - 30) * k, 800 * k, 60 * k};
    EXPECT_GT(Contrast(shot, text), 120) << "light letters on the dark pill";

    // Over a popup too, and the words follow the newest reason.
    g.ui()->pfb_Settings->ActiveNormalPopup(true);
    iofaults::FailRename(EROFS, -1, "/prefs.json");
    g.player()->MusicState(-1);
    g.Step(0.6f);
    EXPECT_TRUE(notice->Panel->activeInHierarchy());
    EXPECT_EQ(notice->Label->text, "Your progress cannot be saved: the disk is read-only");
    EXPECT_TRUE(g.world().Screenshot((dir / "save_notice_popup.png").string()));

    iofaults::Clear();
    g.player()->MusicState(1);
    g.Step(0.1f);
    EXPECT_FALSE(notice->Panel->activeInHierarchy()) << "the next save that works clears it";
}
