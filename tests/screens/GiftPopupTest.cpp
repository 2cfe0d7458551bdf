// The gift popup after a cat claim: the animated preview, 2 s of real time and it closes;
// the level stays when the claim came from the shop; any other kind only clears it.
#include <gtest/gtest.h>

#include "progress/Facade.h"
#include "screens/ItemSkin_Cage.h"
#include "screens/ItemSkin_Cat.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_GetGift.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

GameWorld::Options AdFreeAt(int level) {
    return {.level = level, .prefs = {{"RemoveAds", 1}}, .shippedLevels = true};
}

}  // namespace

TEST(GiftPopup, ACatClaimedInTheShopShowsAnimatedForTwoSecondsOfRealTime) {
    GameWorld g(AdFreeAt(15));
    pfb_Shop* shop = g.ui()->pfb_Shop;
    g.Press(g.game()->btnShop);
    g.Step(0.6f);
    Time::SetTimeScale(0.5f);  // the popup's time is real time
    g.Press(shop->CatTileOf(TYPE_CAT::BLACK_SKIN)->btnClaim);
    pfb_GetGift* gift = g.ui()->pfb_GetGift;
    ASSERT_TRUE(gift->IsShown());
    ASSERT_EQ(gift->ItemPos->ChildCount(), 1u);
    auto* anim = gift->ItemPos->GetChild(0)->GetComponentInChildren<SkeletonAnimation>(true);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->timeScale, 1.f);
    EXPECT_EQ(gift->ItemPos->GetChild(0)->name(), "PreviewCat_BLACK_SKIN");
    g.Step(1.9f);
    EXPECT_TRUE(gift->IsShown());
    EXPECT_GT(gift->btnClaim->node()->localScale().x, 1.f) << "popped in, then pulsing";
    g.Step(0.15f);
    EXPECT_FALSE(gift->IsShown());
    EXPECT_EQ(g.player()->CurrentLevel(), 15);
    EXPECT_TRUE(shop->IsShown());
    Time::SetTimeScale(1);
}

TEST(GiftPopup, AnItemOfAnotherKindOnlyClearsThePreview) {
    GameWorld g(AdFreeAt(15));
    pfb_Shop* shop = g.ui()->pfb_Shop;
    pfb_GetGift* gift = g.ui()->pfb_GetGift;
    gift->ActiveNormalPopup(true);
    gift->UpdateBySkinItem(shop->CatTileOf(TYPE_CAT::BLACK_SKIN));  // the shop is closed: on to 16
    ASSERT_EQ(g.player()->CurrentLevel(), 16);
    g.StepFrames(1);
    ASSERT_EQ(gift->ItemPos->ChildCount(), 1u);
    const TYPE_CAT priority = g.game()->PriorityCat;

    gift->UpdateBySkinItem(shop->CageTileOf(2));
    g.StepFrames(1);
    EXPECT_EQ(gift->ItemPos->ChildCount(), 0u);
    EXPECT_EQ(g.player()->CurrentLevel(), 16);
    EXPECT_EQ(g.game()->PriorityCat, priority);
}
