/*
 * Paints one background tile of the shop from its catalogue record and handles a tap on it.
 * Tapping an owned skin that is not in use marks its record used, sets the game screen's picture,
 * lets UpdateData retire the previous skin and save both, then repaints and passes the tap on to
 * the cage tile with the same Index. The flags live in the shared record, so they are changed
 * there before UpdateData reads them.
 */
#include "progress/ItemSkin_Background.h"

#include "board/pfb_GamePlay.h"
#include "progress/BackgroundZone.h"
#include "progress/CageZone.h"
#include "progress/Config.h"
#include "progress/Facade.h"
#include "progress/ItemSkin_Cage.h"
#include "progress/SkinStateFile.h"
#include "progress/pfb_Shop.h"

void ItemSkin_Background::FillData() {
    if (!_Data) return;
    const int L = CurrentLevel();
    if (Image) Image->sprite = _Data->spritePreview;
    SetShown(SelectedImage, false);
    // The level has to be passed, not just reached: with LevelUnLock 5 the tile is still locked at
    // level 5 and opens at 6.
    if (_Data->LevelUnLock < L) {
        SetShown(Lock, false);
        SetShown(LockedText, false);
        SetInteractable(true);
        SetShown(btnClaim, true);
        if (!_Data->isUnlocked) {
            SetShown(OpaqueImg, true);
            SetAlpha(OpaqueImg, kDimmedAlpha);
            SetInteractable(false);
            return;
        }
        SetShown(OpaqueImg, false);
        SetShown(btnClaim, false);
        SetInteractable(true);
        SetShown(SelectedImage, _Data->isUsed);
        if (_Data->isUsed) {
            if (pfb_GamePlay* game = Game()) game->SetBackground(_Data->spriteMain);
        }
        return;
    }
    if (LockedText) LockedText->text = kLockedPrefix + std::to_string(_Data->LevelUnLock);
    SetShown(LockedText, true);
    SetShown(OpaqueImg, true);
    SetAlpha(OpaqueImg, 1);
    SetShown(Lock, true);
    SetShown(SelectedImage, false);
    SetInteractable(false);
    SetShown(btnClaim, false);
}

void ItemSkin_Background::ClickEvent() {
    if (!_Data) return;
    if (!_Data->isUnlocked) {
        OfferShopClaim();
        return;
    }
    HideShopClaim();
    if (_Data->isUsed) return;
    _Data->isUsed = true;
    // FillData sets the picture only once the level is passed, so an owned skin is applied here
    // whatever the level.
    if (pfb_GamePlay* game = Game()) game->SetBackground(_Data->spriteMain);
    UpdateData(_Data);
    FillData();
    if (ItemSkin_Cage* cage = PairedCage()) cage->ClickEvent();
}

void ItemSkin_Background::UpdateData(std::shared_ptr<SkinBackgroundConfig::Data> data) {
    if (!data) return;
    pfb_Shop* shop = Shop();
    if (data->isUsed && shop && shop->BackgroundZone) {
        for (ItemSkin_Background* other : shop->BackgroundZone->ListItemSkinBackgrounds) {
            if (other == this || !other || !other->_Data) continue;
            if (other->_Data->isUsed && other->_Data->Index != data->Index) {
                // Cleared before the nested call, so that call skips this search and goes on to
                // save; with the flag still set, the two tiles would retire each other.
                other->_Data->isUsed = false;
                other->UpdateData(other->_Data);
                other->FillData();
                break;
            }
        }
    }
    _Data = std::move(data);
    SkinStateFile::Update<SkinBackground>(Config::key_skin_background, Facade::Instance()->_DataBackgrounds, *_Data);
    if (shop && shop->ChosenSkin == this && _Data->isUnlocked) SetShown(shop->btnClaim, false);
}

// Null when the shop, its cage zone or a matching Index is absent; the tap then leaves the cage
// skin as it was.
ItemSkin_Cage* ItemSkin_Background::PairedCage() const {
    pfb_Shop* shop = Shop();
    if (!shop || !shop->CageZone || !_Data) return nullptr;
    for (ItemSkin_Cage* t : shop->CageZone->ListItemSkinCages) {
        if (t && t->_Data && t->_Data->Index == _Data->Index) return t;
    }
    return nullptr;
}
