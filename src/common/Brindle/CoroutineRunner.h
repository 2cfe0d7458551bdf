#pragma once
// A scene object that hosts routines for code that has no component of its own (static
// helpers). Made on first use and kept across scene changes.

#include "platform/Platform.h"

namespace Brindle {

class CoroutineRunner : public engine::Component {
public:
    static constexpr const char* kNodeName = "===COROUTINE RUNNER===";

    // The active runner in the scene, or a new one on its own node.
    static CoroutineRunner* Instance();
    // Starts `routine` on the runner; it ends with the routine or with the runner.
    static engine::RoutineHandle Run(engine::Routine routine);

    void Awake() override;

    static engine::Ref<CoroutineRunner> instance;
};

}  // namespace Brindle
