#pragma once
// The floating text itself, a pooled object: each time it is shown it starts opaque, rises
// half a world unit over 0.7 s, fades out over 1 s and hides, which frees it in the pool.
// A text shown at a button near the edge is moved in just far enough to be read whole.

#include "platform/Platform.h"

class PopupText : public engine::Component {
public:
    // The world unit of the rise: a tenth of the screen's height, as a camera ten units tall
    // sees it.
    static constexpr float kWorldUnit = engine::kCanvasHeight / 10;
    static constexpr float kRise = 0.5f * kWorldUnit;
    static constexpr float kRiseTime = 0.7f;
    static constexpr float kFadeTime = 1.0f;

    engine::Text* txt = nullptr;

    void OnEnable() override;
    void OnDisable() override;
};
