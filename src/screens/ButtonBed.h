#pragma once
// A greyed copy of a button's picture, opaque, laid beneath the button and shown only while
// the button is greyed (not pressable, or dimmed by its alpha): a greyed button then reads
// as greyed on every background instead of letting the background show through it.

#include "platform/Platform.h"

class ButtonBed : public engine::Component {
public:
    engine::Button* button = nullptr;  // the button it lies under
    engine::Image* face = nullptr;     // the button's picture (its alpha dims it)
    engine::Image* bed = nullptr;      // the copy on this node

    void LateUpdate() override;
    bool Shown() const { return bed && bed->color.a > 0; }
};
