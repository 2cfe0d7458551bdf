/*
 * Shows a cat skin just claimed and passes it on to the game screen. UpdateBySkinItem fills the
 * preview and sets the cat's priority, while OnShown starts the timer that closes the popup and
 * OnDisable stops it.
 */
#include "screens/pfb_GetGift.h"

#include "common/Utils.h"
#include "screens/ItemSkin_Cat.h"
#include "screens/ScreenHelpers.h"
#include "screens/SoundManager.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "screens/pfb_Shop.h"

namespace Tweens = engine::Tweens;

void pfb_GetGift::Start() {
    if (!btnClaim) return;
    btnClaim->onClick.AddListener([this] { onClickBtnClaim(); });
    engine::Node* b = btnClaim->node();
    Tweens::Scale(b, 1.f, kPopInTime).From(engine::Vec3{0, 0, 0}).OnComplete([b] {
        Tweens::Scale(b, kPulseScale, kPulseTime).From(engine::Vec3{1, 1, 1}).SetLoops(-1, engine::LoopType::Yoyo);
    });
}

void pfb_GetGift::OnShown() {
    UpdateUI();
    // A timer left from an earlier showing would close this one too soon.
    Tweens::Kill(this);
    Tweens::DelayedCall(kShowSeconds, [this] { ActiveNormalPopup(false); }).SetTarget(this);
}

void pfb_GetGift::OnDisable() { Tweens::Kill(this); }

void pfb_GetGift::onClickBtnClaim() {
    screen::Click();
}

void pfb_GetGift::UpdateBySkinItem(ItemSkin* item) {
    if (ItemPos && ItemPos->ChildCount() > 0) Utils::DestroyChildren(ItemPos);
    if (!item || item->_SkinType != ItemSkin::SKIN_TYPE::CAT) return;
    auto* cat = static_cast<ItemSkin_Cat*>(item);
    if (!cat->_Data) return;
    if (ItemPos && cat->_Data->PreviewCat) engine::Resources::Instantiate(cat->_Data->PreviewCat, ItemPos);
    UIManager* ui = UIManager::Instance();
    pfb_GamePlay* game = ui->pfb_GamePlay;
    if (!game) return;
    // Must be set before SkipLevel, whose CreateMap uses the priority and then clears it. With the
    // shop open it waits for the next board.
    game->PriorityCat = cat->_Data->TYPE_CAT;
    if (!(ui->pfb_Shop && ui->pfb_Shop->IsShown())) game->SkipLevel();
}
