#include "board/CustomButton.h"

void CustomButton::OnPointerDown(engine::PointerEvent& e) {
    engine::Button::OnPointerDown(e);
    // A disabled button stays silent, as its normal behaviour does.
    if (interactable) DownEvents.Invoke();
}

void CustomButton::OnPointerUp(engine::PointerEvent& e) {
    bool wasPressed = IsPressed();
    engine::Button::OnPointerUp(e);
    if (wasPressed) UpEvents.Invoke();
}
