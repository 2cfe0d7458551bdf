#pragma once
// Shows a subtree only over the filled part of an image: a masked child follows the image's
// vertical fill (from the top when it fills from the end, else from the bottom) while the
// content under it stays in place. The result screen veils the part of its preview still to
// go with it.

#include "platform/Platform.h"

class FillClip : public engine::Component {
public:
    engine::Image* source = nullptr;  // the image whose fill is followed
    engine::Node* mask = nullptr;     // a child of the image's node, with a RectMask
    engine::Node* content = nullptr;  // a child of the mask, kept where the image is

    void LateUpdate() override;
};
