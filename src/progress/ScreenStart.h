#pragma once
// What the start-up needs of the screens on its first frame. The screens sit above saved
// state, so `Facade` reaches them through this interface; the screens' content registers
// the implementation in the resource registry under "ScreenStart". Without one (a run with
// no screens, as in the saved-state tests) the start-up makes no screens.

#include "platform/Platform.h"

class ScreenStart {
public:
    virtual ~ScreenStart() = default;
    virtual void MakeScreens() const = 0;                        // the screen manager's six screens
    virtual void ShowBackground(engine::Sprite sprite) const = 0;  // on the game screen, if made
};
