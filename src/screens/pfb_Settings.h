#pragma once
// The settings screen, a popup over the board with three switches (music, sound effects,
// vibration) and the ban-ads button. A switch's own picture is its on look and an overlay
// its off look; flipping stores 1 or -1 at once, applies it and cross-fades the two. Each
// showing re-reads the stored switches and pops the panel open; opening and closing both
// click. Its close control (and Esc) closes it.

#include "screens/UIBehavior.h"

class pfb_Settings : public UIBehavior {
public:
    static constexpr float kOpenTime = 0.5f;
    static constexpr float kFadeTime = 1.f;

    engine::Button* btnMusic = nullptr;
    engine::Button* btnSound = nullptr;
    engine::Button* btnVibrate = nullptr;
    engine::Button* btnBanAds = nullptr;
    engine::Image* MusicOff = nullptr;
    engine::Image* SoundOff = nullptr;
    engine::Image* VibrateOff = nullptr;
    engine::Node* Container = nullptr;  // the panel
    engine::Button* btnClose = nullptr;

    void Start() override;
    void OnShown() override;
    void ActiveNormalPopup(bool active) override;
    void UpdateUI() override;

    void OnClickBtnMusic();
    void OnClickBtnSound();
    void OnClickBtnVibrate();
    void OnClickBtnBanAds() {}

private:
    // Shows a switch on or off: at once, or as a cross-fade that first stops any fade
    // still running on its two pictures.
    static void ShowSwitch(engine::Button* on, engine::Image* off, bool isOn, bool fade);
};
