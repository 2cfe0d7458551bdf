#pragma once
// The board background: a press that reaches no cage acts as a press on the cage nearest
// to it on screen.

#include "platform/Platform.h"

class BackgroundController : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Vec3 PointerPosition;  // screen position of the last press, depth 0
    engine::Ref<engine::Camera> CamMain;

    void Start() override;
    void OnPointerDown(engine::PointerEvent& e) override;
};
