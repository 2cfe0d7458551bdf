/*
 * Holds what the shop tiles share: finding the child widgets, wiring the buttons, drawing the
 * level look and deciding whether a tap takes a skin into use. Init has to run before Start, which
 * wires and fills through the pointers Init found. A subclass supplies FillData and ClickEvent and
 * can build them on FillLevelLook and TakeIntoUse, passing the flags of its own record.
 */
#include "screens/ItemSkin.h"

#include "progress/Facade.h"
#include "screens/ScreenHelpers.h"
#include "screens/SoundManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Shop.h"

namespace Tweens = engine::Tweens;

namespace {

// Null when the child or its component is missing; the setters below skip null widgets, so a tile
// may lack some.
template <class W>
W* Child(engine::Node* tile, const char* name) {
    engine::Node* n = tile->Find(name);
    return n ? n->GetComponent<W>() : nullptr;
}

}  // namespace

void ItemSkin::Init(SKIN_TYPE kind) {
    engine::Node* n = node();
    Image = Child<engine::Image>(n, "Img");
    SelectedImage = Child<engine::Image>(n, "SelectedImg");
    OpaqueImg = Child<engine::Image>(n, "Opaque");
    LockedText = Child<engine::Text>(n, "Text");
    Lock = Child<engine::Image>(n, "Lock");
    button = GetComponent<engine::Button>();
    OpaqueMat = engine::Resources::LoadMaterial(kOpaqueMaterial);
    btnClaim = Child<engine::Button>(n, "BtnClaim");
    _SkinType = kind;
}

void ItemSkin::Start() {
    if (button) button->onClick.AddListener([this] { ClickEvent(); });
    if (btnClaim) btnClaim->onClick.AddListener([this] { onClickClaim(); });
    FillData();
    if (btnClaim) {
        engine::Node* b = btnClaim->node();
        // Grows from the current scale and back without end: a button at 1 swings between 1 and
        // 1.15, 0.85 s each way.
        Tweens::Scale(b, b->localScale() * kClaimPulseScale, kClaimPulseTime).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void ItemSkin::onClickClaim() {
    screen::Click();
    if (!screen::RewardAvailable()) screen::ShowNoVideoNotice(btnClaim);
    // The shop is told first which tile is meant, because the request names just the kind of
    // reward.
    if (pfb_Shop* shop = Shop()) shop->Choose(this);
    // Asked even when no ad is ready: the ad manager then logs the attempt and loads one.
    screen::RequestRewarded(ADRewardConfig::R_SKIN);
}

void ItemSkin::SetScreens(pfb_Shop* shop, pfb_GamePlay* game) {
    shop_ = shop;
    game_ = game;
}

pfb_Shop* ItemSkin::Shop() const { return shop_.Get(); }

pfb_GamePlay* ItemSkin::Game() const { return game_.Get(); }

int ItemSkin::CurrentLevel() { return screen::Level(); }

void ItemSkin::SetShown(engine::Component* widget, bool shown) {
    if (widget) widget->node()->SetActive(shown);
}

void ItemSkin::SetAlpha(engine::Graphic* g, float alpha) {
    if (g) g->color.a = alpha;
}

void ItemSkin::SetInteractable(bool on) {
    if (button) button->interactable = on;
}

void ItemSkin::OfferShopClaim() {
    if (pfb_Shop* shop = Shop()) shop->OfferClaim(this);
}

void ItemSkin::HideShopClaim() {
    if (pfb_Shop* shop = Shop()) shop->OfferClaim(nullptr);
}

bool ItemSkin::FillLevelLook(int levelUnlock, bool unlocked, bool used) {
    SetShown(SelectedImage, false);
    // The level must be past the unlock level: a skin of level 5 is locked at 5 and claimable at
    // 6. Ownership is looked at only after this test.
    if (levelUnlock < CurrentLevel()) {
        SetShown(Lock, false);
        SetShown(LockedText, false);
        SetInteractable(true);
        SetShown(btnClaim, true);
        if (!unlocked) {
            SetShown(OpaqueImg, true);
            SetAlpha(OpaqueImg, kDimmedAlpha);
            SetInteractable(false);
            return false;
        }
        SetShown(OpaqueImg, false);
        SetShown(btnClaim, false);
        SetInteractable(true);
        SetShown(SelectedImage, used);
        return used;
    }
    if (LockedText) LockedText->text = kLockedPrefix + std::to_string(levelUnlock);
    SetShown(LockedText, true);
    SetShown(OpaqueImg, true);
    SetAlpha(OpaqueImg, 1);
    SetShown(Lock, true);
    SetShown(SelectedImage, false);
    SetInteractable(false);
    SetShown(btnClaim, false);
    return false;
}

// `used` refers to the caller's own flag, so it is already set when the caller saves. A tap on the
// skin in use also returns false, which spares the caller a second save.
bool ItemSkin::TakeIntoUse(bool unlocked, bool& used) {
    if (!unlocked) {
        OfferShopClaim();
        return false;
    }
    HideShopClaim();
    if (used) return false;
    used = true;
    return true;
}
