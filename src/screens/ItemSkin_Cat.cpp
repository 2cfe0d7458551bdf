/*
 * Draws a cat tile and swaps the two looks of a cat. A choice marks and saves this tile, releases
 * its partner if that was in use, then has the game turn the partner's kind into this one. Tiles
 * with another SkinID are left alone, so several cats can have a skin in use at once.
 */
#include "screens/ItemSkin_Cat.h"

#include "progress/Config.h"
#include "progress/Facade.h"
#include "progress/SkinStateFile.h"
#include "screens/CatZone.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Shop.h"

void ItemSkin_Cat::FillData() {
    if (!_Data) return;
    const int L = CurrentLevel();
    if (Image) Image->sprite = _Data->sprite;
    // Ownership beats the level here, unlike in FillLevelLook: with LevelUnLock 5 at level 5 an
    // owned cat skips this branch, an unowned one is locked.
    if (_Data->LevelUnLock >= L && !_Data->isUnlocked) {
        if (LockedText) LockedText->text = kLockedPrefix + std::to_string(_Data->LevelUnLock);
        SetShown(LockedText, true);
        SetShown(OpaqueImg, true);
        SetAlpha(OpaqueImg, 1);
        SetShown(Lock, true);
        if (Image) Image->material = OpaqueMat;
        SetAlpha(Image, 1);
        SetShown(SelectedImage, false);
        SetInteractable(false);
        SetShown(btnClaim, false);
        return;
    }
    SetShown(Lock, false);
    // A tile can be filled again after its lock opens, so the greyed material set above has to be
    // taken off.
    if (Image) Image->material = nullptr;
    SetShown(LockedText, false);
    SetInteractable(true);
    SetShown(btnClaim, true);
    if (_Data->isUnlocked) {
        SetShown(OpaqueImg, false);
        SetAlpha(Image, 1);
        SetShown(btnClaim, false);
        SetInteractable(true);
        SetShown(SelectedImage, _Data->isUsed);
    } else {
        SetShown(OpaqueImg, true);
        SetAlpha(Image, kDimmedAlpha);
        SetAlpha(OpaqueImg, kDimmedAlpha);
        SetShown(SelectedImage, false);
        SetInteractable(false);
    }
}

void ItemSkin_Cat::ClickEvent() {
    SkinStateFile::Batched([this] {  // the whole choice is one write per changed file
        if (!_Data || !TakeIntoUse(_Data->isUnlocked, _Data->isUsed)) return;
        UpdateData(_Data);
        FillData();
        ItemSkin_Cat* partner = Partner();
        // Without a partner the choice stands and is saved, but the board is not reloaded.
        if (!partner) return;
        if (partner->_Data->isUsed) partner->UnusedSkinCat();
        if (pfb_GamePlay* game = Game()) game->ReloadSkinCat(_Data->TYPE_CAT, partner->_Data->TYPE_CAT);
    });
}

void ItemSkin_Cat::UpdateData(std::shared_ptr<SkinCatConfig::Data> data) {
    if (!data) return;
    _Data = std::move(data);
    SkinStateFile::Update<SkinCat>(Config::key_skin_cat, Facade::Instance()->_DataCats, *_Data);
    if (pfb_Shop* shop = Shop()) shop->RefreshClaimButton();
}

// Picks no replacement; ClickEvent calls it on the partner after the new skin is already marked in
// use.
void ItemSkin_Cat::UnusedSkinCat() {
    if (!_Data) return;
    _Data->isUsed = false;
    UpdateData(_Data);
    FillData();
}

ItemSkin_Cat* ItemSkin_Cat::Partner() const {
    pfb_Shop* shop = Shop();
    if (!shop || !shop->CatZone || !_Data) return nullptr;
    for (ItemSkin_Cat* t : shop->CatZone->ListItemSkinCats) {
        if (t && t->_Data && t->_Data->SkinID == _Data->SkinID && t->_Data->TYPE_CAT != _Data->TYPE_CAT) return t;
    }
    return nullptr;
}
