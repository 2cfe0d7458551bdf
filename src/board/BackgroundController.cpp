/*
 * Sends a background press to the cage closest in screen units, comparing the pointer with the
 * projected positions of the cages; without a host, on a won board or with no cages it does
 * nothing.
 */
#include "board/BackgroundController.h"

#include <algorithm>

#include "board/BoardHost.h"
#include "board/CageController.h"

void BackgroundController::Start() { CamMain = engine::Camera::main(); }

void BackgroundController::OnPointerDown(engine::PointerEvent& e) {
    BoardHost* host = host_.Get();
    if (!host || host->IsWin()) return;
    PointerPosition = {e.position.x, e.position.y, 0};

    engine::Camera* cam = CamMain.Get();
    auto project = [cam](engine::Vec3 world) {
        if (cam) return cam->WorldToScreenPoint(world);
        // Without a camera, world (0, 0) lands on the canvas centre.
        return engine::Vec3{world.x + engine::kCanvasWidth / 2, world.y + engine::kCanvasHeight / 2, world.z};
    };
    std::vector<std::pair<float, CageController*>> order;
    for (CageController* c : host->GetCageList()) {
        if (c) order.emplace_back(engine::Vec3::Distance(PointerPosition, project(c->node()->position())), c);
    }
    if (order.empty()) return;
    // Stable, so equal distances keep board order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    order.front().second->onClickCage();
}
