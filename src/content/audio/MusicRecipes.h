#pragma once
// The game's two loops: the calm main tune and a short, lighter one.

#include "platform/Audio.h"

namespace audio {

class MusicRecipes {
public:
    // Well under the effects, so every effect sits on top of the music.
    static constexpr float kMainLevel = -26;
    static constexpr float kShortLoopLevel = -22;

    // 8 bars at 80 beats a minute (24 s): a pentatonic marimba tune over plucked chords,
    // a soft bass and pad, a shaker in the second half.
    static engine::AudioClip Main();
    // 4 bars at 120 (8 s): a thumb-piano figure with bass and a bell on top.
    static engine::AudioClip ShortLoop();
};

}  // namespace audio
