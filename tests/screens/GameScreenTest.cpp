// The game screen played through real presses: a level from its file to its win, the
// buttons and their rules, the level-start analytics and the idle hint.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ads/FirebaseManager.h"
#include "board/CageController.h"
#include "board/CatController.h"
#include "board/GameManager.h"
#include "progress/Facade.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_GetGift.h"
#include "screens/pfb_PopupText.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Settings.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"
#include "support/ScreenQueries.h"

using namespace engine;
using L = std::vector<std::string>;

namespace {

constexpr TYPE_WALL kLeft = TYPE_WALL::LEFT;
constexpr TYPE_WALL kRight = TYPE_WALL::RIGHT;

// Two kinds in two cages, two empty cages: won in four moves.
GameWorld::Options FourMoves(int level = 1) {
    // The level number is used twice, as the start level and as the key of its board, so the world
    // opens on this board whichever level a test asks for.
    GameWorld::Options o;
    o.level = level;
    // The last letter of a cage is the one a press picks up, so "AAAB" gives its B first; dots are
    // free places. The left column comes first, then the right.
    o.levels[level] = GameWorld::Level({"AAAB", "BBBA"}, {"....", "...."});
    return o;
}

// An event as "name level=level_6".
std::string Written(const RecordingAnalytics::Entry& e) {
    std::string out = e.name;
    for (const auto& p : e.params) {
        out += " " + p.name + "=";
        // Only text values are written out. A parameter of another type leaves its name and an
        // equals sign with nothing after it.
        if (const auto* text = std::get_if<std::string>(&p.value)) out += *text;
    }
    return out;
}

}  // namespace

TEST(GameScreen, ALevelPlayedToItsWinOpensTheResultScreenAndItsButtonBuildsTheNext) {
    GameWorld::Options o = FourMoves();
    // Pressing next level builds level 2, so it needs a board of its own. Its columns have two
    // cages and one, so the count and the contents both show that the old board is gone.
    o.levels[2] = GameWorld::Level({"AAB.", "B..."}, {"ABAB"});
    GameWorld g(o);
    EXPECT_EQ(g.game()->levelText->text, "LEVEL 1");
    EXPECT_EQ(g.Board(), (L{"AAAB", "BBBA", "....", "...."}));

    // Each row is a pick and a drop. The lone B goes to the first right cage and the lone A to the
    // second; then that A joins the three in the first left cage, and the B joins the three in the
    // second. The two empty cages must be used in this order for the last two drops to match.
    const std::pair<TYPE_WALL, int> moves[][2] = {{{kLeft, 0}, {kRight, 0}},
                                                  {{kLeft, 1}, {kRight, 1}},
                                                  {{kRight, 1}, {kLeft, 0}},
                                                  {{kRight, 0}, {kLeft, 1}}};
    for (const auto& m : moves) {
        g.PressCage(m[0].first, m[0].second);
        g.PressCage(m[1].first, m[1].second);
        g.Step(0.8f);  // the cats land
    }
    EXPECT_FALSE(Shown(g.ui()->pfb_Result)) << "the last full cage is still clearing";
    // Read after the last landing, so that the one extra vibration expected below belongs to the
    // win and not to the moves.
    int vibrationsBefore = g.world().Vibrations();
    // Together with the 0.8 s already stepped this makes 4 s since the last drop, past the 3 s for
    // which a filled cage still counts as full.
    g.Step(3.2f);
    ASSERT_TRUE(Shown(g.ui()->pfb_Result));
    EXPECT_EQ(g.Board(), (L{"....", "....", "....", "...."}));
    EXPECT_EQ(g.world().analytics().Count(FirebaseManager::m_win_level), 1);
    EXPECT_EQ(g.world().Vibrations(), vibrationsBefore + 1);
    EXPECT_EQ(g.Played("WIN"), 1);
    // One sound for each filled cage, the A cage and the B cage.
    EXPECT_EQ(g.Played("FULL_4CAT"), 2);

    g.Step(0.5f);  // the button pops in
    g.Press(g.ui()->pfb_Result->btnNextLevel);
    EXPECT_FALSE(Shown(g.ui()->pfb_Result));
    EXPECT_EQ(g.player()->CurrentLevel(), 2);
    // The stored value is read as well as the player's, since progress held only in memory would
    // not outlive the game.
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2);
    EXPECT_EQ(g.game()->levelText->text, "LEVEL 2");
    EXPECT_EQ(g.Board(), (L{"AAB.", "B...", "ABAB"}));
    EXPECT_EQ(g.world().analytics().Count(FirebaseManager::m_inter_attempt), 0) << "no interstitial before level 4";
}

TEST(GameScreen, TheFirstFrameMakesTheSixScreensTheMoveEngineThePoolAndTheBackground) {
    GameWorld g(FourMoves());
    UIManager* ui = g.ui();
    // An ASSERT and not an EXPECT, because the loop below indexes six entries.
    ASSERT_EQ(ui->listPopup.size(), 6u);
    // The order is part of what is tested: entry i of the screen list must be entry i here. The
    // first and last are the two screens shown at the start, so entries 1 to 4 are the hidden ones
    // checked further down.
    const UIBehavior* order[] = {ui->pfb_GamePlay, ui->pfb_Result, ui->pfb_Shop, ui->pfb_Settings, ui->pfb_GetGift,
                                 ui->pfb_PopupText};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(ui->listPopup[i], order[i]) << i;
    EXPECT_TRUE(Shown(ui->pfb_GamePlay));
    EXPECT_TRUE(Shown(ui->pfb_PopupText));
    for (const UIBehavior* hidden : {order[1], order[2], order[3], order[4]}) EXPECT_FALSE(Shown(hidden));
    // The board's manager is reached in two ways, through the facade and through the world, and
    // both must give the same object.
    EXPECT_EQ(Facade::Instance()->GameManager.Get(), g.gm());
    EXPECT_NE(g.world().Find("ObjectPooling"), nullptr);
    EXPECT_EQ(g.game()->Background->sprite, Facade::Instance()->UsedSkinBackground()->spriteMain);
    EXPECT_EQ(g.gm()->Host(), g.game());
    EXPECT_EQ(g.world().analytics().Count(FirebaseManager::m_play_level), 1);
    EXPECT_EQ(g.MusicStarts(), 1) << "the source starts by itself, and the track is not restarted";
}

TEST(GameScreen, TheExtraCageGoesToTheShorterColumnAfterAWatchedAdAndDimsItsButtonUntilTheNextBoard) {
    struct Case {
        L left, right;
        TYPE_WALL column;
        int index;
    };
    // Three cages against three is a tie, and the tie goes left; three against two goes right. The
    // expected index is the column's size before the cage is added, 3 and then 2, since indices
    // count from 0.
    for (const Case& c : {Case{{"AAAB", "BBBA", "...."}, {"....", "....", "...."}, kLeft, 3},
                          Case{{"AAAB", "BBBA", "...."}, {"....", "...."}, kRight, 2}}) {
        SCOPED_TRACE(c.right.size());
        GameWorld::Options o;
        o.levels[1] = GameWorld::Level(c.left, c.right);
        GameWorld g(o);
        pfb_GamePlay* game = g.game();
        const std::size_t before = game->CageList.size();
        // The press only asks for the ad. The cage comes with the reward, so the list is compared
        // once before the ad is watched and once after.
        g.Press(game->btnAddCage);
        EXPECT_EQ(g.sdk().Count("ShowRewardedAd"), 1);
        EXPECT_EQ(g.world().analytics().Count(FirebaseManager::m_Reward_morewall), 1);
        EXPECT_EQ(game->CageList.size(), before) << "nothing before the reward";
        g.WatchRewardedAd();
        ASSERT_EQ(game->CageList.size(), before + 1);
        CageController* added = game->CageList.back();
        // The new cage has to be last in the list of all cages and last in its own column. A cage
        // missing from the column list would leave the two out of step.
        const auto& column = c.column == kLeft ? game->ListLeftCages : game->ListRightCages;
        EXPECT_EQ(column.back(), added);
        EXPECT_EQ(added->Index, c.index);
        EXPECT_TRUE(added->IsEmptyCage());
        EXPECT_EQ(added->node()->parent(), c.column == kLeft ? game->LeftCageZone : game->RightCageZone);
        EXPECT_NE(added->DecorZone->ChildCount(), 0u) << "dressed like the other cages";
        // The same image is checked again after the restart, so it is the button's own colour that
        // has to recover.
        auto* img = game->btnAddCage->GetComponent<Image>();
        EXPECT_FLOAT_EQ(img->color.a, 141.f / 255.f);
        EXPECT_FALSE(game->btnAddCage->interactable);

        // The new cage takes cats at once.
        g.PressCage(kLeft, 0);
        // The B at the end of "AAAB" moves over. The board is read without the usual 0.8 s wait,
        // so cats must belong to their new cage before they land.
        g.PressCage(c.column, c.index);
        EXPECT_EQ(g.Board()[0], "AAA.");
        EXPECT_FALSE(added->IsEmptyCage());

        // A restart goes back to the level's own cages: the extra one is lost, and the button can
        // earn it again.
        g.Press(game->btnRestart);
        EXPECT_EQ(game->CageList.size(), before);
        EXPECT_FLOAT_EQ(img->color.a, 1);
        EXPECT_TRUE(game->btnAddCage->interactable);
    }
}

TEST(GameScreen, WithoutARewardedAdThePaidButtonsShowTheNoticeAndChangeNothing) {
    GameWorld::Options o = FourMoves();
    o.rewardReady = false;
    // With no undos left the undo button is a paid offer. With some left it would be grey on a
    // fresh board and show no notice.
    o.undos = 0;
    GameWorld g(o);
    pfb_GamePlay* game = g.game();
    // Counts only the active children, since a notice that has ended stays under the popup,
    // switched off, for reuse.
    auto floating = [&] {
        int n = 0;
        for (const auto& c : g.ui()->pfb_PopupText->node()->children()) n += c->activeSelf() ? 1 : 0;
        return n;
    };
    g.Press(game->btnAddCage);
    g.Press(game->btnAddCage);
    EXPECT_EQ(floating(), 2) << "two quick presses, two notices";
    // No time is stepped between the presses, so the first two notices are still up when these two
    // join them, making four.
    g.Press(game->btnBack);
    g.Press(game->btnSkipLevel);
    EXPECT_EQ(floating(), 4);
    EXPECT_EQ(g.sdk().Count("ShowRewardedAd"), 0);
    // The reward events must stay at zero too: a press that finds no ad is not logged as an
    // attempt at the reward.
    for (const auto* e : {&FirebaseManager::m_Reward_morewall, &FirebaseManager::m_Reward_backstep,
                          &FirebaseManager::m_Reward_nextlevel}) {
        EXPECT_EQ(g.world().analytics().Count(*e), 0) << *e;
    }
    EXPECT_TRUE(game->btnAddCage->interactable);
    EXPECT_FLOAT_EQ(game->btnAddCage->GetComponent<Image>()->color.a, 1);
    EXPECT_EQ(g.player()->CurrentLevel(), 1);
    g.Step(1.8f);
    EXPECT_EQ(floating(), 0) << "each notice rises, fades and goes back to the pool";
}

TEST(GameScreen, AnAdFreePlayerIsPaidWithoutAnAdvertisementEvenWhenNoneIsLoaded) {
    GameWorld::Options o = FourMoves();
    // The skip builds level 2, which therefore needs a board.
    o.levels[2] = GameWorld::Level({"AB", "AB"}, {"BA", "BA"});
    // With no ad loaded, reaching level 2 can only come from the ad-free path. The zero count of
    // shown ads confirms that none was asked for.
    o.rewardReady = false;
    GameWorld g(o);
    g.player()->RemoveAds(1);
    g.Press(g.game()->btnSkipLevel);
    g.Step(0.3f);
    EXPECT_EQ(g.player()->CurrentLevel(), 2);
    EXPECT_EQ(g.sdk().Count("ShowRewardedAd"), 0);
}

TEST(GameScreen, TheUndoButtonIsPressableWithSomethingToUndoOrNoUndosLeftAndShowsItsCountOrTheAdMark) {
    struct Case {
        int undos;
        bool move;
        bool pressable;
    };
    // The button is pressable when there is a move to take back or when the count is 0, where it
    // offers the refill. So three undos on a fresh board is the only grey case of the four.
    for (const Case& c : {Case{3, false, false}, Case{0, false, true}, Case{2, true, true}, Case{0, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.undos << " undos, move " << c.move);
        GameWorld::Options o = FourMoves();
        o.undos = c.undos;
        GameWorld g(o);
        if (c.move) {
            // No time is stepped after the move, so the button has to react to the drop itself and
            // not to the landing.
            g.PressCage(kLeft, 0);
            g.PressCage(kRight, 0);
        }
        pfb_GamePlay* game = g.game();
        EXPECT_EQ(game->btnBack->interactable, c.pressable);
        EXPECT_EQ(game->iconUndoNum->node()->activeSelf(), c.undos > 0);
        EXPECT_EQ(game->iconUndoAds->node()->activeSelf(), c.undos <= 0);
        EXPECT_EQ(game->UndoNum->text, std::to_string(c.undos));
    }
}

TEST(GameScreen, UndoTakesBackEvenACatInTheAirAndAtZeroOffersTwoForAnAd) {
    GameWorld::Options o = FourMoves();
    // Two undos cover one landed cat and one still flying, which brings the count to the 0 that
    // the refill part needs.
    o.undos = 2;
    GameWorld g(o);
    pfb_GamePlay* game = g.game();
    g.PressCage(kLeft, 0);
    g.PressCage(kRight, 0);
    g.Step(0.8f);
    g.Press(game->btnBack);
    g.Step(0.8f);
    EXPECT_EQ(g.Board(), (L{"AAAB", "BBBA", "....", "...."})) << "the move was taken back";
    EXPECT_EQ(g.player()->NumberUndo(), 1);
    EXPECT_EQ(game->UndoNum->text, "1");
    EXPECT_FALSE(game->btnBack->interactable) << "nothing more to take back";

    g.PressCage(kLeft, 1);
    g.PressCage(kRight, 1);
    // A cat is given 0.8 s to land elsewhere in these tests, so after 0.06 s it is well short of
    // its cage.
    g.Step(0.06f);  // still flying
    ASSERT_TRUE(game->btnBack->interactable);
    g.Press(game->btnBack);
    // The undo is charged at the press, before the cat is back home.
    EXPECT_EQ(g.player()->NumberUndo(), 0);
    g.Step(0.8f);
    EXPECT_EQ(g.Board(), (L{"AAAB", "BBBA", "....", "...."})) << "the cat turned round in the air";
    EXPECT_TRUE(game->iconUndoAds->node()->activeSelf());
    EXPECT_FALSE(game->iconUndoNum->node()->activeSelf());

    // At zero the same button asks for an ad instead of undoing. The count rises to 2 only after
    // the ad is watched.
    g.Press(game->btnBack);
    EXPECT_EQ(g.world().analytics().Count(FirebaseManager::m_Reward_backstep), 1);
    EXPECT_EQ(g.sdk().Count("ShowRewardedAd"), 1);
    g.WatchRewardedAd();
    EXPECT_EQ(g.player()->NumberUndo(), 2);
    EXPECT_EQ(game->UndoNum->text, "2");
    EXPECT_TRUE(game->iconUndoNum->node()->activeSelf());
    EXPECT_EQ(g.Board(), (L{"AAAB", "BBBA", "....", "...."})) << "the refill undoes nothing";
}

TEST(GameScreen, TheUndoButtonIsGreyedWhileNoCatCanGoBackSoAPressNeverCostsAnUndoForNothing) {
    GameWorld::Options o;
    o.undos = 3;
    // The first left cage's pink and the third right cage's two fill the third left cage.
    o.levels[1] = GameWorld::Level({"BA..", "BB..", "A..."}, {"....", "....", "BAA."});
    GameWorld g(o);
    pfb_GamePlay* game = g.game();
    // A press on undo: how many undos it cost and whether the board changed.
    auto press = [&] {
        const int before = g.player()->NumberUndo();
        const L board = g.Board();
        g.Press(game->btnBack);
        g.Step(0.8f);
        return std::pair{before - g.player()->NumberUndo(), g.Board() != board};
    };
    g.PressCage(kLeft, 0);
    g.PressCage(kLeft, 2);
    g.Step(0.8f);
    EXPECT_TRUE(game->btnBack->interactable);
    g.PressCage(kRight, 2);
    // The third left cage now holds its own A, the one from the first left cage and the two from
    // the third right cage. Both moves ended in this cage, so neither can be taken back while it
    // clears.
    g.PressCage(kLeft, 2);  // four of one kind
    g.Step(0.3f);
    EXPECT_FALSE(game->btnBack->interactable) << "a filling move cannot be taken back";
    EXPECT_EQ(press(), std::pair(0, false));
    g.Step(3.f);  // the cage has cleared with both moves' cats
    // Board() names kinds in the order it meets them. With every A gone, the B cats left over are
    // the first kind met and read as A: one, two and one.
    EXPECT_EQ(g.Board(), (L{"A...", "AA..", "....", "....", "....", "A..."})) << "letters in board order";
    EXPECT_FALSE(game->btnBack->interactable) << "nothing of either move is left";
    EXPECT_EQ(press(), std::pair(0, false));
    EXPECT_EQ(game->UndoNum->text, "3");

    // A later move makes it pressable; its undo charges one and greys it again.
    g.PressCage(kRight, 2);
    // The last cat of the third right cage goes to an empty cage. This move fills nothing, so it
    // can be undone. Afterwards only the two cleared moves lie behind it, and the button is grey
    // again.
    g.PressCage(kRight, 0);
    g.Step(0.8f);
    ASSERT_TRUE(game->btnBack->interactable);
    EXPECT_EQ(press(), std::pair(1, true));
    EXPECT_FALSE(game->btnBack->interactable);
    EXPECT_EQ(game->UndoNum->text, "2");
}

TEST(GameScreen, LevelStartEventsAreLoggedOncePerRunAndARestartLogsTheLossFirst) {
    GameWorld::Options o = FourMoves(6);
    GameWorld g(o);
    auto events = [&] {
        std::vector<std::string> out;
        for (const auto& e : g.world().analytics().events) out.push_back(Written(e));
        return out;
    };
    // Starting on level 6 logs the play of 6 and the passing of 5. The two restarts add one loss
    // each and repeat neither start event.
    EXPECT_EQ(events(), (L{"open_app", "play_level level=level_6", "pass_level_5"}));
    g.Press(g.game()->btnRestart);
    g.Press(g.game()->btnRestart);
    EXPECT_EQ(events(), (L{"open_app", "play_level level=level_6", "pass_level_5", "lose_level level=level_6",
                           "lose_level level=level_6"}));
}

TEST(GameScreen, EachButtonClicksThroughItsListenerAndTheExtraCageAndUndoHandlersClickOnceMore) {
    struct Case {
        const char* button;
        int clicks;
    };
    // Settings and shop: their own opening clicks too.
    for (const Case& c : {Case{"btnAddCage", 2}, Case{"btnBack", 2}, Case{"btnSkipLevel", 1}, Case{"btnRestart", 1},
                          Case{"btnSettings", 2}, Case{"btnShop", 2}}) {
        SCOPED_TRACE(c.button);
        GameWorld::Options o = FourMoves();
        o.levels[2] = GameWorld::Level({"AB", "AB"}, {"BA", "BA"});
        // The undo button must be pressable on a fresh board for its clicks to be heard, and that
        // needs a count of 0.
        o.undos = 0;
        GameWorld g(o);
        // Measured as a difference, so sounds played before the press do not matter.
        int before = g.Played("CLICK");
        g.Press(g.world().Find(c.button));
        EXPECT_EQ(g.Played("CLICK") - before, c.clicks);
    }
}

TEST(GameScreen, SettingsAndShopOpenOnlyWhileTheOtherIsClosedAndCloseByTheirControlOrEsc) {
    GameWorld g(FourMoves());
    pfb_GamePlay* game = g.game();
    UIManager* ui = g.ui();
    g.Press(game->btnSettings);
    ASSERT_TRUE(Shown(ui->pfb_Settings));
    g.Press(game->btnShop);  // under the settings screen's veil
    // Calling the listener directly passes by the veil, so this line tests the handler's own
    // refusal, where the press above tests the screen in front.
    game->btnShop->onClick.Invoke();  // and even if a press got through
    EXPECT_FALSE(Shown(ui->pfb_Shop));
    g.Step(0.6f);
    g.Press(ui->pfb_Settings->btnClose);
    EXPECT_FALSE(Shown(ui->pfb_Settings));

    g.Press(game->btnShop);
    ASSERT_TRUE(Shown(ui->pfb_Shop));
    // The same rule the other way round: with the shop open, the settings handler refuses.
    game->btnSettings->onClick.Invoke();
    EXPECT_FALSE(Shown(ui->pfb_Settings));
    int clicks = g.Played("CLICK");
    g.world().Key(Key::Escape);
    EXPECT_FALSE(Shown(ui->pfb_Shop));
    EXPECT_EQ(g.Played("CLICK"), clicks + 1) << "Esc closes as the close control does";
    g.world().Key(Key::Escape);
    EXPECT_TRUE(Shown(ui->pfb_GamePlay)) << "Esc on the board does nothing";

    // Each opening pops the panel open again over 0.5 s.
    g.Press(game->btnSettings);
    // The panel was at full size when it last closed, so a small scale right after opening shows
    // that each opening starts the pop anew.
    EXPECT_LT(ui->pfb_Settings->Container->localScale().x, 0.2f);
    g.Step(0.55f);
    EXPECT_FLOAT_EQ(ui->pfb_Settings->Container->localScale().x, 1);
}

TEST(GameScreen, NextLevelAsksForAnInterstitialFromLevel4On) {
    // The level being entered decides, not the one just won: from 2 to 3 there is no attempt, from
    // 3 to 4 there is one.
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        GameWorld::Options o = FourMoves(level);
        o.levels[level + 1] = GameWorld::Level({"AB", "AB"}, {"BA", "BA"});
        GameWorld g(o);
        // The result screen is opened directly, as only its button matters here. The next level
        // still needs a board, because the press builds it.
        g.ui()->pfb_Result->ActiveNormalPopup(true);
        g.Step(0.4f);
        g.Press(g.ui()->pfb_Result->btnNextLevel);
        EXPECT_EQ(g.player()->CurrentLevel(), level + 1);
        EXPECT_EQ(g.world().analytics().Count(FirebaseManager::m_inter_attempt), level + 1 > 3 ? 1 : 0);
    }
}

TEST(GameScreen, AfterElevenIdleSecondsTheHandPointsAtTheFirstButtonThatCanHelp) {
    struct Case {
        const char* name;
        bool addCageUsed;
        bool move;
        const char* target;
    };
    // The order of help is extra cage, undo, skip. The first case also has a move to take back,
    // yet the cage button wins. The second has used the cage, so undo is next. The third has
    // neither, which leaves the skip.
    for (const Case& c : {Case{"fresh board", false, true, "btnAddCage"}, Case{"cage added, a move", true, true, "btnBack"},
                          Case{"cage added, no move", true, false, "btnSkipLevel"}}) {
        SCOPED_TRACE(c.name);
        GameWorld::Options o = FourMoves(2);
        // With undos in hand and no move the undo button is grey, as the third case needs. A count
        // of 0 would make it pressable for its refill.
        o.undos = 3;
        GameWorld g(o);
        pfb_GamePlay* game = g.game();
        if (c.addCageUsed) {
            g.Press(game->btnAddCage);
            g.WatchRewardedAd();
        }
        if (c.move) {
            g.PressCage(kLeft, 0);
            g.PressCage(kRight, 0);
        }
        Node* hand = game->HandPoint();
        // The two steps stand either side of the limit: 10.5 s is too early, and 11.1 s is past
        // eleven.
        g.Step(10.5f);
        EXPECT_FALSE(hand->activeSelf());
        g.Step(0.6f);
        ASSERT_TRUE(hand->activeSelf());
        EXPECT_EQ(hand->position(), g.world().Find(c.target)->position());
        // Any later move hides it again.
        g.PressCage(kLeft, 1);
        g.PressCage(kRight, 1);
        g.Step(0.75f);
        EXPECT_FALSE(hand->activeSelf());
    }
}

TEST(GameScreen, APressOnTheBackgroundBesideACageActsOnTheNearestCage) {
    GameWorld g(FourMoves());
    CageController* right = g.Cage(kRight, 1);
    // Under the right column's second cage, clear of every cage's tap area.
    Vec3 p = right->node()->position() + Vec3{60, -118, 0};
    // World positions count from the middle of the canvas and the hit test from its corner, hence
    // the added halves. The check must come first: if the point touched a cage, the test would
    // pass without using the background at all.
    ASSERT_EQ(g.engine().input().HitTest(g.engine().root(), {p.x + kCanvasWidth / 2, p.y + kCanvasHeight / 2}),
              g.game()->Background->node());
    g.PressCage(kLeft, 0);
    g.world().PressWorld(p);
    EXPECT_EQ(g.gm()->BackStepsList.size(), 1u);
    g.Step(0.8f);
    // The B is in the last cage listed, the second on the right, which is the one nearest to the
    // point.
    EXPECT_EQ(g.Board(), (L{"AAA.", "BBBA", "....", "B..."}));
}

TEST(GameScreen, TheShippedFirstLevelIsWonByPressingWhereTheTutorialHandPoints) {
    GameWorld::Options o;
    o.shippedLevels = true;
    GameWorld g(o);
    pfb_GamePlay* game = g.game();
    ASSERT_NE(game->CurrentTut, nullptr);
    g.Step(0.3f);
    // The steps are copied, so the loop does not rest on the screen's own list while the presses
    // move the tutorial along.
    for (const auto& step : std::vector<TutorialConfig::StepTutorial>(game->CurrentTut->Steps)) {
        CageController* target = game->GetCage(step.PosTut.TypeWall, step.PosTut.CageNumber);
        ASSERT_NE(target, nullptr);
        // Checked before each press, so the hand must already have moved on from the step before
        // within the 0.8 s wait.
        EXPECT_EQ(game->HandPoint()->position(), target->GetPlatform()->node()->position());
        g.PressCage(step.PosTut.TypeWall, step.PosTut.CageNumber);
        g.Step(0.8f);
    }
    g.Step(3.5f);
    EXPECT_TRUE(Shown(g.ui()->pfb_Result));
    EXPECT_FALSE(game->HandPoint()->activeSelf()) << "faded after the last step";
}

TEST(GameScreen, ARunDroppedOnACageStillClearingHoversAndLandsOnceTheCageIsEmpty) {
    for (bool changeOfMind : {false, true}) {
        SCOPED_TRACE(changeOfMind ? "a press elsewhere meanwhile" : "left to wait");
        GameWorld::Options o;
        o.levels[1] = GameWorld::Level({"AAA.", "A..."}, {"BBB.", "B..."});
        GameWorld g(o);
        g.PressCage(kLeft, 1);
        g.PressCage(kLeft, 0);  // four of one kind
        g.Step(2.6f);           // its cats are gone, yet it counts as full until 3 s
        CageController* clearing = g.Cage(kLeft, 0);
        ASSERT_TRUE(clearing->IsClearing());
        // The picked B cannot land yet. The next press on the clearing cage keeps it picked and
        // records that cage as the waiting drop.
        g.PressCage(kRight, 1);
        ASSERT_EQ(g.gm()->FirstChosenList.size(), 1u);
        CatController* cat = g.gm()->FirstChosenList[0]->AssignedCat.Get();
        g.PressCage(kLeft, 0);
        EXPECT_EQ(g.gm()->CURRENT_STEP(), STEP::END) << "still picked";
        EXPECT_EQ(g.gm()->WaitingDrop.Get(), clearing);
        g.Step(0.2f);
        EXPECT_GT(cat->node()->localPosition().y, cat->InitialPos.y + CatController::kWaitLift / 2) << "it hovers";
        EXPECT_TRUE(clearing->IsClearing());

        if (changeOfMind) {
            g.PressCage(kRight, 0);  // dropped there instead, as any second press
            EXPECT_EQ(g.gm()->WaitingDrop.Get(), nullptr);
            g.Step(1.f);
            // The fourth B makes the first right cage full. At 3.8 s the left cage has cleared,
            // but this one has had only 1 s and still shows its cats, which read as A. The left
            // cage stays empty, so the abandoned drop did not happen later.
            EXPECT_EQ(g.Board(), (L{"....", "....", "AAAA", "...."}));
            continue;
        }
        g.Step(0.25f);  // 3.05 s: the cage counts as empty, the drop lands
        EXPECT_TRUE(cat->isDoJump);
        EXPECT_EQ(g.gm()->CURRENT_STEP(), STEP::START);
        EXPECT_EQ(g.gm()->BackStepsList.size(), 1u) << "a move like any other";
        g.Step(0.8f);
        EXPECT_EQ(g.Board(), (L{"A...", "....", "AAA.", "...."}));
        // The hover lifted the cat off its place, so it must end exactly on its resting position
        // in the new cage.
        EXPECT_EQ(cat->node()->localPosition(), cat->InitialPos);
    }
}

TEST(GameScreen, AWinIsKeptWhenTheGameClosesOnTheResultScreen) {
    struct Case {
        const char* name;
        bool pressNext;
    };
    for (const Case& c : {Case{"closed on the result screen", false}, Case{"closed after next level", true}}) {
        SCOPED_TRACE(c.name);
        // The process id keeps test runs at the same time apart. Both cases use the same path, so
        // it is emptied first; otherwise the second would start from the first one's save.
        const std::string dir = std::filesystem::temp_directory_path() / ("cattery-won-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GameWorld::Options o = FourMoves();
        o.levels[2] = GameWorld::Level({"AB", "AB"}, {"BA", "BA"});
        o.dataDir = dir;
        {
            GameWorld g(o);
            for (auto [from, to] : {std::pair{0, 0}, {1, 1}}) {  // the four moves of FourMoves
                g.PressCage(kLeft, from);
                g.PressCage(kRight, to);
                g.Step(0.8f);
            }
            g.PressCage(kRight, 1);
            g.PressCage(kLeft, 0);
            g.Step(0.8f);
            g.PressCage(kRight, 0);
            g.PressCage(kLeft, 1);
            g.Step(4.f);
            ASSERT_TRUE(Shown(g.ui()->pfb_Result));
            if (c.pressNext) g.Press(g.ui()->pfb_Result->btnNextLevel);
            EXPECT_EQ(g.world().analytics().Count(FirebaseManager::m_win_level), 1);
        }
        // The options still name level 1, so reaching level 2 here comes from what the first world
        // saved, whether or not next level was pressed.
        GameWorld g(o);
        EXPECT_EQ(g.player()->CurrentLevel(), 2);
        EXPECT_EQ(g.game()->levelText->text, "LEVEL 2");
        EXPECT_FALSE(Shown(g.ui()->pfb_Result));
        auto& a = g.world().analytics();
        EXPECT_EQ(a.Count(FirebaseManager::m_win_level), 0) << "level 1's win is not logged again";
        EXPECT_EQ(a.Count(FirebaseManager::m_play_level), 1);
        EXPECT_EQ(a.Count(FirebaseManager::m_inter_attempt), 0);
        g.Press(g.game()->btnRestart);
        EXPECT_EQ(g.player()->CurrentLevel(), 2) << "the mark is gone once used";
        std::filesystem::remove_all(dir);
    }
}
