#pragma once
// The small line that tells the player their progress cannot be saved ("Your progress cannot
// be saved: the disk is full"), over every screen at the bottom edge, while the engine's
// SaveStatus has a failing save, and gone as soon as saves work again. It is only a notice:
// it takes no presses and the game plays on.

#include <cstdint>

#include "platform/Platform.h"

class SaveNotice : public engine::Component {
public:
    static constexpr float kFadeTime = 0.3f;

    engine::Node* Panel = nullptr;  // the pill, shown while saves fail
    engine::Text* Label = nullptr;

    void Start() override;
    void Update() override;

private:
    void Show();
    std::uint64_t seen_ = 0;
};
