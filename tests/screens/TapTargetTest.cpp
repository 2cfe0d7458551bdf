// Every tap target of every screen, in each of their looks, is big enough for a finger on the
// narrowest phone held upright (44 CSS pixels on a 360-pixel-wide screen: 132 canvas units),
// and no two of them share ground, so a tap meant for one never lands on its neighbour (but a
// backdrop over the whole screen, taking the taps that miss the card, lies under the rest). The
// targets are the widgets a press can reach (those the keyboard's ring moves between); each
// one's area is where a press reaches it, its pictures and any wider area round them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "progress/Facade.h"
#include "screens/BackgroundZone.h"
#include "screens/ItemSkin_Background.h"
#include "screens/ProgressButtons.h"
#include "screens/ProgressCard.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_GetGift.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Settings.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// 44 CSS pixels where the 1080-unit-wide canvas fills a 360-pixel-wide screen.
constexpr float kLeastUnits = 44 * 1080.f / 360;

struct Look {
    const char* name;
    int level;
    std::function<void(GameWorld&)> open;  // from the game screen
};

void Result(GameWorld& g, float wait) {
    g.ui()->pfb_Result->ActiveNormalPopup(true);
    g.Step(wait);
}

void Settings(GameWorld& g) {
    g.Press(g.game()->btnSettings);
    g.Step(0.6f);
}

void Shop(GameWorld& g) {
    g.Press(g.game()->btnShop);
    g.Step(0.6f);
}

void ExpectFingerSized(GameWorld& g, const std::string& look) {
    auto* ring = g.world().FindComponent<KeyFocus>();
    ASSERT_NE(ring, nullptr);
    const std::vector<Node*> targets = ring->Candidates();
    EXPECT_FALSE(targets.empty()) << look;
    std::vector<Rect> areas;
    for (Node* n : targets) {
        const Rect a = TapArea(*n);
        EXPECT_GE(a.w, kLeastUnits) << look << ": " << n->name() << " is " << a.w << " x " << a.h << " units";
        EXPECT_GE(a.h, kLeastUnits) << look << ": " << n->name() << " is " << a.w << " x " << a.h << " units";
        areas.push_back(a);
    }
    const auto backdrop = [](const Rect& a) { return a.w >= kCanvasWidth && a.h >= kCanvasHeight; };
    for (std::size_t i = 0; i < areas.size(); ++i) {
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            if (backdrop(areas[i]) || backdrop(areas[j])) continue;
            const Rect &a = areas[i], &b = areas[j];
            const bool apart = a.x + a.w <= b.x + 0.5f || b.x + b.w <= a.x + 0.5f || a.y + a.h <= b.y + 0.5f ||
                               b.y + b.h <= a.y + 0.5f;
            EXPECT_TRUE(apart) << look << ": " << targets[i]->name() << " and " << targets[j]->name() << " overlap (" << a.y << ".." << a.y + a.h << ", " << b.y << ".." << b.y + b.h << ")";
        }
    }
}

}  // namespace

TEST(TapTargets, EveryScreenAFingerCanHitOnTheNarrowestPhone) {
    const Look looks[] = {
        {"the game screen", 12, [](GameWorld&) {}},
        {"the result on the way to a skin", 1, [](GameWorld& g) { Result(g, 0.6f); }},
        {"the result with a skin to claim", 14, [](GameWorld& g) { Result(g, 6.f); }},
        {"the result with a free claim", 5, [](GameWorld& g) { Result(g, 0.6f); }},
        {"the result offering undos", 56, [](GameWorld& g) { Result(g, 6.f); }},
        {"the shop's cats, with claims", 12, Shop},
        {"the shop's cages", 12, [](GameWorld& g) {
             Shop(g);
             g.Press(g.ui()->pfb_Shop->tgToCage);
             g.Step(0.1f);
         }},
        {"the shop offering a cage", 12, [](GameWorld& g) {
             Shop(g);
             pfb_Shop* shop = g.ui()->pfb_Shop;
             g.Press(shop->tgToBG);
             g.Step(0.1f);
             Facade::Instance()->_DataBackgrounds[1]->isUnlocked = true;
             shop->UpdateUI();
             g.Press(shop->BackgroundZone->ListItemSkinBackgrounds[1]);
             g.Step(0.5f);
             ASSERT_TRUE(shop->btnClaim->node()->activeSelf());
         }},
        {"the settings", 12, Settings},
        {"the licences", 12, [](GameWorld& g) {
             Settings(g);
             g.Press(g.world().Find("btnLicences"));
             g.Step(0.4f);
         }},
        {"the progress card", 12, [](GameWorld& g) {
             Settings(g);
             g.Press(g.engine().FindObjectOfType<ProgressButtons>()->btnExport);
             g.Step(0.5f);
             ASSERT_TRUE(g.engine().FindObjectOfType<ProgressCard>()->IsShown());
         }},
        {"the gift", 5, [](GameWorld& g) {
             Result(g, 0.5f);
             g.Press(g.ui()->pfb_Result->btnClaimFree);
             g.Step(0.6f);
             ASSERT_TRUE(g.ui()->pfb_GetGift->IsShown());
         }},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        GameWorld g({.level = look.level, .shippedLevels = true});
        g.Step(0.5f);
        look.open(g);
        ExpectFingerSized(g, look.name);
    }
}
