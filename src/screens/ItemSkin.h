#pragma once
// A shop tile: one skin of the catalogue in one of four looks: locked (padlock and
// "UNLOCK AT LEVEL n"), claimable (a pulsing claim button that plays a rewarded ad), owned
// (tap to use) or in use (check mark). The tile's widgets are found by their child names
// when it is set up: "Img", "SelectedImg", "Opaque", "Text", "Lock", "BtnClaim"; the choose
// button sits on the tile itself.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

class pfb_GamePlay;
class pfb_Shop;

class ItemSkin : public engine::Component {
public:
    enum class SKIN_TYPE : std::int32_t { CAGE = 0, CAT = 1, BACKGROUND = 2 };

    static constexpr float kClaimPulseScale = 1.15f;
    static constexpr float kClaimPulseTime = 0.85f;
    static constexpr float kDimmedAlpha = 120.f / 255.f;  // a claimable skin's picture and overlay
    static inline const std::string kLockedPrefix = "UNLOCK AT LEVEL ";
    static inline const std::string kOpaqueMaterial = "LockItemMat";

    engine::Image* Image = nullptr;          // "Img": the skin's picture
    engine::Image* SelectedImage = nullptr;  // "SelectedImg": the mark of the skin in use
    engine::Image* OpaqueImg = nullptr;      // "Opaque": the dimming overlay
    engine::Text* LockedText = nullptr;      // "Text"
    engine::Image* Lock = nullptr;           // "Lock": the padlock
    engine::Button* button = nullptr;        // on the tile: choose the skin
    engine::MaterialRef OpaqueMat;           // the greyed look of a locked cat
    engine::Button* btnClaim = nullptr;      // "BtnClaim": claim through a rewarded ad
    SKIN_TYPE _SkinType = SKIN_TYPE::CAT;

    // The shop it offers claims through and the game screen a chosen skin changes, handed to
    // the tile by the zone that makes it.
    void SetScreens(pfb_Shop* shop, pfb_GamePlay* game);
    // Wires the two buttons, fills the look and starts the claim button's pulse.
    void Start() override;
    virtual void onClickClaim();
    virtual void Init(SKIN_TYPE kind);
    // Sets the look from the entry and the current level.
    virtual void FillData() = 0;
    // Chooses the skin, or offers the shop's claim button when it is not owned.
    virtual void ClickEvent() = 0;
    // The player owns the skin the tile shows.
    virtual bool IsOwned() const { return false; }

protected:
    pfb_Shop* Shop() const;
    pfb_GamePlay* Game() const;
    static int CurrentLevel();
    static void SetShown(engine::Component* widget, bool shown);
    static void SetAlpha(engine::Graphic* g, float alpha);
    void SetInteractable(bool on);
    // The shop's own claim button, offering this tile (then also the pending claim), or
    // offering nothing and hidden.
    void OfferShopClaim();
    void HideShopClaim();
    // The look of a tile that opens with the level (cages and backgrounds): locked up to its
    // level, then claimable until owned. True when it shows as the skin in use.
    bool FillLevelLook(int levelUnlock, bool unlocked, bool used);
    // The common start of a choice: a skin not owned offers its claim; true only when an owned
    // skin not yet in use is taken into use now (`used` is then set).
    bool TakeIntoUse(bool unlocked, bool& used);
    // Of one kind's tiles, the one in use other than `self` (at another index) stops being used.
    template <class Tile>
    static void ReleaseOtherInUse(const std::vector<Tile*>& tiles, const Tile* self, int index) {
        for (Tile* other : tiles) {
            if (other == self || !other || !other->_Data) continue;
            if (other->_Data->isUsed && other->_Data->Index != index) {
                other->_Data->isUsed = false;
                other->UpdateData(other->_Data);
                other->FillData();
                return;
            }
        }
    }

private:
    engine::Ref<pfb_Shop> shop_;
    engine::Ref<pfb_GamePlay> game_;
};
