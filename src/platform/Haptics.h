#pragma once
// Haptics: the standard vibration and a light impact. The device is chosen by the backend
// (a rumble-capable controller in the window, nothing headless); it is opened lazily, since
// opening haptic devices can be slow.

namespace engine {

class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual void Vibrate() {}
    virtual void LightImpact() {}
};

// Counts calls; the default device of tests and headless runs.
class RecordingHaptics : public HapticsDevice {
public:
    void Vibrate() override { ++vibrations; }
    void LightImpact() override { ++lightImpacts; }
    int vibrations = 0;
    int lightImpacts = 0;
};

class Haptics {
public:
    static void Vibrate();
    static void LightImpact();
};

}  // namespace engine
