#pragma once
// Where the next frame of a backend called back by the display (the browser's animation
// frame) comes from, when it may also set a timer. An animation-frame request keeps the page
// and the compositor working at the display's rate even when nothing is drawn, so a game at
// rest (RestPhase) asks for fewer: calm, with nothing but the loops moving, a frame between
// their steps that drew nothing new sends the next one to a timer at the next step, and the
// frame after that step (a frame's time later, from a timer too: an animation frame costs the
// browser a frame of its own) checks that nothing else has started to move; asleep (unseen)
// and unchanged for half a second, ten frames a second come from the timer, each a full
// update, so game timers still fire and wake the frames by what they draw; paused (hidden or
// covered), ten a second as well, and nothing is drawn. Wake brings the display's frames back
// at once (an input, the page shown again).
//
// Pure decisions on the engine's clock, so the tests step them on the virtual one.

namespace engine {

class Engine;

class FramePacer {
public:
    static constexpr int kUnchangedBeforeRest = 30;
    static constexpr double kRestFrameMs = 100;
    static constexpr double kCheckFrameMs = 1000.0 / 60;

    enum class Source { AnimationFrame, Timer };
    struct Next {
        Source source = Source::AnimationFrame;
        double ms = 0;  // the timer's delay
    };

    // After a frame that came from `came`: whether it drew anything, and whether a drawing is
    // still owed (`dirty`: resized, a picture still decoding).
    Next AfterFrame(const Engine& engine, Source came, bool drew, bool dirty);
    void Wake() { unchanged_ = 0; }
    int unchanged() const { return unchanged_; }

private:
    int unchanged_ = 0;  // frames in a row that drew nothing
};

}  // namespace engine
