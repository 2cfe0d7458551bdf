#pragma once
// A component for trying things out in a template; its button handler writes "log".

#include "platform/Platform.h"

class Testing : public engine::Component {
public:
    engine::Image* img = nullptr;  // not read

    void Start() override {}
    void onClickBtn();
};
