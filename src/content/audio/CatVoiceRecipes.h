#pragma once
// One voice per cat family, each told apart by pitch, length, contour and timbre.

#include <string_view>

#include "platform/Audio.h"

namespace audio {

class CatVoiceRecipes {
public:
    static constexpr float kLevel = -16;

    // `sound` is the family's sound name ("PERSIAN_SOUND", ...); an empty clip for others.
    static engine::AudioClip Build(std::string_view sound);
};

}  // namespace audio
