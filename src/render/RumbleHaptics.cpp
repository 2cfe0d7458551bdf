/*
 * Passes vibrations to the first SDL haptic device that can rumble, after the base class has
 * handled the call.
 */
#include "render/RumbleHaptics.h"

#include <SDL.h>

#include "platform/Log.h"

namespace engine {

RumbleHaptics::~RumbleHaptics() {
    // The device is closed before its subsystem, which is given back only if OpenOnce started it.
    if (device_) SDL_HapticClose(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void RumbleHaptics::OpenOnce() {
    if (opened_) return;
    // Set before anything can fail, so a machine without a usable device is searched only once.
    opened_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    ownsSubsystem_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            device_ = h;
            Log::Info(std::string("Vibration through ") + (SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device"));
        } else {
            SDL_HapticClose(h);
        }
    }
}

void RumbleHaptics::Rumble(float strength, unsigned milliseconds) {
    OpenOnce();
    if (device_) SDL_HapticRumblePlay(device_, strength, milliseconds);
}

void RumbleHaptics::Vibrate() {
    RecordingHaptics::Vibrate();
    Rumble(0.8f, 400);  // the phone's standard buzz
}

void RumbleHaptics::LightImpact() {
    RecordingHaptics::LightImpact();
    Rumble(0.3f, 35);
}

}  // namespace engine
