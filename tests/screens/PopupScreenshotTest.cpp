// The popups drawn headless, each of their looks: the result screen (on the way to a skin,
// the skin reached, the free claim, the undo offer), the shop's three tabs, the settings and
// the gift popup, the Licences card; the claims as a build with no ad network shows them,
// without the play mark. The pictures are written to <build>/screenshots/ (docs/ keeps copies) and
// compared with the references in tests/screens/reference/ (support/ReferencePicture.h).
#include <gtest/gtest.h>

#include <filesystem>

#include "render/HeadlessBackend.h"
#include "progress/Facade.h"
#include "screens/BackgroundZone.h"
#include "screens/CatZone.h"
#include "screens/ItemSkin_Background.h"
#include "screens/LicencesCard.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_GetGift.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Settings.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"
#include "support/ReferencePicture.h"
#include "support/Screenshots.h"

using namespace engine;

namespace {

GameWorld::Options Drawn(int level) { return {.level = level, .drawing = true, .shippedLevels = true}; }

// Saves the picture and holds it to its reference.
void Shot(GameWorld& g, const std::string& name) {
    EXPECT_TRUE(g.world().Screenshot((ScreenshotDir() / name).string())) << name;
    reference::ExpectLooksLike(dynamic_cast<HeadlessBackend&>(g.engine().backend()).Capture(g.engine()), name, ScreenshotDir());
}

}  // namespace

TEST(PopupScreenshots, TheResultScreenInEachOfItsLooks) {
    struct Look {
        int level;
        float wait;
        const char* file;
    };
    for (const Look& look : {Look{1, 0.6f, "result_far.png"}, Look{3, 0.6f, "result_progress.png"},
                             Look{14, 6.f, "result_claim.png"},
                             Look{5, 0.6f, "result_free.png"}, Look{56, 6.f, "result_undo.png"}}) {
        SCOPED_TRACE(look.file);
        GameWorld g(Drawn(look.level));
        g.ui()->pfb_Result->ActiveNormalPopup(true);
        g.Step(look.wait);
        Shot(g, look.file);
    }
}

TEST(PopupScreenshots, TheShopsThreeTabsTheSettingsAndTheGift) {
    GameWorld g(Drawn(12));
    pfb_Shop* shop = g.ui()->pfb_Shop;
    shop->ActiveNormalPopup(true);
    g.Step(0.6f);
    Shot(g, "shop_cats.png");
    Vec2 from = g.world().ScreenPointOf(shop->CatZone->node());
    g.world().Drag(from, from - Vec2{400, 0});
    g.Step(0.6f);
    Shot(g, "shop_cats_page2.png");
    g.Press(shop->tgToCage);
    g.Step(0.1f);
    Shot(g, "shop_cages.png");
    g.Press(shop->tgToBG);
    g.Step(0.1f);
    Shot(g, "shop_backgrounds.png");
    // An owned background whose cage skin is not owned: the shop offers that cage.
    Facade::Instance()->_DataBackgrounds[1]->isUnlocked = true;
    shop->UpdateUI();
    g.Press(shop->BackgroundZone->ListItemSkinBackgrounds[1]);
    g.Step(0.5f);
    EXPECT_TRUE(shop->btnClaim->node()->activeSelf());
    Shot(g, "shop_claim_offer.png");
    shop->ActiveNormalPopup(false);

    pfb_Settings* settings = g.ui()->pfb_Settings;
    settings->ActiveNormalPopup(true);
    g.Step(0.6f);
    Shot(g, "settings.png");
    g.Press(settings->btnSound);
    g.Step(1.1f);
    Shot(g, "settings_sound_off.png");
}

TEST(PopupScreenshots, TheLicencesCardAtItsTopAndFurtherDown) {
    GameWorld g(Drawn(12));
    g.ui()->pfb_Settings->ActiveNormalPopup(true);
    g.Step(0.6f);
    g.Press(g.world().Find("btnLicences"));
    g.Step(0.4f);
    Shot(g, "licences.png");
    auto* card = g.world().FindComponent<LicencesCard>();
    for (int page = 0; page < 3; ++page) g.Press(card->btnDown);
    g.Step(0.1f);
    Shot(g, "licences_notices.png");
}

TEST(PopupScreenshots, TheGiftPopupAfterTheFreeClaim) {
    GameWorld g(Drawn(5));
    g.ui()->pfb_Result->ActiveNormalPopup(true);
    g.Step(0.5f);
    g.Press(g.ui()->pfb_Result->btnClaimFree);
    g.Step(0.5f);
    ASSERT_TRUE(g.ui()->pfb_GetGift->IsShown());
    Shot(g, "gift.png");
}

TEST(PopupScreenshots, TheClaimsWhereNoAdPlays) {
    GameWorld::Options o = Drawn(14);
    o.adNetwork = false;
    GameWorld g(o);
    g.ui()->pfb_Result->ActiveNormalPopup(true);
    g.Step(6.f);
    Shot(g, "result_claim_plain.png");
    g.ui()->pfb_Result->ActiveNormalPopup(false);
    g.ui()->pfb_Shop->ActiveNormalPopup(true);
    g.Step(0.6f);
    Shot(g, "shop_cats_plain.png");
}
