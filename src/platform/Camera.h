#pragma once
// The main camera projects world positions (canvas units, origin at the centre, y up) to
// screen positions (canvas units, origin at the bottom-left corner) and back. The third
// component of a screen position is the depth in front of the camera.

#include "platform/Assets.h"
#include "platform/Node.h"

namespace engine {

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

class Camera : public Component {
public:
    static Camera* main();  // the first camera marked main, or null

    bool isMain = true;
    // What a window taller than the canvas shows in the band above it: this picture, at the
    // canvas' scale and width, its bottom edge on the canvas' top edge (none: the canvas'
    // top row carried on). A band taller than the picture carries the picture's top row on.
    Sprite aboveCanvas;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;  // screen.z is the depth
    Vec3 WorldToViewportPoint(Vec3 world) const;  // 0..1 across the canvas
};

}  // namespace engine
