#pragma once
// A scene that shows what the renderer can draw: pictures, text with and without an
// outline, the three materials side by side, a half-filled bar and a half-filled ring, a
// button and an animated skeleton. Used by `cattery --demo` and the renderer's tests.

#include "platform/Node.h"

namespace engine {

class DemoScene {
public:
    // Builds the scene under `parent`; returns its root ("Demo"). A still scene keeps its
    // skeleton frozen, so consecutive frames draw the same picture.
    static Node* Build(Node& parent, bool animated = true);
    // The SVG of the demo's cat picture, in the given fur and belly colours.
    static std::string CatSvg(const char* fur, const char* belly);
};

}  // namespace engine
