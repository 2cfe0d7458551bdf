#pragma once
// How loud a sound seems, roughly: the loudest 100 ms of it after a weighting that turns
// down the low end and lifts the presence range, as ears (and phone speakers) do. A sound
// shorter than the window counts as if padded with silence, so a tick measures softer than
// a held note of the same peak, as it sounds.

#include <cstdint>
#include <span>

namespace audio {

class Loudness {
public:
    // In dB; a full-scale square wave in the presence range is about +4.
    static float Of(std::span<const float> samples);
    static float Of(std::span<const std::int16_t> samples);
};

}  // namespace audio
