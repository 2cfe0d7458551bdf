#pragma once
// Vibration through SDL's haptic rumble, when a device offers it; otherwise nothing happens
// (the calls are still counted). The haptic subsystem is opened at the first vibration,
// not at start-up, because opening it can take seconds on some machines.

#include "platform/Haptics.h"

struct _SDL_Haptic;

namespace engine {

class RumbleHaptics : public RecordingHaptics {
public:
    ~RumbleHaptics() override;
    void Vibrate() override;
    void LightImpact() override;

    bool opened() const { return opened_; }       // the first vibration tried to open a device
    bool hasDevice() const { return device_ != nullptr; }

private:
    void Rumble(float strength, unsigned milliseconds);
    void OpenOnce();
    _SDL_Haptic* device_ = nullptr;
    bool opened_ = false;
    bool ownsSubsystem_ = false;
};

}  // namespace engine
