/*
 * Paints one cage tile of the shop and, when its skin is in use and its level passed, dresses the
 * board with it. A tap on an owned skin sets isUsed, UpdateData retires the previous skin and
 * saves, and FillData then carries the new look to the board through ApplyToBoard. The tap comes
 * from the player or from the background tile with the same Index.
 */
#include "progress/ItemSkin_Cage.h"

#include "board/CageController.h"
#include "board/pfb_GamePlay.h"
#include "progress/CageZone.h"
#include "progress/Config.h"
#include "progress/Facade.h"
#include "progress/SkinStateFile.h"
#include "progress/pfb_Shop.h"

void ItemSkin_Cage::FillData() {
    if (!_Data) return;
    const int L = CurrentLevel();
    if (Image) Image->sprite = _Data->sprite;
    SetShown(SelectedImage, false);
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
        // Every repaint of the used tile ends up here, so the platforms draw their random looks
        // anew each time.
        if (_Data->isUsed) ApplyToBoard();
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

void ItemSkin_Cage::ApplyToBoard() const {
    pfb_GamePlay* game = Game();
    if (!game) return;
    // Decoration is loaded ahead of the check for looks, so a skin with an empty SprCages still
    // gets it.
    game->LoadDecor();
    game->LoadDecorCages();
    const auto& looks = _Data->SprCages;
    if (looks.empty()) return;
    for (CageController* cage : game->CageList) {
        // Relies on Range leaving out its upper bound: three looks must give 0, 1 or 2.
        if (cage) cage->SetPlatform(looks[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(looks.size())))]);
    }
}

void ItemSkin_Cage::ClickEvent() {
    if (!_Data) return;
    if (!_Data->isUnlocked) {
        OfferShopClaim();
        return;
    }
    HideShopClaim();
    if (_Data->isUsed) return;
    // Set ahead of UpdateData, which searches for the previous skin only when the new one is
    // marked used.
    _Data->isUsed = true;
    UpdateData(_Data);
    FillData();
}

void ItemSkin_Cage::UpdateData(std::shared_ptr<SkinCageConfig::Data> data) {
    if (!data) return;
    pfb_Shop* shop = Shop();
    if (data->isUsed && shop && shop->CageZone) {
        for (ItemSkin_Cage* other : shop->CageZone->ListItemSkinCages) {
            if (other == this || !other || !other->_Data) continue;
            if (other->_Data->isUsed && other->_Data->Index != data->Index) {
                // Going from Index 1 to 2 takes two updates of the state file: the first clears 1
                // and leaves no skin used, the second marks 2.
                other->_Data->isUsed = false;
                other->UpdateData(other->_Data);
                other->FillData();
                break;
            }
        }
    }
    _Data = std::move(data);
    SkinStateFile::Update<SkinCage>(Config::key_skin_cage, Facade::Instance()->_DataCages, *_Data);
    if (shop && shop->ChosenSkin == this && _Data->isUnlocked) SetShown(shop->btnClaim, false);
}
