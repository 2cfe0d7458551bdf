/*
 * Drives the debug options through DebugPanel by their string names and checks what each does to a
 * running game. The fixture builds a new GameWorld for each test, starts it on level 3 and steps
 * two frames before the test body runs. Tests then set or invoke an option and read the result
 * from the prefs, the board, the shop or the recorded SDK calls and sounds. The last test calls
 * DebugOptions directly to check how it notifies its listeners.
 */
#include <gtest/gtest.h>

#include "debug/DebugOptions.h"
#include "platform/DebugPanel.h"
#include "progress/Facade.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"

using engine::DebugPanel;

namespace {

class DebugOptionsTest : public ::testing::Test {
protected:
    // Level 3 has three cages and level 7 has four, so the cage count alone tells a test which
    // board is standing.
    DebugOptionsTest()
        : g({.level = 3,
             .levels = {{3, GameWorld::Level({"AAA.", "A..."}, {"...."})},
                        {7, GameWorld::Level({"AB..", "BA.."}, {"AB..", "BA.."})}}}) {
        g.StepFrames(2);
    }
    DebugPanel& panel() { return DebugPanel::Current(); }
    GameWorld g;
};

}  // namespace

TEST_F(DebugOptionsTest, IsRegisteredOnceWithItsGroups) {
    ASSERT_TRUE(panel().HasContainer("DebugOptions"));
    ASSERT_NE(DebugOptions::Current, nullptr);
    std::vector<std::string> labels;
    for (const auto& group : panel().Groups()) labels.push_back(group.label);
    // Comparing whole vectors fixes the order as well as the names, and a group registered twice
    // would show up as an extra label.
    EXPECT_EQ(labels, (std::vector<std::string>{"Level Settings", "Set Level", "Create Map",
                                                "Remove Ads And Unlock all skin", "Load and Show AOA", "OpenShop",
                                                "Open/Disable ButtonAddCage", "Open/Disable ButtonBack",
                                                "Open/Disable ButtonSkip", "Open/Disable Hand"}));
}

TEST_F(DebugOptionsTest, SetLevelStoresTheNumberAndCreateMapBuildsIt) {
    ASSERT_TRUE(panel().SetInteger("Level", 7));
    ASSERT_TRUE(panel().Invoke("SetLevel"));
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevel"), 7);
    EXPECT_EQ(g.game()->CageList.size(), 3u) << "the board is not rebuilt by SetLevel";
    // Only this step replaces the board: the count goes from level 3's three cages to level 7's
    // four.
    ASSERT_TRUE(panel().Invoke("CreateMap"));
    g.StepFrames(1);
    EXPECT_EQ(g.game()->CageList.size(), 4u);
    EXPECT_EQ(g.game()->levelText->text, "LEVEL 7");
}

TEST_F(DebugOptionsTest, RemoveAdsStoresTheFlagHidesTheBannerAndRewardsComeWithoutAds) {
    ASSERT_TRUE(panel().Invoke("RemoveAds"));
    EXPECT_EQ(engine::Prefs::GetInt("RemoveAds"), 1);
    EXPECT_EQ(g.sdk().Count("HideBanner"), 1);
    // Counted before the press, so the comparison below concerns this reward alone.
    int shows = g.sdk().Count("ShowRewardedAd");
    // With no undo left, the press on btnBack asks for more instead of spending one, and the count
    // goes from 0 to 2.
    g.player()->NumberUndo(0);
    g.game()->UpdateUIUndo();
    g.Press(g.game()->btnBack);
    g.Step(0.1f);
    EXPECT_EQ(g.player()->NumberUndo(), 2) << "two undos granted at once";
    EXPECT_EQ(g.sdk().Count("ShowRewardedAd"), shows) << "no advertisement shown";
}

TEST_F(DebugOptionsTest, OpenShopShowsThenHidesWithAClickEachTime) {
    pfb_Shop* shop = g.ui()->pfb_Shop;
    int clicks = g.Played("CLICK");
    ASSERT_TRUE(panel().Invoke("OpenShop"));
    EXPECT_TRUE(shop->node()->activeSelf());
    EXPECT_EQ(g.Played("CLICK"), clicks + 1);
    ASSERT_TRUE(panel().Invoke("OpenShop"));
    EXPECT_FALSE(shop->node()->activeSelf());
    EXPECT_EQ(g.Played("CLICK"), clicks + 2);
}

TEST_F(DebugOptionsTest, ButtonTogglesFlipTheirButtonAndTheHandOnlyHides) {
    auto* add = g.game()->btnAddCage->node();
    ASSERT_TRUE(add->activeSelf());
    panel().Invoke("OpenButtonAddCage");
    EXPECT_FALSE(add->activeSelf());
    panel().Invoke("OpenButtonAddCage");
    EXPECT_TRUE(add->activeSelf());
    auto* back = g.game()->btnBack->node();
    panel().Invoke("OpenButtonBack");
    EXPECT_FALSE(back->activeSelf());
    auto* hand = g.game()->HandTut->node()->parent();  // the hand widget: the picture and the point it marks
    // Shown first so that the first call has something to hide; the second call starts from hidden
    // and would reveal a toggle.
    hand->SetActive(true);
    panel().Invoke("OpenButtonHand");
    EXPECT_FALSE(hand->activeSelf());
    panel().Invoke("OpenButtonHand");
    EXPECT_FALSE(hand->activeSelf()) << "it never shows the hand";
}

TEST_F(DebugOptionsTest, PropertyChangedReachesBothListenerKindsInOrderAndListsMaySwapMidCall) {
    DebugOptions* o = DebugOptions::Current;
    std::vector<std::string> heard;
    int second = 0;
    o->AddPanelListener([&](DebugOptions* who, const std::string& name) {
        EXPECT_EQ(who, o);
        heard.push_back("panel " + name);
        // Adding from inside a notification takes effect from the next one.
        if (second == 0) second = o->AddPanelListener([&](DebugOptions*, const std::string&) { heard.push_back("late"); });
    });
    int standard = o->AddPropertyChangedListener(
        [&](DebugOptions*, const DebugOptions::PropertyChangedEventArgs& e) { heard.push_back("std " + e.PropertyName); });
    o->OnPropertyChanged("Level");
    EXPECT_EQ(heard, (std::vector<std::string>{"panel Level", "std Level"}));
    heard.clear();
    // Listeners are removed by the number that adding them returned.
    o->RemovePropertyChangedListener(standard);
    o->OnPropertyChanged("Level");
    // The late listener is heard once, because the check on second stops the panel listener from
    // adding another on this call.
    EXPECT_EQ(heard, (std::vector<std::string>{"panel Level", "late"}));
}
