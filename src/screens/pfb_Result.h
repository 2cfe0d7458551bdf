#pragma once
// The result screen, over the board when a level is won. Each showing refreshes it, then
// vibrates and logs the win of the level just played. Its next-level button goes on to the
// next board and, from level 4 on, asks for an interstitial.

#include "screens/UIBehavior.h"

class pfb_Result : public UIBehavior {
public:
    static constexpr float kPopInTime = 0.3f;
    static constexpr float kPulseScale = 1.15f;
    static constexpr float kPulseTime = 0.55f;

    engine::Button* btnNextLevel = nullptr;

    void Start() override;
    void OnShown() override;
    void UpdateUI() override;

    void onClickBtnNextLevel();

private:
    void PopIn(engine::Button* b);
};
