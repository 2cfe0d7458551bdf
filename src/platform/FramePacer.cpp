#include "platform/FramePacer.h"

#include <algorithm>

#include "platform/Engine.h"

namespace engine {

FramePacer::Next FramePacer::AfterFrame(const Engine& engine, Source came, bool drew, bool dirty) {
    unchanged_ = drew ? 0 : unchanged_ + 1;
    if (engine.paused()) return {Source::Timer, kRestFrameMs};
    const RestPhase phase = engine.restPhase();
    if (phase == RestPhase::Asleep && unchanged_ >= kUnchangedBeforeRest && !dirty) return {Source::Timer, kRestFrameMs};
    if (phase != RestPhase::Calm || dirty) return {};
    // Calm, and a frame between the loops' steps drew nothing new: the frames up to the next
    // step would draw nothing either. Its frame comes a millisecond late rather than a frame
    // early.
    if (!engine.ambientStep() && unchanged_ > 0) {
        return {Source::Timer, std::clamp(engine.secondsToAmbientStep() * 1000 + 1, 1.0, kRestFrameMs)};
    }
    // A step's frame that came from the timer: the frame after it too.
    if (engine.ambientStep() && came == Source::Timer) return {Source::Timer, kCheckFrameMs};
    return {};
}

}  // namespace engine
