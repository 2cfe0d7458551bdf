// The advertisement marks (the play badge on the extra cage, the skip and the undo refill; the
// play mark on the claim pills of the result screen and the shop's tiles) show only where an
// ad plays for the reward. A build with no ad network pays every reward at once: its offers
// wear no mark, the undo refill is offered as "+", and a tap is paid at once.
#include <gtest/gtest.h>

#include <string>

#include "screens/CatZone.h"
#include "screens/ItemSkin_Cat.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// Pictures of `art` shown under `root`.
int Showing(const Component* root, const std::string& art) {
    int n = 0;
    for (const Image* img : root->node()->GetComponentsInChildren<Image>()) {
        n += img->sprite && img->sprite->name == art && img->color.a > 0;
    }
    return n;
}

GameWorld::Options At(int level, bool adNetwork) {
    return {.level = level, .undos = 0, .shippedLevels = true, .adNetwork = adNetwork};
}

}  // namespace

TEST(AdMarks, OnlyWhereAnAdPlaysForTheReward) {
    const std::string mark = "art/ui/ad_mark.svg", adPill = "art/ui/btn_claim.svg", plainPill = "art/ui/btn_claim_plain.svg";
    for (const bool adNetwork : {true, false}) {
        SCOPED_TRACE(adNetwork ? "with an ad network" : "with none");
        {
            GameWorld g(At(12, adNetwork));
            pfb_GamePlay* game = g.game();
            EXPECT_EQ(Showing(game, mark), adNetwork ? 3 : 0) << "extra cage, undo refill and skip";
            EXPECT_EQ(game->iconUndoNum->node()->activeInHierarchy(), !adNetwork);
            EXPECT_EQ(game->UndoNum->text, adNetwork ? "0" : "+");
        }
        {
            GameWorld g(At(14, adNetwork));
            g.ui()->pfb_Result->ActiveNormalPopup(true);
            g.Step(6);
            pfb_Result* result = g.ui()->pfb_Result;
            ASSERT_TRUE(result->btnClaim->node()->activeInHierarchy());
            EXPECT_EQ(Showing(result, adPill), adNetwork ? 1 : 0);
            EXPECT_EQ(Showing(result, plainPill), adNetwork ? 0 : 1);
        }
        {
            GameWorld g(At(12, adNetwork));
            g.Press(g.game()->btnShop);
            g.Step(0.6f);
            pfb_Shop* shop = g.ui()->pfb_Shop;
            EXPECT_EQ(Showing(shop, adPill), adNetwork ? 2 : 0) << "the two tiles on offer";
            EXPECT_EQ(Showing(shop, plainPill), adNetwork ? 0 : 2);
        }
    }
}

TEST(AdMarks, WithNoAdNetworkATapOnAnUnmarkedOfferPaysAtOnce) {
    GameWorld g(At(12, false));
    g.Press(g.game()->btnBack);
    g.StepFrames(2);
    EXPECT_EQ(g.player()->NumberUndo(), 2) << "the undo refill";
    EXPECT_EQ(g.game()->UndoNum->text, "2");

    g.Press(g.game()->btnShop);
    g.Step(0.6f);
    ItemSkin_Cat* offered = nullptr;
    for (ItemSkin_Cat* t : g.ui()->pfb_Shop->CatZone->ListItemSkinCats) {
        if (t->btnClaim && t->btnClaim->node()->activeInHierarchy()) offered = t;
    }
    ASSERT_NE(offered, nullptr);
    ASSERT_FALSE(offered->IsOwned());
    g.Press(offered->btnClaim);
    g.Step(0.5f);
    EXPECT_TRUE(offered->IsOwned()) << "claimed without an ad";
}
