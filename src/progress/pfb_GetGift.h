#pragma once
// The gift popup that presents a newly claimed cat skin: each showing lasts 2 s of real
// time, then the popup closes itself. Its button only clicks.

#include "screens/UIBehavior.h"

class pfb_GetGift : public UIBehavior {
public:
    static constexpr float kShowSeconds = 2.f;
    static constexpr float kPopInTime = 0.3f;
    static constexpr float kPulseScale = 1.15f;
    static constexpr float kPulseTime = 0.55f;

    engine::Button* btnClaim = nullptr;
    engine::Node* ItemPos = nullptr;  // where the preview is shown

    void Start() override;
    void OnShown() override;
    void OnDisable() override;
    void onClickBtnClaim();
};
