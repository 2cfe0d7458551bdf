#pragma once
// The skin shop, a popup over the board with three tabs (cats, cages, backgrounds), each a
// zone of tile pages. Tiles claim skins through rewarded ads and choose owned ones; a choice
// shows on the board at once and is saved in the kind's skin file. Each showing refreshes
// every tile and pops the panel open; opening and closing both click. Its close control
// (and Esc) closes it.

#include <string>
#include <vector>

#include "board/TYPE_CAT.h"
#include "screens/UIBehavior.h"

class BackgroundZone;
class CageZone;
class CatZone;
class ItemSkin;
class ItemSkin_Cage;
class ItemSkin_Cat;

class pfb_Shop : public UIBehavior {
public:
    static constexpr float kOpenTime = 0.5f;

    engine::Button* btnClaim = nullptr;  // claims OfferedSkin
    ItemSkin* ChosenSkin = nullptr;      // the tile whose claim is pending; kept between claims
    // The tile the shop's own claim button offers; the button shows only while that tile is
    // the chosen one and not owned.
    ItemSkin* OfferedSkin = nullptr;
    engine::Toggle* tgToCat = nullptr;
    engine::Toggle* tgToCage = nullptr;
    engine::Toggle* tgToBG = nullptr;
    std::vector<engine::Node*> ListActiveObj;  // the tab highlights: cats, cages, backgrounds
    ::CatZone* CatZone = nullptr;
    ::CageZone* CageZone = nullptr;
    ::BackgroundZone* BackgroundZone = nullptr;
    engine::Node* Container = nullptr;  // the panel
    engine::Button* btnClose = nullptr;

    void Start() override;
    void OnShown() override;
    void ActiveNormalPopup(bool active) override;
    void UpdateUI() override;

    // "Cat", "Cage" or "BG": shows that tab's highlight and zone; always clicks.
    void ActiveObj(const std::string& type);
    void onClickBtnClaim();
    // A press on the shop's own claim button: claims the tile it offers (never another one).
    void onClickShopClaim();
    // Grants ChosenSkin: owned and in use (a cat also shows the gift popup), then logged. A
    // skin already owned is not granted again: nothing happens.
    void ClaimSkin();
    // The tile whose claim is pending (the result screen's offer, a tile's own claim button).
    void Choose(ItemSkin* tile);
    // The shop's claim button offers `tile` (null: nothing, hidden).
    void OfferClaim(ItemSkin* tile);
    void RefreshClaimButton();

    // The cat tile of a kind, or null.
    ItemSkin_Cat* CatTileOf(TYPE_CAT kind) const;
    // The cage tile of an Index, or null.
    ItemSkin_Cage* CageTileOf(int index) const;

private:
    // Makes ChosenSkin owned and used, its files written once; the analytics event's name,
    // and the cat tile whose gift popup is due.
    std::string Grant(ItemSkin_Cat*& giftCat);
};
