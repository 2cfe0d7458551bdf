// The notice of a board with no legal move left: it shows a moment after the move that left
// none, says so above the buttons that help, goes at the next press and comes back only for
// a board that changed and is stuck again.
#include <gtest/gtest.h>

#include "board/CageController.h"
#include "render/HeadlessBackend.h"
#include "content/screens/NoMovesNotice.h"
#include "progress/Facade.h"
#include "screens/pfb_GamePlay.h"
#include "support/GameWorld.h"
#include "support/Screenshots.h"

using namespace engine;

namespace {

constexpr TYPE_WALL kLeft = TYPE_WALL::LEFT;
constexpr TYPE_WALL kRight = TYPE_WALL::RIGHT;

// Three kinds in four cages. Dropping the right column's second cage's top cat on the left
// column's second cage fills it, and then no top cat has anywhere to go; other moves win.
GameWorld::Options OneMoveFromStuck(bool drawing = false) {
    GameWorld::Options o;
    o.levels[2] = GameWorld::Level({"ABB.", "BAC."}, {"CABC", "AC.."});
    o.level = 2;
    o.drawing = drawing;
    return o;
}

NoMovesNotice* Notice(GameWorld& g) { return g.game()->node()->GetComponent<NoMovesNotice>(); }

void MakeStuck(GameWorld& g) {
    g.PressCage(kRight, 1);
    g.PressCage(kLeft, 1);
}

}  // namespace

TEST(NoMovesNotice, ShowsAMomentAfterTheBoardStopsAndGoesAtTheNextPress) {
    GameWorld g(OneMoveFromStuck());
    NoMovesNotice* notice = Notice(g);
    ASSERT_TRUE(notice);
    g.Step(2);
    EXPECT_FALSE(notice->Showing()) << "moves are left";
    MakeStuck(g);
    EXPECT_EQ(g.Board(), (std::vector<std::string>{"ABB.", "BACC", "CABC", "A..."}));
    EXPECT_TRUE(NoMovesNotice::NoMoveLeft(g.game()->CageList));
    g.Step(NoMovesNotice::kShowDelay / 2);
    EXPECT_FALSE(notice->Showing()) << "not while the cat is still landing";
    g.Step(NoMovesNotice::kShowDelay);
    ASSERT_TRUE(notice->Showing());
    EXPECT_TRUE(notice->panel->activeInHierarchy());

    // A press anywhere (here a cage whose cat cannot go anywhere) and the notice goes; the
    // board is no different, so it stays gone.
    g.PressCage(kLeft, 0);
    g.Step(0.1f);
    EXPECT_FALSE(notice->Showing());
    g.Step(5);
    EXPECT_FALSE(notice->Showing());

    // Undo takes the run back (both cats of that kind): moves again, no notice.
    g.Press(g.game()->btnBack);
    g.Step(2);
    EXPECT_EQ(g.Board(), (std::vector<std::string>{"ABB.", "BA..", "CABC", "ACC."}));
    EXPECT_FALSE(notice->Showing());
    EXPECT_FALSE(NoMovesNotice::NoMoveLeft(g.game()->CageList));
    // Restart: the level from its start; the same move, the notice again.
    g.Press(g.game()->btnRestart);
    g.Step(1);
    MakeStuck(g);
    g.Step(1);
    EXPECT_TRUE(notice->Showing());
    // The extra cage is somewhere to go: the notice goes with the press and stays away.
    g.Press(g.game()->btnAddCage);
    g.WatchRewardedAd();
    g.Step(1);
    EXPECT_EQ(g.game()->CageList.size(), 5u);
    EXPECT_FALSE(notice->Showing());
    EXPECT_FALSE(NoMovesNotice::NoMoveLeft(g.game()->CageList));
}

TEST(NoMovesNotice, AWonBoardAndAClearingCageAreNotStuck) {
    GameWorld::Options o;
    o.levels[2] = GameWorld::Level({"AAA."}, {"A..."});
    o.level = 2;
    GameWorld g(o);
    g.PressCage(kRight, 0);
    g.PressCage(kLeft, 0);  // four of one kind: the cage clears, the board is won
    for (int i = 0; i < 10; ++i) {
        g.Step(0.5f);
        EXPECT_FALSE(Notice(g)->Showing()) << i;
    }
}

// The notice drawn over each background (left for a look in <build>/screenshots/): its plate
// is opaque, so the dark lines on it read the same whatever lies behind.
TEST(NoMovesNotice, IsDrawnOnItsOwnPlateAboveTheButtonsOnEveryBackground) {
    GameWorld g(OneMoveFromStuck(/*drawing=*/true));
    MakeStuck(g);
    g.Step(2);
    ASSERT_TRUE(Notice(g)->Showing());
    auto& backend = dynamic_cast<HeadlessBackend&>(g.engine().backend());
    const auto dir = ScreenshotDir();
    // The plate's middle, left of the title, and the title's middle, in pixels of 540 x 960.
    const Vec3 centre = Notice(g)->panel->position();
    const int px = static_cast<int>(270 + (centre.x - 300) / 2), py = static_cast<int>(480 - (centre.y + 16) / 2);
    std::vector<PixelImage> shots;
    int k = 0;
    for (const auto& bg : Facade::Instance()->_DataBackgrounds) {
        g.game()->SetBackground(bg->spriteMain);
        g.Step(0.1f);
        ASSERT_TRUE(g.world().Screenshot((dir / ("no_moves_bg" + std::to_string(++k) + ".png")).string()));
        shots.push_back(backend.Capture(g.engine()));
        const std::uint8_t* plate = shots.back().At(px, py);
        EXPECT_GT(plate[0], 225) << "background " << k;
        EXPECT_GT(plate[1], 200) << "background " << k;
        // Dark ink across the title's row.
        int ink = 0;
        const int ty = static_cast<int>(480 - (centre.y + 34) / 2);
        for (int x = 0; x < 540; ++x) {
            const std::uint8_t* p = shots.back().At(x, ty);
            ink += p[0] < 120 && p[1] < 90 ? 1 : 0;
        }
        EXPECT_GT(ink, 20) << "background " << k;
    }
    ASSERT_GE(shots.size(), 4u);
    // The plate is the same on every background.
    for (const auto& s : shots) EXPECT_EQ(std::vector<std::uint8_t>(s.At(px, py), s.At(px, py) + 4),
                                          std::vector<std::uint8_t>(shots[0].At(px, py), shots[0].At(px, py) + 4));
}
