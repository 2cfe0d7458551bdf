/*
 * Drives two things apart from each other: the claim button's scale animation, set up once in
 * Start, and the closing timer, which OnShown restarts and OnDisable cancels.
 */
#include "progress/pfb_GetGift.h"

#include "screens/SoundManager.h"

namespace Tweens = engine::Tweens;

void pfb_GetGift::Start() {
    if (!btnClaim) return;
    btnClaim->onClick.AddListener([this] { onClickBtnClaim(); });
    engine::Node* b = btnClaim->node();
    // The pulse waits for the pop-in to end because both drive the same scale.
    Tweens::Scale(b, 1.f, kPopInTime).From(engine::Vec3{0, 0, 0}).OnComplete([b] {
        Tweens::Scale(b, kPulseScale, kPulseTime).From(engine::Vec3{1, 1, 1}).SetLoops(-1, engine::LoopType::Yoyo);
    });
}

void pfb_GetGift::OnShown() {
    UpdateUI();
    // Without this, a timer left from an earlier showing could close the new one early.
    Tweens::Kill(this);
    Tweens::DelayedCall(kShowSeconds, [this] { ActiveNormalPopup(false); }).SetTarget(this);
}

void pfb_GetGift::OnDisable() { Tweens::Kill(this); }

void pfb_GetGift::onClickBtnClaim() {
    SoundManager::Instance()->PlayAudioClip(SoundManager::SoundType::CLICK, true);
}
