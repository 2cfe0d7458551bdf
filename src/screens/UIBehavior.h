#pragma once
// The base of every screen. A screen is created once by the UIManager and then only shown
// and hidden. Its hooks:
//   OnCreated   once, before its first showing (at creation when created visible);
//               the base binds the screen to the main camera
//   OnShown     each time it becomes visible; the base refreshes it (UpdateUI)
// Screens are opened and closed with ActiveNormalPopup, which leaves the others alone;
// ActivePopup shows a screen alone.

#include "platform/Platform.h"

class UIBehavior : public engine::Component {
public:
    virtual void OnCreated();
    virtual void OnShown();
    virtual void SetUpCamera();
    virtual void ActivePopup(bool active);
    virtual void ActiveNormalPopup(bool active);
    virtual void UpdateUI() {}

    // Shown (the screen's own flag; the screens live under the scene root).
    bool IsShown() const;

    void Awake() override { OnCreated(); }
    void OnEnable() override { OnShown(); }
};
