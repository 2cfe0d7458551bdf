// The game in a real window (SDL's dummy video driver, no screen needed), driven by window
// events as the desktop sends them: focus and minimising, and presses and keys meant for the
// debug panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <memory>
#include <set>

#include "board/CageController.h"
#include "board/CatController.h"
#include "board/GameManager.h"
#include "board/StandPos.h"
#include "platform/Camera.h"
#include "platform/DebugPanel.h"
#include "platform/KeyFocus.h"
#include "render/WindowBackend.h"
#include "services/AdSimSettings.h"
#include "progress/Facade.h"
#include "screens/PageSwiper.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Settings.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"
#include "support/ScreenQueries.h"
#include "support/Screenshots.h"

using namespace engine;

namespace {

// The game booted headless, then handed a window of its own at the default 540 x 960.
struct WindowWorld {
    static GameWorld::Options FourMoves() { return {.levels = {{1, GameWorld::Level({"AAAB", "BBBA"}, {"....", "...."})}}}; }
    bool driverSet = (::setenv("SDL_VIDEODRIVER", "dummy", 1), true);
    GameWorld g;
    WindowBackend* window = nullptr;

    explicit WindowWorld(GameWorld::Options o = FourMoves()) : g(std::move(o)) {
        auto backend = WindowBackend::Open({.sound = false});
        window = backend.get();
        if (backend) g.engine().SetBackend(std::move(backend));
        g.RecordSound();  // the window has no sound of its own here
    }
    // One frame as the game's loop runs it: the window's events, the frame, the drawing.
    void Frame() {
        window->PumpEvents(g.engine());
        g.StepFrames(1);
        window->Render(g.engine());
    }
    // A node's centre in window points (the window shows the canvas at half size).
    Vec2 At(const Node* n) {
        const Vec2 p = g.world().ScreenPointOf(n);
        return {p.x / 2, (kCanvasHeight - p.y) / 2};
    }
    void Click(const Node* n) { ClickAt(At(n).x, At(n).y); }
    void ClickAt(float x, float y) {
        window->PostPointer(x, y, true);
        Frame();
        window->PostPointer(x, y, false);
        Frame();
    }
    // Presses the keys in turn (at most a dozen) until the ring is on `target`.
    bool Reach(const KeyFocus* ring, const Node* target, std::vector<engine::Key> keys) {
        for (int i = 0; i < 12 && ring->focused() != target; ++i) Key(keys[static_cast<std::size_t>(i) % keys.size()]);
        return ring->focused() == target;
    }
    void Key(engine::Key k) {
        window->PostKey(k, true);
        Frame();
        window->PostKey(k, false);
        Frame();
    }
};

PageSwiper* CatPages() {
    for (PageSwiper* p : Engine::Current().root().GetComponentsInChildren<PageSwiper>(true)) {
        if (p->node()->parent()->parent()->name() == "CatZone") return p;
    }
    return nullptr;
}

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

    // A build for players started without --debug: F1 is nobody's key.
    DebugPanel::Current().SetEnabled(false);
    w.Key(Key::F1);
    EXPECT_FALSE(DebugPanel::Current().visible());
    w.Click(game->btnSettings->node());
    EXPECT_TRUE(Shown(ui->pfb_Settings));
}

TEST(WindowBackend, AButtonUnderTheMouseWearsALightRimAndShrinksWhilePressed) {
    WindowWorld w;
    if (!w.window) GTEST_SKIP() << "no window on this machine";
    Button* shop = w.g.game()->btnShop;
    Button* restart = w.g.game()->btnRestart;
    const Vec3 rest = shop->node()->localScale();
    w.Frame();
    EXPECT_EQ(shop->targetGraphic->material, nullptr);

    const Vec2 at = w.At(shop->node());
    w.window->PostMouseMove(at.x, at.y);
    w.Frame();
    EXPECT_EQ(shop->targetGraphic->material, Button::HoverMaterial()) << "hovered";
    EXPECT_EQ(restart->targetGraphic->material, nullptr) << "only the one under the mouse";
    const auto dir = ScreenshotDir();
    EXPECT_TRUE(w.window->SaveScreenshot(w.g.engine(), (dir / "hover_window.png").string()));

    w.window->PostPointer(at.x, at.y, true);
    w.Frame();
    EXPECT_EQ(shop->node()->localScale(), rest * Button::kPressedScale) << "pressed";
    EXPECT_EQ(shop->targetGraphic->material, nullptr) << "the pressed look instead of the rim";
    w.window->PostPointer(at.x, at.y, false);
    w.Frame();
    EXPECT_EQ(shop->node()->localScale(), rest);

    // The mouse moves on, or a finger takes over: no rim is left behind.
    w.g.ui()->pfb_Shop->ActiveNormalPopup(false);
    w.Frame();
    const Vec2 away = w.At(restart->node());
    w.window->PostMouseMove(away.x, away.y);
    w.Frame();
    EXPECT_EQ(shop->targetGraphic->material, nullptr);
    EXPECT_EQ(restart->targetGraphic->material, Button::HoverMaterial());
}

TEST(WindowBackend, TheShopsDotsTakeClicksAndTheWheelTurnsItsPages) {
    WindowWorld w;
    if (!w.window) GTEST_SKIP() << "no window on this machine";
    w.Frame();
    w.Click(w.g.game()->btnShop->node());
    ASSERT_TRUE(Shown(w.g.ui()->pfb_Shop));
    w.g.StepFrames(40);  // the panel has opened
    PageSwiper* pages = CatPages();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->totalPages, 3);
    ASSERT_EQ(pages->InnerDots.size(), 3u);
    auto settle = [&] {
        w.Frame();  // the posted events
        w.g.StepFrames(40);
    };

    w.Click(pages->InnerDots[2]->parent());  // the third dot
    settle();
    EXPECT_EQ(pages->currentPage, 3);
    EXPECT_TRUE(pages->InnerDots[2]->activeSelf());
    EXPECT_FALSE(pages->InnerDots[0]->activeSelf());
    const float third = pages->node()->localPosition().x;

    // The wheel over the tiles: towards the player is on, away is back; it stops at the ends.
    const Vec2 tiles = w.At(pages->node()->parent());
    w.window->PostMouseMove(tiles.x, tiles.y);
    w.window->PostWheel(1);
    settle();
    EXPECT_EQ(pages->currentPage, 2);
    EXPECT_FLOAT_EQ(pages->node()->localPosition().x, third + pages->WidthConfig);
    w.window->PostWheel(-1);
    settle();
    w.window->PostWheel(-1);
    settle();
    EXPECT_EQ(pages->currentPage, 3) << "no page past the last";
    EXPECT_FLOAT_EQ(pages->node()->localPosition().x, third);
    EXPECT_TRUE(pages->InnerDots[2]->activeSelf());
}

TEST(WindowBackend, ArrowKeysMoveAFocusRingBetweenCagesAndButtonsAndEnterPressesIt) {
    WindowWorld w;
    if (!w.window) GTEST_SKIP() << "no window on this machine";
    auto* ring = w.g.world().FindComponent<KeyFocus>();
    ASSERT_NE(ring, nullptr);
    pfb_GamePlay* game = w.g.game();
    w.Frame();
    w.Click(game->ListRightCages[1]->TouchZone);  // a pointer player: an empty cage, nothing happens
    EXPECT_FALSE(ring->ringShown()) << "nothing changes for a pointer player";

    w.Key(Key::Down);  // the first key shows the ring, in the middle of the screen
    ASSERT_TRUE(ring->ringShown());
    ASSERT_NE(ring->focused(), nullptr);
    // To the first left cage: up the left column.
    ASSERT_TRUE(w.Reach(ring, game->ListLeftCages[1]->TouchZone, {Key::Left}));
    w.Key(Key::Up);
    ASSERT_EQ(ring->focused(), game->ListLeftCages[0]->TouchZone);
    w.Key(Key::Enter);
    ASSERT_EQ(w.g.gm()->FirstChosenList.size(), 1u) << "Enter picked the run, as a press would";
    w.Key(Key::Right);
    EXPECT_EQ(ring->focused(), game->ListRightCages[0]->TouchZone);
    w.Key(Key::Space);
    for (int i = 0; i < 60; ++i) w.Frame();
    EXPECT_EQ(w.g.Board(), (std::vector<std::string>{"AAA.", "BBBA", "B...", "...."})) << "the run moved over";

    // Down past the cages reaches the buttons under the board.
    for (int i = 0; i < 4; ++i) w.Key(Key::Down);
    const Node* below = ring->focused();
    EXPECT_TRUE(below == game->btnRestart->node() || below == game->btnBack->node() ||
                below == game->btnSkipLevel->node() || below == game->btnAddCage->node())
        << below->name();

    // A pointer press puts the ring away until the next key.
    w.Click(game->ListRightCages[1]->TouchZone);
    EXPECT_FALSE(ring->ringShown());
}

TEST(WindowBackend, TheFocusRingStaysInsideAnOpenPopupAndReachesOnlyWhatAClickWould) {
    WindowWorld w;
    if (!w.window) GTEST_SKIP() << "no window on this machine";
    auto* ring = w.g.world().FindComponent<KeyFocus>();
    w.Frame();
    w.Click(w.g.game()->btnSettings->node());
    UIBehavior* settings = w.g.ui()->pfb_Settings;
    ASSERT_TRUE(Shown(settings));
    for (Node* n : ring->Candidates()) EXPECT_TRUE(n->IsChildOf(settings->node())) << n->name();
    w.Key(Key::Up);
    for (Key k : {Key::Down, Key::Down, Key::Right, Key::Left, Key::Up, Key::Up, Key::Up}) {
        w.Key(k);
        ASSERT_TRUE(ring->focused()->IsChildOf(settings->node())) << ring->focused()->name();
    }
    // Up to the close button at the top right, and Enter closes the settings.
    ASSERT_TRUE(w.Reach(ring, w.g.ui()->pfb_Settings->btnClose->node(), {Key::Up, Key::Right}));
    w.Key(Key::Enter);
    w.Frame();
    EXPECT_FALSE(Shown(settings));

    // The shop: its tabs, the tiles of the page in view, the dots and the close button.
    w.Click(w.g.game()->btnShop->node());
    w.g.StepFrames(40);
    int tabs = 0, dots = 0, tiles = 0;
    std::set<const Node*> pages;
    for (Node* n : ring->Candidates()) {
        ASSERT_TRUE(n->IsChildOf(w.g.ui()->pfb_Shop->node())) << n->name();
        tabs += n->parent()->name() == "Tabs";
        dots += n->name() == "DotButton";
        if (n->name() == "ItemSkin") ++tiles, pages.insert(n->parent());
    }
    EXPECT_EQ(tabs, 3);
    EXPECT_EQ(dots, 3);
    EXPECT_GE(tiles, 1);
    EXPECT_EQ(pages.size(), 1u) << "only the page in view";
}

// Minimised or hidden, the game is in the background: the sound holds, the game clock stands
// still (no flight, tween or idle hint moves on) while real time goes on; back, it all goes on.
TEST(WindowBackend, MinimisedTheMusicPausesAndTheGameClockStandsStillUntilTheReturn) {
    using E = WindowBackend::WindowEvent;
    for (auto [away, back] : {std::pair{E::Minimized, E::Restored}, {E::Hidden, E::Shown}}) {
        WindowWorld w;
        if (!w.window) GTEST_SKIP() << "no window on this machine";
        w.Frame();
        pfb_GamePlay* game = w.g.game();
        w.g.PressCage(TYPE_WALL::LEFT, 0);
        w.g.PressCage(TYPE_WALL::RIGHT, 0);  // a cat about to fly
        const int musicStarts = w.g.MusicStarts();
        w.window->Post(away);
        w.Frame();
        ASSERT_TRUE(w.g.SoundPaused());
        const double gameTime = Time::time(), realTime = Time::realtimeSinceStartup();
        const int countDown = game->CountDownToDoRec;
        const Vec3 flyer = game->ListRightCages[0]->StandPositionLists[0]->SeatedCat()->node()->position();
        for (int i = 0; i < 600; ++i) w.Frame();  // ten seconds away
        EXPECT_EQ(Time::time(), gameTime);
        EXPECT_NEAR(Time::realtimeSinceStartup() - realTime, 10, 0.05);
        EXPECT_EQ(game->CountDownToDoRec, countDown) << "the idle hint waits too";
        EXPECT_EQ(game->ListRightCages[0]->StandPositionLists[0]->SeatedCat()->node()->position(), flyer);
        EXPECT_TRUE(w.g.SoundPaused());

        w.window->Post(back);
        w.Frame();
        EXPECT_FALSE(w.g.SoundPaused());
        EXPECT_EQ(w.g.MusicStarts(), musicStarts) << "the music goes on, it does not start again";
        for (int i = 0; i < 60; ++i) w.Frame();
        EXPECT_EQ(w.g.Board(), (std::vector<std::string>{"AAA.", "BBBA", "B...", "...."})) << "the flight ends";
    }
}

namespace {

// The desktop's ad simulators, their loads answered at once.
GameWorld::Options WithSimulatedAds(int level) {
    GameWorld::Options o = WindowWorld::FourMoves();
    o.level = level;
    o.levels = {{level, GameWorld::Level({"AAAB", "BBBA"}, {"....", "...."})},
                {level + 1, GameWorld::Level({"AAAB", "BBBA"}, {"....", "...."})}};
    AdSimSettings ads;
    ads.loadDelay = 0.1f;
    ads.seed = 3;
    o.simulatedAds = ads;
    return o;
}

bool InAd(const Node* n) {
    for (const Node* p = n; p; p = p->parent()) {
        if (p->name() == "SimAd" || p->name() == "SimBanner") return true;
    }
    return false;
}

}  // namespace

// Keyboard play through the ads: on an interstitial and a rewarded ad the ring reaches the
// close and skip controls (never the ad itself nor the banner), Enter presses them and Esc
// closes where a close control shows.
TEST(WindowBackend, AKeyboardPlayerGetsThroughTheInterstitialAndARewardedAd) {
    WindowWorld w(WithSimulatedAds(3));
    if (!w.window) GTEST_SKIP() << "no window on this machine";
    auto* ring = w.g.world().FindComponent<KeyFocus>();
    for (int i = 0; i < 60; ++i) w.Frame();  // the ads' service starts, the banner and the ads load
    ASSERT_NE(w.g.world().Find("SimBanner"), nullptr);
    for (Node* n : ring->Candidates()) EXPECT_FALSE(InAd(n)) << "the banner is no place for the ring";

    // Level 3 won: Next, by the keyboard, goes on to level 4 and its interstitial.
    w.g.ui()->pfb_Result->ActiveNormalPopup(true);
    for (int i = 0; i < 30; ++i) w.Frame();
    ASSERT_TRUE(w.Reach(ring, w.g.ui()->pfb_Result->btnNextLevel->node(), {Key::Down}));
    w.Key(Key::Enter);
    w.Frame();
    Node* ad = w.g.world().Find("SimAd");
    ASSERT_NE(ad, nullptr) << "the interstitial";
    EXPECT_EQ(w.g.player()->CurrentLevel(), 4);
    w.Key(Key::Down);
    EXPECT_FALSE(ring->ringShown()) << "nothing to press during its countdown";
    w.Key(Key::Escape);
    EXPECT_EQ(w.g.world().Find("SimAd"), ad) << "no close control yet";
    for (int i = 0; i < 200; ++i) w.Frame();  // its three seconds
    w.Key(Key::Down);
    ASSERT_TRUE(ring->ringShown());
    EXPECT_EQ(ring->focused()->name(), "SimAdClose");
    EXPECT_TRUE(w.window->SaveScreenshot(w.g.engine(), (ScreenshotDir() / "ring_on_interstitial.png").string()));
    w.Key(Key::Enter);
    w.Frame();
    EXPECT_EQ(w.g.world().Find("SimAd"), nullptr) << "closed by Enter";
    EXPECT_FALSE(w.g.engine().paused());

    // No undo left: undo offers two for a rewarded ad. Skip is there at once; Right or Left
    // never leaves the ad.
    w.g.player()->NumberUndo(0);
    w.g.game()->UpdateUIUndo();
    w.Frame();
    ASSERT_TRUE(w.Reach(ring, w.g.game()->btnBack->node(), {Key::Down, Key::Left}));
    w.Key(Key::Enter);
    w.Frame();
    ad = w.g.world().Find("SimAd");
    ASSERT_NE(ad, nullptr) << "the rewarded ad";
    w.Key(Key::Up);
    ASSERT_TRUE(ring->ringShown());
    EXPECT_EQ(ring->focused()->name(), "SimAdSkip");
    EXPECT_TRUE(w.window->SaveScreenshot(w.g.engine(), (ScreenshotDir() / "ring_on_rewarded.png").string()));
    for (Key k : {Key::Right, Key::Left, Key::Down, Key::Up}) {
        w.Key(k);
        EXPECT_TRUE(InAd(ring->focused()) && ring->focused()->name() != "SimAdArt") << ring->focused()->name();
    }
    for (int i = 0; i < 320; ++i) w.Frame();  // its five seconds
    w.Key(Key::Escape);  // the close control shows now
    for (int i = 0; i < 30; ++i) w.Frame();
    EXPECT_EQ(w.g.world().Find("SimAd"), nullptr);
    EXPECT_EQ(w.g.player()->NumberUndo(), 2) << "watched to the end: paid";
}

// Reading order: Right and Left walk each row left to right and go on to the next row, Down
// and Up go to the nearest widget in the row below or above; nothing past the ends.
TEST(WindowBackend, TheRingMovesInReadingOrder) {
    WindowWorld w;
    if (!w.window) GTEST_SKIP() << "no window on this machine";
    auto* ring = w.g.world().FindComponent<KeyFocus>();
    pfb_GamePlay* game = w.g.game();
    w.Frame();
    std::vector<const Node*> reading = {game->btnSettings->node(), game->btnShop->node()};
    for (std::size_t i = 0; i < 2; ++i) {
        reading.push_back(game->ListLeftCages[i]->TouchZone);
        reading.push_back(game->ListRightCages[i]->TouchZone);
    }
    for (Button* b : {game->btnAddCage, game->btnBack, game->btnRestart, game->btnSkipLevel}) {
        if (b->interactable) reading.push_back(b->node());
    }
    const std::vector<Node*> candidates = ring->Candidates();
    EXPECT_EQ(std::vector<const Node*>(candidates.begin(), candidates.end()), reading);

    ASSERT_TRUE(w.Reach(ring, reading.front(), {Key::Up, Key::Left}));
    for (std::size_t i = 1; i < reading.size(); ++i) {
        w.Key(Key::Right);
        EXPECT_EQ(ring->focused(), reading[i]) << i;
    }
    w.Key(Key::Right);
    EXPECT_EQ(ring->focused(), reading.back()) << "the last one stays: no jump up to the shop";
    w.Key(Key::Up);
    EXPECT_EQ(ring->focused(), game->ListRightCages[1]->TouchZone) << "the cage above the skip button";
    w.Key(Key::Left);
    EXPECT_EQ(ring->focused(), game->ListLeftCages[1]->TouchZone);
}

// The desktop's habits: F11 and Alt+Enter turn fullscreen on and off (the game does not see
// them; a plain Enter is still the game's), and the window never gets smaller than a size at
// which the board is comfortable to press.
TEST(WindowBackend, F11AndAltEnterToggleFullscreenAndTheWindowKeepsAUsableSize) {
    int width = 0, height = 0;
    {
        WindowWorld w;
        if (!w.window) GTEST_SKIP() << "no window on this machine";
        auto* ring = w.g.world().FindComponent<KeyFocus>();
        w.Frame();
        ASSERT_FALSE(w.window->fullscreen());
        w.Key(Key::F11);
        EXPECT_TRUE(w.window->fullscreen());
        w.window->PostKey(Key::Enter, true, /*alt=*/true);
        w.Frame();
        w.window->PostKey(Key::Enter, false, true);
        w.Frame();
        EXPECT_FALSE(w.window->fullscreen());
        EXPECT_FALSE(ring->ringShown()) << "Alt+Enter is not the game's Enter";
        w.Key(Key::Enter);
        EXPECT_TRUE(ring->ringShown()) << "a plain Enter is";

        w.window->Resize(120, 200);
        w.Frame();
        w.window->Size(width, height);
        EXPECT_GE(width, WindowBackend::kMinWidth);
        EXPECT_GE(height, WindowBackend::kMinHeight);
    }
    auto small = WindowBackend::Open({.width = 100, .height = 150, .sound = false});
    ASSERT_TRUE(small);
    small->Size(width, height);
    EXPECT_EQ(width, WindowBackend::kMinWidth);
    EXPECT_EQ(height, WindowBackend::kMinHeight);
}

TEST(WindowBackend, AMessageBoxTextIsWrappedBetweenWordsAndAfterTheSlashesOfALongPath) {
    struct Case {
        std::string text;
        std::size_t width;
        std::string wrapped;
    };
    const Case cases[] = {
        {"short enough", 20, "short enough"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"kept\n\nbreaks", 20, "kept\n\nbreaks"},
        {"at /home/someone/a-long-folder/cattery now", 16, "at\n/home/someone/\na-long-folder/\ncattery now"},
        {"/averyveryverylongname", 8, "/averyve\nryverylo\nngname"},
    };
    for (const Case& c : cases) {
        const std::string out = WindowBackend::WrapLines(c.text, c.width);
        EXPECT_EQ(out, c.wrapped) << c.text;
        std::size_t from = 0;
        for (std::size_t nl; (nl = out.find('\n', from)) != std::string::npos; from = nl + 1) {
            EXPECT_LE(nl - from, c.width) << c.text;
        }
    }
}

// The game in a tall window: the band above the board carries each background on.
TEST(WindowBackend, ATallWindowShowsEachBackgroundCarriedOnAboveTheBoard) {
    GameWorld::Options o = WindowWorld::FourMoves();
    WindowWorld w(o);
    if (!w.window) GTEST_SKIP() << "no window on this machine";
    w.window->Resize(540, 1200);
    for (std::size_t bg = 0; bg < 4; ++bg) {
        SCOPED_TRACE(bg);
        w.g.game()->SetBackground(Facade::Instance()->_DataBackgrounds[bg]->spriteMain);
        ASSERT_NE(Camera::main()->aboveCanvas, nullptr) << "each background has its band";
        w.Frame();
        w.Frame();
        EXPECT_TRUE(w.window->SaveScreenshot(w.g.engine(), (ScreenshotDir() / ("tall_bg" + std::to_string(bg + 1) + ".png")).string()));
    }
}
