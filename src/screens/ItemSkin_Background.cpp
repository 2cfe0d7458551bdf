/*
 * Shows a background tile and carries a choice through: the record is marked in use, the game's
 * background changes, the other tile is released, the state is saved, and the cage of the same
 * Index is chosen last.
 */
#include "screens/ItemSkin_Background.h"

#include "progress/Config.h"
#include "progress/Facade.h"
#include "progress/SkinStateFile.h"
#include "screens/BackgroundZone.h"
#include "screens/CageZone.h"
#include "screens/ItemSkin_Cage.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Shop.h"

void ItemSkin_Background::FillData() {
    if (!_Data) return;
    if (Image) Image->sprite = _Data->spritePreview;
    if (!FillLevelLook(_Data->LevelUnLock, _Data->isUnlocked, _Data->isUsed)) return;
    if (pfb_GamePlay* game = Game()) game->SetBackground(_Data->spriteMain);
}

void ItemSkin_Background::ClickEvent() {
    SkinStateFile::Batched([this] {  // the whole choice is one write per changed file
        if (!_Data || !TakeIntoUse(_Data->isUnlocked, _Data->isUsed)) return;
        if (pfb_GamePlay* game = Game()) game->SetBackground(_Data->spriteMain);
        UpdateData(_Data);
        FillData();
        // Goes through the cage's own ClickEvent, so an unowned cage offers its claim after this
        // tile has withdrawn the shop's. Batched is entered a second time here, inside the first.
        if (ItemSkin_Cage* cage = PairedCage()) cage->ClickEvent();
    });
}

void ItemSkin_Background::UpdateData(std::shared_ptr<SkinBackgroundConfig::Data> data) {
    if (!data) return;
    pfb_Shop* shop = Shop();
    if (data->isUsed && shop && shop->BackgroundZone) {
        // The released tile comes back into UpdateData with isUsed false, so the recursion ends
        // there.
        ReleaseOtherInUse(shop->BackgroundZone->ListItemSkinBackgrounds, this, data->Index);
    }
    _Data = std::move(data);
    SkinStateFile::Update<SkinBackground>(Config::key_skin_background, Facade::Instance()->_DataBackgrounds, *_Data);
    if (shop) shop->RefreshClaimButton();
}

ItemSkin_Cage* ItemSkin_Background::PairedCage() const {
    pfb_Shop* shop = Shop();
    if (!shop || !shop->CageZone || !_Data) return nullptr;
    for (ItemSkin_Cage* t : shop->CageZone->ListItemSkinCages) {
        if (t && t->_Data && t->_Data->Index == _Data->Index) return t;
    }
    return nullptr;
}
