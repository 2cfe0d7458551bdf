/*
 * Turns presses on the switches into stored player state and keeps the sound manager and the
 * pictures matched to it. UpdateUI starts from the stored state and paints at once; a press
 * handler works out the opposite state, stores it, applies it and fades. Both end in ShowSwitch,
 * which writes the pictures' alpha. Without player data, both leave everything as it is.
 */
#include "screens/pfb_Settings.h"

#include "progress/Facade.h"
#include "screens/ScreenHelpers.h"
#include "screens/SoundManager.h"

namespace Tweens = engine::Tweens;

namespace {

using screen::Click;
using screen::Player;

engine::Image* OnPicture(engine::Button* b) { return b ? b->GetComponent<engine::Image>() : nullptr; }

}  // namespace

void pfb_Settings::Start() {
    auto wire = [this](engine::Button* b, void (pfb_Settings::*handler)()) {
        if (!b) return;
        // The click is a listener of its own, so a press sounds even when the handler returns
        // early for want of player data.
        b->onClick.AddListener([this, handler] { (this->*handler)(); });
        b->onClick.AddListener([] { Click(); });
    };
    wire(btnMusic, &pfb_Settings::OnClickBtnMusic);
    wire(btnSound, &pfb_Settings::OnClickBtnSound);
    wire(btnVibrate, &pfb_Settings::OnClickBtnVibrate);
    wire(btnBanAds, &pfb_Settings::OnClickBtnBanAds);
    // Not wired through the helper: ActiveNormalPopup clicks by itself, so the helper's listener
    // would click a second time.
    if (btnClose) btnClose->onClick.AddListener([this] { ActiveNormalPopup(false); });
}

void pfb_Settings::OnShown() {
    UIBehavior::OnShown();
    if (!Container) return;
    // A scale tween left from an earlier showing would fight the new one over the same node.
    Tweens::Kill(Container);
    Container->SetLocalScale({0, 0, 0});
    Tweens::Scale(Container, 1.f, kOpenTime);
}

void pfb_Settings::ActiveNormalPopup(bool active) {
    UIBehavior::ActiveNormalPopup(active);
    Click();
}

void pfb_Settings::UpdateUI() {
    ::PlayerData* p = Player();
    if (!p) return;
    SoundManager* sound = SoundManager::Instance();
    const bool music = p->MusicState() == 1;
    sound->SwitchMusic(music);
    ShowSwitch(btnMusic, MusicOff, music, false);
    const bool effects = p->SoundState() == 1;
    sound->SwitchSound(effects);
    ShowSwitch(btnSound, SoundOff, effects, false);
    ShowSwitch(btnVibrate, VibrateOff, p->VibrateState() == 1, false);
}

void pfb_Settings::OnClickBtnMusic() {
    ::PlayerData* p = Player();
    if (!p) return;
    // Only 1 counts as on, so a stored 0 or -1 turns to 1 here, and 1 turns to -1.
    const bool on = p->MusicState() != 1;
    p->MusicState(on ? 1 : -1);
    SoundManager::Instance()->SwitchMusic(on);
    ShowSwitch(btnMusic, MusicOff, on, true);
}

void pfb_Settings::OnClickBtnSound() {
    ::PlayerData* p = Player();
    if (!p) return;
    const bool on = p->SoundState() != 1;
    p->SoundState(on ? 1 : -1);
    SoundManager::Instance()->SwitchSound(on);
    ShowSwitch(btnSound, SoundOff, on, true);
}

void pfb_Settings::OnClickBtnVibrate() {
    ::PlayerData* p = Player();
    if (!p) return;
    const bool on = p->VibrateState() != 1;
    p->VibrateState(on ? 1 : -1);
    if (on) Facade::Instance()->Vibrate();
    ShowSwitch(btnVibrate, VibrateOff, on, true);
}

void pfb_Settings::ShowSwitch(engine::Button* on, engine::Image* off, bool isOn, bool fade) {
    engine::Image* onPicture = OnPicture(on);
    // Stopped for the instant case too, or an older fade would go on changing the alpha set below.
    for (engine::Image* img : {onPicture, off}) {
        if (img) Tweens::Kill(img);
    }
    const float onAlpha = isOn ? 1.f : 0.f;
    if (!fade) {
        if (onPicture) onPicture->color.a = onAlpha;
        if (off) off->color.a = 1 - onAlpha;
        return;
    }
    if (onPicture) Tweens::Fade(onPicture, onAlpha, kFadeTime);
    if (off) Tweens::Fade(off, 1 - onAlpha, kFadeTime);
}
