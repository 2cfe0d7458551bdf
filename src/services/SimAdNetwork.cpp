/*
 * Gives the ad simulators delayed answers and a pause around full-screen ads. A load's outcome is
 * drawn at the call but reported through Post after the load delay.
 */
#include "services/SimAdNetwork.h"

#include "platform/Engine.h"
#include "platform/Tween.h"

namespace engine {

SimAdNetwork::SimAdNetwork(Engine& engine, AdSimSettings settings)
    : engine_(engine), settings_(settings), rng_(settings.seed ? settings.seed : std::random_device{}()) {}

void SimAdNetwork::Load(std::function<void(const std::string* error)> done) {
    if (settings_.mode == AdSimSettings::Mode::Off) return;
    std::string error;
    if (settings_.mode == AdSimSettings::Mode::Fail) {
        error = "Simulated network failure";
    } else if (std::uniform_real_distribution<double>(0, 1)(rng_) >= settings_.fillRate) {
        // The draw lies in [0, 1), so a fill rate of 1 never gets here and a rate of 0 always
        // does.
        error = "No fill";
    }
    Post([done = std::move(done), error] { done(error.empty() ? nullptr : &error); }, settings_.loadDelay);
}

void SimAdNetwork::Post(std::function<void()> fn, float delay) {
    // Held weakly so that a pending answer neither keeps the network alive nor runs after it is
    // gone.
    std::weak_ptr<SimAdNetwork> self = weak_from_this();
    Tweens::DelayedCall(delay, [self, fn = std::move(fn)] {
        if (!self.expired()) fn();
    }).SetTargetKey(this);
}

void SimAdNetwork::EnterFullscreen() {
    // When the engine is already paused, pausedByAd_ stays false, so ExitFullscreen will not lift
    // a pause the ad did not cause.
    if (!settings_.passThroughBackground || engine_.paused()) return;
    pausedByAd_ = true;
    engine_.SetPaused(true);
}

void SimAdNetwork::ExitFullscreen() {
    if (!pausedByAd_) return;
    pausedByAd_ = false;
    engine_.SetPaused(false);
}

}  // namespace engine
