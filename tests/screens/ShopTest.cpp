// The shop through real presses on the booted game: the tiles' looks, choosing cage,
// background and cat skins (the board changes at once, both records in the skin file),
// claiming through the ad double or at once for an ad-free player, the tabs, the sort on
// showing and the page swiper.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "ads/AdManager.h"
#include "board/CageController.h"
#include "board/CatController.h"
#include "board/StandPos.h"
#include "progress/Config.h"
#include "progress/Facade.h"
#include "progress/SkinStateFile.h"
#include "screens/BackgroundZone.h"
#include "screens/CageZone.h"
#include "screens/CatZone.h"
#include "screens/ItemSkin_Background.h"
#include "screens/ItemSkin_Cage.h"
#include "screens/ItemSkin_Cat.h"
#include "screens/PageSwiper.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_GetGift.h"
#include "screens/pfb_PopupText.h"
#include "screens/pfb_Result.h"
#include "screens/pfb_Shop.h"
#include "support/GameWorld.h"
#include "support/ScreenQueries.h"

using namespace engine;

namespace {

// The screen object exists before it is shown, so the pointer may be taken first, and it stays
// good when the shop is closed and opened again in the same world.
pfb_Shop* OpenShop(GameWorld& g) {
    pfb_Shop* shop = g.ui()->pfb_Shop;
    g.Press(g.game()->btnShop);
    g.Step(0.6f);  // popped open
    return shop;
}

// Tiles are found by the Index in their data, not by their place in the list. The result is null
// when no tile matches, and callers use it unchecked, so pass an Index that the catalogue has.
ItemSkin_Background* BackgroundTile(const pfb_Shop* shop, int index) {
    for (ItemSkin_Background* t : shop->BackgroundZone->ListItemSkinBackgrounds) {
        if (t->_Data->Index == index) return t;
    }
    return nullptr;
}

// The saved (isUnlocked, isUsed) of every record of a skin file, by Index.
template <class Record>
std::map<int, std::pair<bool, bool>> Saved(const std::string& file) {
    // Reads the file back from disk, so the tests see what was really stored and not the records
    // in memory. Looking up an Index that has no record with [] gives (false, false).
    std::vector<Record> list;
    SkinStateFile::Read(file, list);
    std::map<int, std::pair<bool, bool>> out;
    for (const Record& r : list) out[r.Index] = {r.isUnlocked, r.isUsed};
    return out;
}

// Swipes the cat pages by a share of a page width (positive: to the left, toward later pages).
void Swipe(GameWorld& g, const pfb_Shop* shop, float share) {
    // The drag starts from the cat zone itself, so the cat tab must be the one showing. A share of
    // 0.3 ends 0.3 of the page spacing to the left of the start, and -0.3 as far to the right.
    Vec2 from = g.world().ScreenPointOf(shop->CatZone->node());
    g.world().Drag(from, from - Vec2{share * SkinZone::kPageSpacing, 0});
}

// The swiper sits on the node that holds the pages, so its node() is the panel whose position the
// swiping test measures.
PageSwiper* CatSwiper(const pfb_Shop* shop) { return shop->CatZone->ListItemZone->GetComponent<PageSwiper>(); }

}  // namespace

// The shipped catalogue `file` with the entry of `index` unlocking at `level`.
std::string CatalogueWithUnlock(const std::string& file, int index, int level) {
    // The file must exist, since the read is dereferenced unchecked. Only the matching entry is
    // changed; with no match the catalogue comes back with its values as shipped.
    nlohmann::json j = nlohmann::json::parse(*Files::ReadAllText(std::string(CATTERY_SOURCE_ASSETS) + "/" + file));
    for (auto& e : j["dataList"]) {
        if (e["Index"] == index) e["LevelUnLock"] = level;
    }
    return j.dump();
}

TEST(ShopTiles, ShowLockedClaimableOwnedAndInUseLooks) {
    // The test's own unlock levels, not the shipped ones: cat 14 at 8, cage 2 at 4.
    const std::map<std::string, std::string> catalogues = {{"SkinCat.json", CatalogueWithUnlock("SkinCat.json", 14, 8)},
                                                           {"SkinCage.json", CatalogueWithUnlock("SkinCage.json", 2, 4)}};
    enum Look { Locked, Claimable, InUse };
    struct Case {
        const char* name;
        int level;
        bool cat;
        int index;  // the skin's Index
        Look look;
    };
    // The rows stand on both sides of the limit, which is strict: with cat 14 unlocking at 8, a
    // player at level 8 still sees it locked and one at level 9 can claim it.
    const Case cases[] = {
        {"cat short of its level", 6, true, 14, Locked},
        {"cat at its level", 8, true, 14, Locked},
        {"cat past its level", 9, true, 14, Claimable},
        {"cat in use", 15, true, 1, InUse},
        {"cage short of its level", 3, false, 2, Locked},
        {"cage past its level", 6, false, 2, Claimable},
        {"cage in use", 12, false, 1, InUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld::Options o = AtLevel(c.level);
        o.catalogues = catalogues;
        GameWorld g(o);
        pfb_Shop* shop = OpenShop(g);
        // The shop opens on the cats, so only the cage cases need a tab press.
        if (!c.cat) g.Press(shop->tgToCage);
        g.Step(0.5f);
        // Cats and cages are looked up in different ways. _DataCats is subscripted with the Index
        // itself, whereas cage skin 2 is found at position 1 of _DataCages in the tests below. The
        // casts give both branches the common tile type.
        ItemSkin* tile = c.cat ? static_cast<ItemSkin*>(shop->CatTileOf(Facade::Instance()->_DataCats[c.index]->TYPE_CAT))
                               : static_cast<ItemSkin*>(shop->CageTileOf(c.index));
        ASSERT_NE(tile, nullptr);
        const int unlockAt = c.cat ? 8 : 4;  // as the catalogues above have it
        EXPECT_EQ(Shown(tile->Lock), c.look == Locked);
        EXPECT_EQ(Shown(tile->LockedText), c.look == Locked);
        if (c.look == Locked) {
            EXPECT_EQ(tile->LockedText->text, "UNLOCK AT LEVEL " + std::to_string(unlockAt));
        }
        EXPECT_EQ(Shown(tile->btnClaim), c.look == Claimable);
        EXPECT_EQ(Shown(tile->OpaqueImg), c.look != InUse);
        EXPECT_EQ(Shown(tile->SelectedImage), c.look == InUse);
        // A locked or claimable tile cannot be tapped as a whole; a claimable one is taken through
        // its own claim button instead. The skin in use stays tappable, and the next test shows
        // that the tap does nothing.
        EXPECT_EQ(tile->button->interactable, c.look == InUse);
        if (c.cat) {
            EXPECT_EQ(tile->Image->material != nullptr, c.look == Locked) << "greyed only while locked";
            if (c.look == Locked) {
                EXPECT_EQ(tile->Image->material->name, "LockItemMat");
            }
            // A claimable cat has no grey material but is see-through, at 120 / 255, about 0.47 of
            // full alpha.
            if (c.look == Claimable) {
                EXPECT_FLOAT_EQ(tile->Image->color.a, 120.f / 255.f);
            }
        }
        if (c.look == Claimable) {
            EXPECT_GT(tile->btnClaim->node()->localScale().x, 1.f) << "pulsing";
        }
    }
}

TEST(ShopTiles, TappingTheSkinInUseChangesNothing) {
    GameWorld g(AtLevel(12));
    pfb_Shop* shop = OpenShop(g);
    // A skin file that does not exist yet reads as empty text, so the comparison after the tap
    // also catches a file that the tap would create.
    const std::string before = Files::ReadAllText(Files::PersistentDataPath() + "/" + Config::key_skin_cat).value_or("");
    const auto kinds = KindCounts(g.game());
    ItemSkin_Cat* black = shop->CatTileOf(TYPE_CAT::BLACK);
    g.Press(black);
    g.Step(0.1f);
    EXPECT_EQ(Files::ReadAllText(Files::PersistentDataPath() + "/" + Config::key_skin_cat).value_or(""), before);
    EXPECT_EQ(KindCounts(g.game()), kinds);
    EXPECT_FALSE(Shown(shop->btnClaim));
    EXPECT_TRUE(black->_Data->isUsed);
}

TEST(ShopChoice, AnOwnedCageSkinDressesTheBoardAtOnceAndSavesBothRecords) {
    GameWorld g(AtLevel(12));
    auto& cages = Facade::Instance()->_DataCages;
    // Ownership is set straight in memory, and before the shop opens, so that the tile is already
    // in its owned look and can be tapped.
    cages[1]->isUnlocked = true;  // cage skin 2 owned
    pfb_Shop* shop = OpenShop(g);
    g.Press(shop->tgToCage);
    ItemSkin_Cage* one = shop->CageTileOf(1);
    ItemSkin_Cage* two = shop->CageTileOf(2);
    ASSERT_TRUE(Shown(one->SelectedImage));
    g.Press(two);
    g.StepFrames(1);  // the old dressing is gone at the end of the frame

    EXPECT_TRUE(Shown(two->SelectedImage));
    EXPECT_FALSE(Shown(one->SelectedImage));
    EXPECT_EQ(Facade::Instance()->UsedSkinCage(), cages[1]);
    auto saved = Saved<SkinCage>(Config::key_skin_cage);
    // The old skin stays owned and only stops being used. Both records must reach the file, or the
    // next start would find two cage skins in use or none.
    EXPECT_EQ(saved[1], std::make_pair(true, false));
    EXPECT_EQ(saved[2], std::make_pair(true, true));
    // A skin has several platform sprites, so each cage may wear any one of them. The decoration
    // count must be exactly 1: a second child would mean that the old dressing was left under the
    // new one.
    for (CageController* cage : g.game()->CageList) {
        const auto& looks = cages[1]->SprCages;
        EXPECT_NE(std::find(looks.begin(), looks.end(), cage->platform->sprite), looks.end());
        ASSERT_EQ(cage->DecorZone->ChildCount(), 1u);
        EXPECT_EQ(cage->DecorZone->GetChild(0)->name(), "Decor_Cage_2");
    }
    EXPECT_NE(g.game()->ListLeftCages.front()->node()->Find("ThePillar"), nullptr) << "skin 2 hangs its pillars";
}

TEST(ShopChoice, ABackgroundWhoseCageIsNotOwnedOffersThatCageAndItsClaimDressesTheBoard) {
    // Tapping the background puts it on at once, but its matching cage skin has to be claimed. The
    // shop's button then holds the cage tile as ChosenSkin, and cage skin 1 stays in use until the
    // reward arrives.
    GameWorld g(AtLevel(12));
    Facade* f = Facade::Instance();
    f->_DataBackgrounds[1]->isUnlocked = true;  // background 2 owned, cage 2 not
    pfb_Shop* shop = OpenShop(g);
    g.Press(shop->tgToBG);
    g.Press(BackgroundTile(shop, 2));
    EXPECT_EQ(g.game()->Background->sprite, f->_DataBackgrounds[1]->spriteMain);
    EXPECT_EQ(Saved<SkinBackground>(Config::key_skin_background)[2], std::make_pair(true, true));
    EXPECT_FALSE(Saved<SkinBackground>(Config::key_skin_background)[1].second);
    ASSERT_TRUE(Shown(shop->btnClaim));
    EXPECT_EQ(shop->ChosenSkin, shop->CageTileOf(2));
    EXPECT_EQ(f->UsedSkinCage()->Index, 1);

    g.Press(shop->btnClaim);
    g.WatchRewardedAd();
    EXPECT_EQ(f->UsedSkinCage()->Index, 2);
    EXPECT_FALSE(Shown(shop->btnClaim));
    auto saved = Saved<SkinCage>(Config::key_skin_cage);
    EXPECT_EQ(saved[1], std::make_pair(true, false));
    EXPECT_EQ(saved[2], std::make_pair(true, true));
    Node* decor = g.game()->CageList.front()->DecorZone;
    ASSERT_EQ(decor->ChildCount(), 1u);
    EXPECT_EQ(decor->GetChild(0)->name(), "Decor_Cage_2");
    // The claim's event has to be the newest one, and its first parameter must hold a string,
    // since std::get throws on another type. The level in it is the one the player is on, here
    // level_12.
    const auto& e = g.world().analytics().events.back();
    EXPECT_EQ(e.name, "reward_cage_2");
    EXPECT_EQ(std::get<std::string>(e.params.at(0).value), "level_12");
    EXPECT_FALSE(g.ui()->pfb_GetGift->IsShown()) << "the gift popup is for cats";
    EXPECT_EQ(g.player()->CurrentLevel(), 12);
}

TEST(ShopChoice, ACatSkinReleasesItsPartnerAndTurnsThePartnersCatsOnTheBoard) {
    GameWorld g(AtLevel(1));
    const auto before = KindCounts(g.game());
    ASSERT_FALSE(before.empty());
    // The kind is taken from the board itself, so there are sure to be cats that must change when
    // its partner skin is chosen.
    const TYPE_CAT partnerKind = before.begin()->first;
    Facade* f = Facade::Instance();
    Facade::CatEntry partner, chosen;
    for (const auto& e : f->_DataCats) {
        if (e->TYPE_CAT == partnerKind) partner = e;
    }
    // Two skins are partners when they share a SkinID. Only one of them may be in use, so choosing
    // one has to release the other.
    for (const auto& e : f->_DataCats) {
        if (e->SkinID == partner->SkinID && e != partner) chosen = e;
    }
    ASSERT_TRUE(partner && chosen);
    chosen->isUnlocked = true;
    pfb_Shop* shop = OpenShop(g);
    ItemSkin_Cat* tile = shop->CatTileOf(chosen->TYPE_CAT);
    // A page holds nine tiles, so a tile that comes after twelve others has position 12 or more
    // and sits on page 12 / 9 = 1, counted from 0. It must be swiped into view before it can be
    // pressed, and the step lets the page settle.
    if (tile->node()->parent() != shop->CatZone->layouts[0]) {
        Swipe(g, shop, 0.5f);  // an owned skin not in use comes after the twelve in use
        g.Step(0.6f);
    }
    g.Press(tile);
    g.Step(0.1f);  // the seats report their new cats

    EXPECT_TRUE(chosen->isUsed);
    EXPECT_FALSE(partner->isUsed);
    const auto after = KindCounts(g.game());
    EXPECT_EQ(after.count(partnerKind), 0u);
    // The number of cats is the same as before under the new kind: the seats change their cats'
    // looks and neither gain nor lose any.
    EXPECT_EQ(after.at(chosen->TYPE_CAT), before.at(partnerKind));
    auto saved = Saved<SkinCat>(Config::key_skin_cat);
    EXPECT_EQ(saved[chosen->Index], std::make_pair(true, true));
    EXPECT_EQ(saved[partner->Index], std::make_pair(true, false));
    EXPECT_TRUE(Shown(tile->SelectedImage));
    EXPECT_FALSE(Shown(shop->CatTileOf(partnerKind)->SelectedImage));
}

TEST(ShopClaim, AnAdFreePlayerGetsTheSkinAtOnceAndTheGiftPopupShowsIt) {
    GameWorld::Options o = AtLevel(15);
    // With no ad ready, a claim that went through the ad path would fail and float a text. The
    // skin can arrive only because RemoveAds is set.
    o.rewardReady = false;
    o.prefs["RemoveAds"] = 1;
    GameWorld g(o);
    pfb_Shop* shop = OpenShop(g);
    ItemSkin_Cat* tile = shop->CatTileOf(TYPE_CAT::BLACK_SKIN);
    ASSERT_TRUE(Shown(tile->btnClaim));
    g.Press(tile->btnClaim);
    EXPECT_EQ(FloatingTexts(), 0);
    EXPECT_EQ(g.sdk().Count("ShowRewardedAd"), 0);
    EXPECT_TRUE(tile->_Data->isUnlocked && tile->_Data->isUsed);
    // The claim also puts the skin on, so its partner is released just as when an owned skin is
    // tapped.
    EXPECT_FALSE(shop->CatTileOf(TYPE_CAT::BLACK)->_Data->isUsed);
    EXPECT_TRUE(Shown(tile->SelectedImage));
    EXPECT_FALSE(Shown(tile->btnClaim));
    ASSERT_TRUE(g.ui()->pfb_GetGift->IsShown());
    EXPECT_EQ(g.ui()->pfb_GetGift->ItemPos->ChildCount(), 1u);
    EXPECT_EQ(g.game()->PriorityCat, TYPE_CAT::BLACK_SKIN);
    EXPECT_EQ(g.player()->CurrentLevel(), 15) << "claimed in the shop: the player stays";
    EXPECT_EQ(g.world().analytics().Count("reward_skin_14"), 1);
}

TEST(ShopClaim, ABackgroundClaimedForAnAdIsUsedAndItsCageIsOfferedNext) {
    GameWorld g(AtLevel(12));
    Facade* f = Facade::Instance();
    pfb_Shop* shop = OpenShop(g);
    g.Press(shop->tgToBG);
    g.Step(0.1f);
    ItemSkin_Background* two = BackgroundTile(shop, 2);
    ASSERT_TRUE(Shown(two->btnClaim));
    g.Press(two->btnClaim);
    // The tile is marked as chosen by the press, before the ad is watched; the reward that comes
    // later is granted to the chosen tile.
    EXPECT_EQ(shop->ChosenSkin, two);
    g.WatchRewardedAd();

    EXPECT_TRUE(two->_Data->isUnlocked && two->_Data->isUsed);
    EXPECT_FALSE(BackgroundTile(shop, 1)->_Data->isUsed);
    EXPECT_EQ(g.game()->Background->sprite, two->_Data->spriteMain);
    EXPECT_TRUE(Shown(two->SelectedImage));
    auto saved = Saved<SkinBackground>(Config::key_skin_background);
    EXPECT_EQ(saved[1], std::make_pair(true, false));
    EXPECT_EQ(saved[2], std::make_pair(true, true));
    EXPECT_EQ(g.world().analytics().Count("reward_background_2"), 1);
    // Its cage skin is not owned: the shop's claim button offers it.
    EXPECT_TRUE(Shown(shop->btnClaim));
    // Granting the background moves the choice on to its cage, so ChosenSkin is no longer the tile
    // that was claimed.
    EXPECT_EQ(shop->ChosenSkin, shop->CageTileOf(2));
    EXPECT_EQ(f->UsedSkinCage()->Index, 1);
}

TEST(ShopClaim, WithNoAdReadyATileShowsTheFloatingTextAndOnlyAsksForALoad) {
    GameWorld::Options o = AtLevel(15);
    o.rewardReady = false;
    GameWorld g(o);
    pfb_Shop* shop = OpenShop(g);
    ItemSkin_Cat* tile = shop->CatTileOf(TYPE_CAT::BLACK_SKIN);
    // The start may have asked for ads already, so only the growth in loads is checked, here by
    // exactly one.
    const int loads = g.sdk().Count("LoadRewardedAd");
    g.Press(tile->btnClaim);
    EXPECT_EQ(FloatingTexts(), 1);
    // The failed attempt still marks the tile as chosen and is counted in the analytics, but the
    // skin stays locked.
    EXPECT_EQ(shop->ChosenSkin, tile);
    EXPECT_EQ(g.world().analytics().Count("reward_attempt"), 1);
    EXPECT_EQ(g.sdk().Count("LoadRewardedAd"), loads + 1);
    EXPECT_FALSE(tile->_Data->isUnlocked);
}

TEST(ShopTabs, EachTabShowsItsHighlightAndZoneAndClicks) {
    GameWorld g(AtLevel(12));
    pfb_Shop* shop = OpenShop(g);
    // The number is the tab's place in ListActiveObj: 0 cats, 1 cages, 2 backgrounds. The cats
    // come last because the shop opens on them, and a tab that is already on does not click; this
    // way each press is a real change.
    const std::pair<Toggle*, int> tabs[] = {{shop->tgToBG, 2}, {shop->tgToCage, 1}, {shop->tgToCat, 0}};
    for (const auto& [tab, i] : tabs) {
        const int clicks = g.Played("CLICK");
        g.Press(tab);
        EXPECT_EQ(g.Played("CLICK"), clicks + 1);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(shop->ListActiveObj[k]->activeSelf(), k == i);
        EXPECT_EQ(Shown(shop->CatZone), i == 0);
        EXPECT_EQ(Shown(shop->CageZone), i == 1);
        EXPECT_EQ(Shown(shop->BackgroundZone), i == 2);
    }
    const int clicks = g.Played("CLICK");
    g.Press(shop->tgToCat);  // already on
    EXPECT_EQ(g.Played("CLICK"), clicks);
    EXPECT_TRUE(Shown(shop->CatZone));
}

TEST(ShopSort, EachShowingSortsTheCatsClaimableInUseOwnedLocked) {
    GameWorld::Options o = AtLevel(15);
    // Being ad-free makes the claim below immediate, so the test needs no ad to move a skin from
    // claimable to in use.
    o.prefs["RemoveAds"] = 1;
    GameWorld g(o);
    pfb_Shop* shop = OpenShop(g);
    ItemSkin_Cat* black = shop->CatTileOf(TYPE_CAT::BLACK_SKIN);
    ASSERT_EQ(shop->CatZone->SortedList2.at(2), black) << "the third claimable skin";
    g.Press(black->btnClaim);
    g.Step(2.1f);  // the gift popup is gone
    // The sort runs when the shop is shown, so the claimed tile finds its new place only after
    // closing and opening again.
    g.Press(g.ui()->pfb_Shop->btnClose);
    OpenShop(g);

    const int L = 15;
    // The order of the tests matters: a claimable skin is sorted out first, then the one in use,
    // then the owned. The level comparison is strict, as in the tiles' looks: a skin that unlocks
    // at 15 is still in group 3 for a player at 15.
    auto group = [L](const SkinCatConfig::Data& d) {
        if (d.LevelUnLock < L && !d.isUnlocked) return 0;
        if (d.isUsed) return 1;
        if (d.isUnlocked) return 2;
        return 3;
    };
    const auto& sorted = shop->CatZone->SortedList2;
    ASSERT_EQ(sorted.size(), shop->CatZone->ListItemSkinCats.size());
    for (std::size_t j = 0; j < sorted.size(); ++j) {
        if (j > 0) {
            // Equal groups may stand side by side; the order inside a group is not checked.
            EXPECT_LE(group(*sorted[j - 1]->_Data), group(*sorted[j]->_Data)) << j;
        }
        // Nine tiles fill a page in sorted order. The tile at j = 13 belongs to layouts[1], as its
        // child number 4.
        EXPECT_EQ(sorted[j]->node()->parent(), shop->CatZone->layouts[j / 9]) << j;
        EXPECT_EQ(sorted[j]->node()->GetSiblingIndex(), static_cast<int>(j % 9)) << j;
    }
    EXPECT_EQ(group(*black->_Data), 1);
    // Sorting again must not list a tile twice after it has moved from one group to another.
    EXPECT_EQ(std::count(sorted.begin(), sorted.end(), black), 1);
}

TEST(PageSwiper, ADragPastAFifthOfAPageTurnsItAndAShorterOneOrOnePastTheEndSpringsBack) {
    struct Case {
        const char* name;
        int startPage;
        float share;
        int page;
    };
    // Pages count from 1 to 3. The shares lie on both sides of the turning point of a fifth: 0.15
    // falls short and 0.3 passes it, but the first and last pages have nowhere further to go.
    const Case cases[] = {
        {"15% to the left", 1, 0.15f, 1},
        {"30% to the left", 1, 0.3f, 2},
        {"30% to the right on the first page", 1, -0.3f, 1},
        {"30% to the left on the last page", 3, 0.3f, 3},
        {"30% to the right", 2, -0.3f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld g(AtLevel(12));
        pfb_Shop* shop = OpenShop(g);
        PageSwiper* swiper = CatSwiper(shop);
        for (int p = 1; p < c.startPage; ++p) {
            Swipe(g, shop, 0.5f);
            g.Step(0.6f);
        }
        ASSERT_EQ(swiper->currentPage, c.startPage);
        Node* panel = swiper->node();
        const float rest = panel->localPosition().x;
        // Page 2 rests at 0, page 1 one spacing to the right and page 3 one spacing to the left,
        // which is what 2 - page gives.
        EXPECT_FLOAT_EQ(rest, SkinZone::kPageSpacing * static_cast<float>(2 - c.startPage)) << "pages rest in place";

        Swipe(g, shop, c.share);
        // The page number changes as soon as the finger lifts, while the panel is still where it
        // was let go. For 0.3 from page 1 the panel is released at 0.7 of a spacing and then
        // glides to 0.
        EXPECT_EQ(swiper->currentPage, c.page);
        const float target = SkinZone::kPageSpacing * static_cast<float>(2 - c.page);
        const float released = panel->localPosition().x;
        EXPECT_NEAR(released, rest - c.share * SkinZone::kPageSpacing, 1) << "it followed the finger";
        g.Step(0.25f);
        const float mid = panel->localPosition().x;
        // At 0.25 s the panel must have left the release point without having arrived, which rules
        // out a jump; by 0.55 s it is exactly in place.
        EXPECT_GT(std::abs(mid - released), 1);
        EXPECT_GT(std::abs(mid - target), 1) << "still settling";
        g.Step(0.3f);
        EXPECT_FLOAT_EQ(panel->localPosition().x, target);
        for (int d = 0; d < 3; ++d) EXPECT_EQ(swiper->InnerDots[d]->activeSelf(), d == c.page - 1);
    }
}

// The shop's claim button claims the tile it offers, and shows only while that tile is the
// one chosen and not owned: a result screen's offer chosen meanwhile does not ride on it. A
// skin owned already is never granted twice (no second event, gift or skipped level).
TEST(ShopClaim, TheShopsClaimButtonGrantsTheSkinItOffersAndNothingOwnedTwice) {
    GameWorld g(AtLevel(14));
    Facade* f = Facade::Instance();
    pfb_Shop* shop = OpenShop(g);
    g.Press(shop->tgToBG);
    g.Step(0.1f);
    g.Press(BackgroundTile(shop, 2)->btnClaim);
    g.WatchRewardedAd();
    ASSERT_TRUE(Shown(shop->btnClaim)) << "background 2 claimed: its cage is offered";
    g.Press(shop->btnClose);
    g.Step(0.6f);

    // The result screen offers cat 14; its ad is closed before the reward.
    pfb_Result* r = g.ui()->pfb_Result;
    // The result popup is opened directly, with no level played. Its claim button makes cat 14 the
    // chosen skin, in place of the cage the shop was offering.
    r->ActiveNormalPopup(true);
    g.Step(0.4f);
    g.Press(r->btnClaim);
    const std::string unit = AdManager::Instance()->RewardAdUnitId;
    // The ad is shown and hidden with no reward between, so cat 14 is not granted, and the player
    // moves on from level 14 to 15. The load that follows makes an ad ready for the shop's claim
    // later on.
    g.sdk().FireDisplayed(true, unit);
    g.sdk().FireHidden(true, unit);
    g.sdk().FireLoaded(true, unit);
    g.Step(0.25f);
    ASSERT_EQ(g.player()->CurrentLevel(), 15);

    OpenShop(g);
    EXPECT_FALSE(Shown(shop->btnClaim)) << "the tile it offered is no longer the chosen one";
    g.Press(shop->tgToBG);
    g.Step(0.1f);
    // Background 2 is in use already, so another one is chosen first; the press on 2 is then a
    // real change that brings the offer back.
    g.Press(BackgroundTile(shop, 1));
    g.Press(BackgroundTile(shop, 2));  // chosen again: its cage is offered again
    ASSERT_TRUE(Shown(shop->btnClaim));
    g.Press(shop->btnClaim);
    g.WatchRewardedAd();
    EXPECT_EQ(f->UsedSkinCage()->Index, 2);
    EXPECT_TRUE(shop->CageTileOf(2)->_Data->isUnlocked);
    EXPECT_FALSE(shop->CatTileOf(TYPE_CAT::BLACK_SKIN)->_Data->isUnlocked) << "cat 14 was not on the button";
    EXPECT_EQ(g.world().analytics().Count("reward_cage_2"), 1);
    EXPECT_EQ(g.world().analytics().Count("reward_skin_14"), 0);
    EXPECT_FALSE(Shown(shop->btnClaim)) << "owned now: nothing left to offer";

    // A reward that arrives for the owned skin, with the shop closed, grants nothing.
    g.Press(shop->btnClose);
    g.Step(0.6f);
    // The ad is asked for straight from the manager, past the shop's buttons, so the grant itself
    // has to notice that the skin is owned already.
    AdManager::Instance()->ShowRewardedAd(ADRewardConfig::R_SKIN, [](bool) {});
    g.WatchRewardedAd();
    EXPECT_EQ(g.world().analytics().Count("reward_cage_2"), 1);
    EXPECT_FALSE(g.ui()->pfb_GetGift->IsShown());
    EXPECT_EQ(g.player()->CurrentLevel(), 15) << "no level skipped";
}
