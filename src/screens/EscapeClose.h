#pragma once
// Closes its screen when Esc is pressed while the screen is shown and on top (nothing over
// it, an advertisement or another popup), exactly as the screen's close control does
// (ActiveNormalPopup(false)); a card of the screen's own shown over it (`over`, inside the
// screen's tree) is closed first, alone.

#include "platform/Platform.h"

class UIBehavior;

class EscapeClose : public engine::Component {
public:
    UIBehavior* screen = nullptr;  // null: the screen on this node
    UIBehavior* over = nullptr;    // a card of the screen's own, opened over it

    void Update() override;
};
