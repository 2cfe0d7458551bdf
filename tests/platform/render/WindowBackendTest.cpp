// The game in a real window (SDL's dummy video driver, no screen needed), driven by window
// events as the desktop sends them: focus and minimising, and presses and keys meant for the
// debug panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "board/CageController.h"
#include "board/GameManager.h"
#include "board/pfb_GamePlay.h"
#include "platform/DebugPanel.h"
#include "platform/render/WindowBackend.h"
#include "screens/UIManager.h"
#include "screens/pfb_Settings.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// The game booted headless, then handed a window of its own at the default 540 x 960.
struct WindowWorld {
    bool driverSet = (::setenv("SDL_VIDEODRIVER", "dummy", 1), true);
    GameWorld g{{.levels = {{1, GameWorld::Level({"AAAB", "BBBA"}, {"....", "...."})}}}};
    WindowBackend* window = nullptr;

    WindowWorld() {
        auto backend = WindowBackend::Open({.sound = false});
        window = backend.get();
        if (backend) g.engine().SetBackend(std::move(backend));
    }
    // One frame as the game's loop runs it: the window's events, the frame, the drawing.
    void Frame() {
        window->PumpEvents(g.engine());
        g.StepFrames(1);
        window->Render(g.engine());
    }
    // A click at a node's centre, in window points.
    void Click(const Node* n) {
        const Vec2 p = g.world().ScreenPointOf(n);
        ClickAt(p.x / 2, (kCanvasHeight - p.y) / 2);
    }
    void ClickAt(float x, float y) {
        window->PostPointer(x, y, true);
        Frame();
        window->PostPointer(x, y, false);
        Frame();
    }
    void Key(Key k) {
        window->PostKey(k, true);
        Frame();
        window->PostKey(k, false);
        Frame();
    }
};

bool Shown(const UIBehavior* s) { return s && s->node()->activeSelf(); }

}  // namespace

TEST(WindowBackend, OnlyMinimisingOrHidingPausesTheGameSoClicksOnOtherWindowsShowNoAppOpenAd) {
    WindowWorld w;
    if (!w.window) GTEST_SKIP() << "no window on this machine";
    w.Frame();  // the window's own opening events
    auto ad = w.g.appOpen().Succeed();
    using E = WindowBackend::WindowEvent;
    for (int i = 0; i < 3; ++i) {  // clicks on another window and back
        w.window->Post(E::FocusLost);
        w.Frame();
        EXPECT_FALSE(w.g.engine().paused());
        w.window->Post(E::FocusGained);
        w.Frame();
    }
    EXPECT_EQ(ad->shows, 0) << "no advertisement for a lost focus";

    w.window->Post(E::Minimized);
    w.Frame();
    EXPECT_TRUE(w.g.engine().paused());
    w.window->Post(E::Restored);
    w.Frame();
    EXPECT_FALSE(w.g.engine().paused());
    EXPECT_EQ(ad->shows, 1) << "a return from the background shows it";

    w.window->Post(E::Hidden);
    w.Frame();
    EXPECT_TRUE(w.g.engine().paused());
    w.window->Post(E::Shown);
    w.Frame();
    EXPECT_FALSE(w.g.engine().paused());
}

TEST(WindowBackend, PressesAndKeysOnTheDebugPanelDoNotReachTheGameBeneathIt) {
    WindowWorld w;
    if (!w.window) GTEST_SKIP() << "no window on this machine";
    pfb_GamePlay* game = w.g.game();
    UIManager* ui = w.g.ui();
    w.Frame();
    ui->pfb_Settings->ActiveNormalPopup(true);
    w.Key(Key::F1);
    ASSERT_TRUE(DebugPanel::Current().visible());
    // The panel's window takes the keyboard as it opens: Esc does not close settings.
    w.Key(Key::Escape);
    EXPECT_TRUE(Shown(ui->pfb_Settings));
    ui->pfb_Settings->ActiveNormalPopup(false);
    w.Frame();

    // It opens at the top left, over the settings button and the first left cage.
    w.Click(game->btnSettings->node());
    EXPECT_FALSE(Shown(ui->pfb_Settings)) << "the click was the panel's";
    w.Click(game->ListLeftCages[0]->TouchZone);
    EXPECT_TRUE(w.g.gm()->FirstChosenList.empty()) << "no cat picked through the panel";

    // Without the panel the same clicks and keys are the game's again.
    w.Key(Key::F1);
    ASSERT_FALSE(DebugPanel::Current().visible());
    w.Click(game->ListLeftCages[0]->TouchZone);
    EXPECT_FALSE(w.g.gm()->FirstChosenList.empty());
    w.Click(game->btnSettings->node());
    ASSERT_TRUE(Shown(ui->pfb_Settings));
    w.Key(Key::Escape);
    EXPECT_FALSE(Shown(ui->pfb_Settings));
}
