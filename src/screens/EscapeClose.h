#pragma once
// Closes its screen when Esc is pressed while the screen is shown and on top (nothing over
// it, an advertisement or another popup), exactly as the screen's close control does
// (ActiveNormalPopup(false)).

#include "platform/Platform.h"

class UIBehavior;

class EscapeClose : public engine::Component {
public:
    UIBehavior* screen = nullptr;  // null: the screen on this node

    void Update() override;
};
