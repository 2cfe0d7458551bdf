#pragma once
// The pulse of the tutorial hand: from its first frame the hand grows to 1.1 times its
// scale and back, every 0.3 s, for as long as it lives.

#include "platform/Platform.h"

class HandTut : public engine::Component {
public:
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseTime = 0.3f;

    void Start() override;
};
