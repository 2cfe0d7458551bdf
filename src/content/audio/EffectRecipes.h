#pragma once
// The game's interface and event sounds, each built from nothing in a few milliseconds.

#include "platform/Audio.h"

namespace audio {

class EffectRecipes {
public:
    // Levels (dB, see Loudness): the click is heard hundreds of times, so it sits well
    // under the rest; the hop is soft too.
    static constexpr float kEffectLevel = -16;
    static constexpr float kClickLevel = -22;
    static constexpr float kHopLevel = -20;

    static engine::AudioClip Click();
    static engine::AudioClip Win();
    static engine::AudioClip GetGift();
    static engine::AudioClip FullCage();
    static engine::AudioClip CatMove();
    static engine::AudioClip Bonus();
};

}  // namespace audio
