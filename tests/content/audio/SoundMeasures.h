#pragma once
// Measures of a clip for tests that cannot listen: how long it sounds, its pitch and how the
// pitch moves, its brightness, and how many separate bursts it has.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct SoundMeasures {
    float seconds = 0;       // from the first to the last moment within 30 dB of the loudest
    float pitch = 0;         // median fundamental of the voiced frames, Hz (0: none found)
    float pitchRange = 0;    // semitones between the 10th and 90th percentile of the pitch
    float pitchTrend = 0;    // semitones from the first third of the voiced frames to the last
    float brightness = 0;    // spectral centroid, Hz, weighted by energy
    int bursts = 0;          // loudness peaks separated by dips of 6 dB or more

    static SoundMeasures Of(const engine::AudioClip& clip);
    // How far apart two voices are, in units of a clearly heard difference.
    static float Distance(const SoundMeasures& a, const SoundMeasures& b);
    std::string Row() const;
};
