#pragma once
// The game's screens as the start-up sees them: the screen manager makes them, the game
// screen shows the background in use.

#include "progress/ScreenStart.h"

class GameScreenStart : public ScreenStart {
public:
    void MakeScreens() const override;
    void ShowBackground(engine::Sprite sprite) const override;
};
