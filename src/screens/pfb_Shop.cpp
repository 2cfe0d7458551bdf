/*
 * Runs the shop popup: three tabs of skin tiles and one claim button that asks for a rewarded
 * advertisement. Two pointers steer the claim: OfferedSkin is the tile the button stands for,
 * ChosenSkin the one a reward will unlock. The button shows only while both are the same tile and
 * it is not owned, so whatever changes either pointer refreshes it. A press only sends the
 * request; ClaimSkin does the unlocking, passing ChosenSkin through Grant, then opens the gift
 * popup for a cat and logs the event.
 */
#include "screens/pfb_Shop.h"

#include "ads/FirebaseManager.h"
#include "progress/Facade.h"
#include "progress/SkinStateFile.h"
#include "screens/BackgroundZone.h"
#include "screens/CageZone.h"
#include "screens/CatZone.h"
#include "screens/ItemSkin_Background.h"
#include "screens/ItemSkin_Cage.h"
#include "screens/ItemSkin_Cat.h"
#include "screens/ScreenHelpers.h"
#include "screens/SoundManager.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_GetGift.h"

namespace {

using screen::Click;
using screen::Level;
using screen::SetShown;

}  // namespace

void pfb_Shop::Start() {
    if (btnClose) btnClose->onClick.AddListener([this] { ActiveNormalPopup(false); });
    if (btnClaim) btnClaim->onClick.AddListener([this] { onClickShopClaim(); });
    // A toggle also reports being switched off. Only the one turning on acts, so changing tabs
    // switches the view and clicks once. The type is a string literal, which outlives the stored
    // listener.
    auto tab = [this](engine::Toggle* t, const char* type) {
        if (!t) return;
        t->onValueChanged.AddListener([this, type](bool on) {
            if (on) ActiveObj(type);
        });
    };
    tab(tgToCat, "Cat");
    tab(tgToCage, "Cage");
    tab(tgToBG, "BG");
}

void pfb_Shop::OnShown() {
    UIBehavior::OnShown();
    if (!Container) return;
    // A scale still running from an earlier showing would fight the new one, so it is stopped
    // before the panel restarts from zero.
    engine::Tweens::Kill(Container);
    Container->SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(Container, 1.f, kOpenTime);
}

void pfb_Shop::ActiveNormalPopup(bool active) {
    UIBehavior::ActiveNormalPopup(active);
    Click();
}

// Refills the tiles of all three zones, hidden ones included, because ActiveObj shows a zone
// without refilling it.
void pfb_Shop::UpdateUI() {
    RefreshClaimButton();
    if (CatZone) {
        for (ItemSkin_Cat* t : CatZone->ListItemSkinCats) t->FillData();
    }
    if (BackgroundZone) {
        for (ItemSkin_Background* t : BackgroundZone->ListItemSkinBackgrounds) t->FillData();
    }
    if (CageZone) {
        for (ItemSkin_Cage* t : CageZone->ListItemSkinCages) t->FillData();
    }
}

// Turns the tab's name into a position: "Cat" is 0, "Cage" 1 and "BG" 2, used both for
// ListActiveObj and for the zone to show. An unknown name leaves the view as it was and only
// clicks.
void pfb_Shop::ActiveObj(const std::string& type) {
    const int item = type == "Cat" ? 0 : type == "Cage" ? 1 : type == "BG" ? 2 : -1;
    if (item >= 0) {
        for (engine::Node* n : ListActiveObj) {
            if (n) n->SetActive(false);
        }
        if (static_cast<std::size_t>(item) < ListActiveObj.size() && ListActiveObj[item]) {
            ListActiveObj[item]->SetActive(true);
        }
        SetShown(CatZone, item == 0);
        SetShown(CageZone, item == 1);
        SetShown(BackgroundZone, item == 2);
    }
    Click();
}

// Unlocks nothing by itself, and does not check which skin is chosen; onClickShopClaim settles
// that first.
void pfb_Shop::onClickBtnClaim() {
    Click();
    screen::RequestRewardedOrNotice(ADRewardConfig::R_SKIN, btnClaim);
}

// Leaves the offer standing. With tile A offered, choosing B hides the claim button, and choosing
// A again brings it back.
void pfb_Shop::Choose(ItemSkin* tile) {
    ChosenSkin = tile;
    RefreshClaimButton();
}

// An offered tile becomes the chosen one too, which is what lets the button appear. Null ends the
// offer but keeps the current choice.
void pfb_Shop::OfferClaim(ItemSkin* tile) {
    OfferedSkin = tile;
    if (tile) ChosenSkin = tile;
    RefreshClaimButton();
}

void pfb_Shop::RefreshClaimButton() {
    SetShown(btnClaim, OfferedSkin && OfferedSkin == ChosenSkin && !OfferedSkin->IsOwned());
}

void pfb_Shop::onClickShopClaim() {
    // The button may still be under the pointer after its offer ended (claimed meanwhile).
    if (!OfferedSkin || OfferedSkin->IsOwned()) {
        RefreshClaimButton();
        return;
    }
    // The reward goes to ChosenSkin, so it is set to the tile on the button before the
    // advertisement is requested.
    ChosenSkin = OfferedSkin;
    onClickBtnClaim();
}

// Unlocks ChosenSkin, which must not be null, and returns the name of the event to log. The name
// stays empty when the catalogue has no entry for the tile, and nothing is changed then. giftCat
// is set for a cat only.
std::string pfb_Shop::Grant(ItemSkin_Cat*& giftCat) {
    Facade* f = Facade::Instance();
    std::string eventName;
    SkinStateFile::Batched([&] {  // the claim is one write per changed file: whole or absent
        switch (ChosenSkin->_SkinType) {
            case ItemSkin::SKIN_TYPE::CAGE: {
                auto* tile = static_cast<ItemSkin_Cage*>(ChosenSkin);
                auto entry = f->GetDataCageConfigByItemSkin(tile);
                if (!entry) break;
                entry->isUnlocked = true;
                // A claimed cage or background is put in use at once, and the tile is given the
                // changed entry before it is redrawn.
                entry->isUsed = true;
                tile->UpdateData(entry);
                tile->FillData();
                eventName = FirebaseManager::m_reward_cage + "_" + std::to_string(entry->Index);
                break;
            }
            case ItemSkin::SKIN_TYPE::BACKGROUND: {
                auto* tile = static_cast<ItemSkin_Background*>(ChosenSkin);
                auto entry = f->GetDataBgConfigByItemSkin(tile);
                if (!entry) break;
                entry->isUnlocked = true;
                entry->isUsed = true;
                tile->UpdateData(entry);
                tile->FillData();
                // A background may come with a matching cage, which is then handled as if its tile
                // had been clicked.
                if (ItemSkin_Cage* cage = tile->PairedCage()) cage->onClick();
                eventName = FirebaseManager::m_reward_background + "_" + std::to_string(entry->Index);
                break;
            }
            case ItemSkin::SKIN_TYPE::CAT: {
                auto* tile = static_cast<ItemSkin_Cat*>(ChosenSkin);
                auto entry = f->GetDataCatConfigByItemSkin(tile);
                if (!entry) break;
                // Unlike the other two kinds, isUsed is not written here. The tile's own click
                // handler runs afterwards, when the entry is already unlocked and the tile
                // redrawn.
                entry->isUnlocked = true;
                tile->UpdateData(entry);
                tile->FillData();
                tile->onClickItem();
                giftCat = tile;
                eventName = FirebaseManager::m_reward_skin + "_" + std::to_string(entry->Index);
                break;
            }
        }
    });
    return eventName;
}

void pfb_Shop::ClaimSkin() {
    if (!ChosenSkin) {
        engine::Log::Warning("Shop: a skin was granted, but no skin is chosen");
        return;
    }
    // A second reward for the same skin ends here, with nothing written, no gift popup and no
    // event.
    if (ChosenSkin->IsOwned()) {
        engine::Log::Info("Shop: the chosen skin is owned already; nothing to grant");
        RefreshClaimButton();
        return;
    }
    ItemSkin_Cat* giftCat = nullptr;
    std::string eventName = Grant(giftCat);
    // After the skin files are written: the popup may move the game on to the next level.
    if (giftCat) {
        if (pfb_GetGift* gift = UIManager::Instance()->pfb_GetGift) {
            gift->ActiveNormalPopup(true);
            gift->UpdateBySkinItem(giftCat);
        }
    }
    RefreshClaimButton();
    // Grant found no entry, so no skin was unlocked and no gift popup was opened; there is no
    // event to send.
    if (eventName.empty()) {
        engine::Log::Warning("Shop: the chosen tile shows no skin of the catalogue");
        return;
    }
    // The level now: a cat claimed on the result screen is logged on the level its gift
    // popup has moved the game on to.
    FirebaseManager::LogEvent(eventName, "level", FirebaseManager::LevelParam(Level()));
}

// Tiles that hold no data yet are passed over. Null when the zone is missing or no tile shows this
// kind, so callers must check.
ItemSkin_Cat* pfb_Shop::CatTileOf(TYPE_CAT kind) const {
    if (!CatZone) return nullptr;
    for (ItemSkin_Cat* t : CatZone->ListItemSkinCats) {
        if (t && t->_Data && t->_Data->TYPE_CAT == kind) return t;
    }
    return nullptr;
}

// Matches the Index stored in the skin's data, not the tile's position in the list.
ItemSkin_Cage* pfb_Shop::CageTileOf(int index) const {
    if (!CageZone) return nullptr;
    for (ItemSkin_Cage* t : CageZone->ListItemSkinCages) {
        if (t && t->_Data && t->_Data->Index == index) return t;
    }
    return nullptr;
}
