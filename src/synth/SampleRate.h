#pragma once
// Every clip of the game is 16-bit mono PCM at this rate.

namespace audio {
inline constexpr int kSampleRate = 44100;
}  // namespace audio
