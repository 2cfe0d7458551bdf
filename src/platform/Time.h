#pragma once
// The engine clock. Game time and real time advance together each frame; game time is
// scaled by the time scale (which the game never changes) and real time is not. Nothing in
// the game reads the wall clock: the backend (or a test) hands each frame its duration.

#include <cstdint>

namespace engine {

struct Clock {
    double time = 0;          // game time since start
    double realtime = 0;      // real time since start
    double fixedTime = 0;
    float deltaTime = 0;      // game time of the current frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.25f;  // a stalled frame never jumps the game further than this
    double fixedAccumulator = 0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

// How endless loops (a skeleton's idle life, a tween looping without end) advance while
// nobody touches the game (see RestPhase in Engine.h). Calm: they move on the engine's
// ambient steps only, so every loop moves on the same few frames a second and the frames
// between look the same (a backend does not draw them again). Asleep (the game cannot be
// seen): each loop plays to the end of its cycle (still on the ambient steps only) and rests
// there. Everything else (actions, one-shot tweens, flights) always runs on every frame.
struct AmbientPace {
    bool defer = false;  // calm or asleep, and this frame is not an ambient step
    bool hold = false;   // asleep: the game cannot be seen
};

class Time {
public:
    static float deltaTime();  // inside a fixed step: the fixed step's duration
    static float unscaledDeltaTime();
    static double time();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static std::uint64_t frameCount();
};

}  // namespace engine
