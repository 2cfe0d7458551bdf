#pragma once
// A button that reports the start and the end of a press separately, so that a cage can
// react when the finger goes down rather than when it lifts.

#include "platform/Platform.h"

class CustomButton : public engine::Button {
public:
    engine::Event<> UpEvents;    // after the normal release behaviour
    engine::Event<> DownEvents;  // after the normal press behaviour

    void OnPointerDown(engine::PointerEvent& e) override;
    void OnPointerUp(engine::PointerEvent& e) override;
};
