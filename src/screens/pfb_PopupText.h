#pragma once
// The floating-text layer: a screen that stays visible and hosts the floating texts that
// rise at a tapped button when no rewarded advertisement is ready.

#include "screens/UIBehavior.h"

class pfb_PopupText : public UIBehavior {
public:
    static inline const std::string kPoolName = "PopupText";

    // One floating text at the node's place; several may be under way at once.
    void ShowText(engine::Node* _trans);
};
