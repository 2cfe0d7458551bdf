#pragma once
// Closes its screen when Esc is pressed while the screen is shown, exactly as the screen's
// close control does (ActiveNormalPopup(false)); a card shown over the screen (`over`) is
// closed first, alone.

#include "platform/Platform.h"

class UIBehavior;

class EscapeClose : public engine::Component {
public:
    UIBehavior* screen = nullptr;  // null: the screen on this node
    UIBehavior* over = nullptr;    // a card of the screen's own, opened over it

    void Update() override;
};
