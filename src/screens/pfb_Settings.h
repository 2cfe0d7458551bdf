#pragma once
// The settings screen, a popup over the board. Each showing pops its panel open; opening
// and closing it both click. Its close control (and Esc) closes it.

#include "screens/UIBehavior.h"

class pfb_Settings : public UIBehavior {
public:
    static constexpr float kOpenTime = 0.5f;

    engine::Node* Container = nullptr;  // the panel
    engine::Button* btnClose = nullptr;

    void Start() override;
    void OnShown() override;
    void ActiveNormalPopup(bool active) override;
};
