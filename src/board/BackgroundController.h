#pragma once
// The board background: a press that reaches no cage acts as a press on the cage nearest
// to it on screen.

#include "board/Handed.h"
#include "platform/Platform.h"

class BoardHost;

class BackgroundController : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Vec3 PointerPosition;  // screen position of the last press, depth 0
    engine::Ref<engine::Camera> CamMain;

    // The screen whose cages a press goes to, handed by whoever builds the board.
    void SetHost(BoardHost* host) { host_.Set(host); }

    void Start() override;
    void OnPointerDown(engine::PointerEvent& e) override;

private:
    Handed<BoardHost> host_;
};
