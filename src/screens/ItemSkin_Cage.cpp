/*
 * Draws a cage tile and, whenever the tile in use is filled, dresses the board with its skin. A
 * choice saves first and then fills, so the board changes as part of FillData.
 */
#include "screens/ItemSkin_Cage.h"

#include "board/CageController.h"
#include "progress/Config.h"
#include "progress/Facade.h"
#include "progress/SkinStateFile.h"
#include "screens/CageZone.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Shop.h"

void ItemSkin_Cage::FillData() {
    if (!_Data) return;
    if (Image) Image->sprite = _Data->sprite;
    if (FillLevelLook(_Data->LevelUnLock, _Data->isUnlocked, _Data->isUsed)) ApplyToBoard();
}

void ItemSkin_Cage::ApplyToBoard() const {
    pfb_GamePlay* game = Game();
    if (!game) return;
    game->LoadDecor();
    game->LoadDecorCages();
    const auto& looks = _Data->SprCages;
    // Without looks the cages keep their platforms, though the decor has been loaded. Otherwise a
    // look is drawn for each cage separately, so cages can differ and a refill can change them.
    if (looks.empty()) return;
    for (CageController* cage : game->CageList) {
        if (cage) cage->SetPlatform(looks[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(looks.size())))]);
    }
}

void ItemSkin_Cage::ClickEvent() {
    SkinStateFile::Batched([this] {  // the whole choice is one write per changed file
        if (!_Data || !TakeIntoUse(_Data->isUnlocked, _Data->isUsed)) return;
        UpdateData(_Data);
        FillData();
    });
}

void ItemSkin_Cage::UpdateData(std::shared_ptr<SkinCageConfig::Data> data) {
    if (!data) return;
    pfb_Shop* shop = Shop();
    if (data->isUsed && shop && shop->CageZone) ReleaseOtherInUse(shop->CageZone->ListItemSkinCages, this, data->Index);
    // UpdateData(_Data) passes a copy of the pointer, so moving it back keeps the record alive.
    _Data = std::move(data);
    SkinStateFile::Update<SkinCage>(Config::key_skin_cage, Facade::Instance()->_DataCages, *_Data);
    if (shop) shop->RefreshClaimButton();
}
