#pragma once
// What the desktop ad simulators share: the settings, the fill draws, answering on a later
// frame, and passing the game through the background while a full-screen ad is up.

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "services/AdSimSettings.h"

namespace engine {

class Engine;

class SimAdNetwork : public std::enable_shared_from_this<SimAdNetwork> {
public:
    SimAdNetwork(Engine& engine, AdSimSettings settings);

    Engine& engine() const { return engine_; }
    const AdSimSettings& settings() const { return settings_; }

    // Answers a load after the load delay: done(nullptr) when it fills, done(&reason) when it
    // does not. In off mode a load is never answered.
    void Load(std::function<void(const std::string* error)> done);
    // Runs fn on a later frame, after `delay` seconds of real time.
    void Post(std::function<void()> fn, float delay = 0);

    // Around a full-screen ad of the game: the app goes to the background and comes back.
    void EnterFullscreen();
    void ExitFullscreen();

private:
    Engine& engine_;
    AdSimSettings settings_;
    std::mt19937_64 rng_;
    bool pausedByAd_ = false;
};

}  // namespace engine
