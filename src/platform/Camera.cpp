/*
 * Converts points by plain offset from the camera node's position, with no scaling or rotation, so
 * world and screen share one unit.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"

namespace engine {

Camera* Camera::main() { return Engine::Current().mainCamera(); }

// With the camera at the origin, world (0, 0) lands on (540, 960), the canvas centre.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 c = node()->position();
    return {world.x - c.x + kCanvasWidth / 2, world.y - c.y + kCanvasHeight / 2, world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 c = node()->position();
    return {screen.x - kCanvasWidth / 2 + c.x, screen.y - kCanvasHeight / 2 + c.y, screen.z + c.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 s = WorldToScreenPoint(world);
    return {s.x / kCanvasWidth, s.y / kCanvasHeight, s.z};
}

}  // namespace engine
