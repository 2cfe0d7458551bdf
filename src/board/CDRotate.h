#pragma once
// Spins a decoration about the depth axis.

#include "platform/Platform.h"

class CDRotate : public engine::Component {
public:
    float R = 20;  // degrees per second

    void Update() override;
};
