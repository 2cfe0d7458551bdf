#include "screens/pfb_Settings.h"

#include "screens/SoundManager.h"

void pfb_Settings::Start() {
    if (btnClose) btnClose->onClick.AddListener([this] { ActiveNormalPopup(false); });
}

void pfb_Settings::OnShown() {
    UIBehavior::OnShown();
    if (!Container) return;
    engine::Tweens::Kill(Container);
    Container->SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(Container, 1.f, kOpenTime);
}

void pfb_Settings::ActiveNormalPopup(bool active) {
    UIBehavior::ActiveNormalPopup(active);
    SoundManager::Instance()->PlayAudioClip(SoundManager::SoundType::CLICK, true);
}
