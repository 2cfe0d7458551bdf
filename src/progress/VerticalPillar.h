#pragma once
// The pillar decoration of a cage skin, beside the columns of cages.

#include "platform/Platform.h"

struct VerticalPillar {
    bool isValid = false;     // the skin has pillars at all
    bool isCentered = false;  // placed in the column containers rather than on the first cages
    const engine::Template* PillarPref_Left = nullptr;
    const engine::Template* PillarPref_Right = nullptr;
    engine::Vec2 OffsetByFirstCage{};
};
