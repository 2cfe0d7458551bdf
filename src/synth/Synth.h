#pragma once
// A mix buffer with the few ways this game makes sound: struck notes (sums of decaying
// partials: mallets, bells, plucks), held tones with pitch glides and a filter, filtered
// noise with a moving band, mixing, a small room. It ends as an engine clip, either as an
// effect (no DC, short fades at both ends, silent tail trimmed) or as a loop (left exactly
// as it wraps). A circular buffer wraps whatever runs past its end back to its start, so a
// loop's ringing notes and room carry over the loop point.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "synth/Contour.h"
#include "synth/Oscillator.h"
#include "synth/Reverb.h"
#include "platform/Audio.h"

namespace audio {

class Synth {
public:
    // One partial of a struck note: frequency against the note's, level, seconds to fall 60 dB.
    struct Partial {
        float ratio;
        float level;
        float decay;
    };

    struct ToneParams {
        float at = 0;        // start, seconds
        float hold = 0.2f;   // key held, seconds; the release follows
        Contour pitch{440};  // Hz over the whole sounding length (0..1)
        Wave wave = Wave::Sine;
        float width = 0.5f;  // pulse width
        float gain = 1;
        float attack = 0.005f, decay = 0.1f, sustain = 0.8f, release = 0.05f;
        float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
        float cutoff = 0;          // lowpass in Hz, 0 for none
        float cutoffOpening = 0;   // how many times higher the cutoff goes at full level
    };

    enum class NoiseFilter { Bandpass, Lowpass, Highpass };

    struct NoiseParams {
        float at = 0, length = 0.1f;
        Contour band{1000};  // filter frequency over the length, Hz
        float q = 1;
        NoiseFilter filter = NoiseFilter::Bandpass;
        Contour level{{0, 0}, {0.1f, 1}, {1, 0}};
        float gain = 1;
        std::uint32_t seed = 1;
    };

    explicit Synth(float seconds, bool circular = false);
    static Synth OfSamples(int count, bool circular);
    static int ToSamples(float seconds);

    int size() const { return static_cast<int>(data_.size()); }
    std::span<float> samples() { return data_; }
    std::span<const float> samples() const { return data_; }

    // A struck note. `attack`: how long the strike takes to reach full level (a soft mallet,
    // or a slow swell); `length` > 0 cuts the ring there, fading over `release`.
    void Strike(float at, float freq, float gain, std::span<const Partial> partials, float attack = 0.002f,
                float length = 0, float release = 0.01f);
    void Tone(const ToneParams& tone);
    void NoiseBand(const NoiseParams& noise);
    // Adds `sound` from sample `at` on, times `gain` (wrapping or cut at the end).
    void Mix(std::span<const float> sound, int at, float gain);
    // Adds the room's answer to the whole buffer. A circular buffer first plays its end into
    // the room so the answer at the start already holds the tail of the end.
    void AddReverb(const Reverb::Settings& settings);

    // The finished clip, at `loudnessDb` (see Loudness) unless its peak would pass the
    // ceiling. Both work in place: the buffer is spent afterwards.
    engine::AudioClip ToEffect(std::string name, float loudnessDb) &&;
    engine::AudioClip ToLoop(std::string name, float loudnessDb) &&;

private:
    Synth(std::vector<float> data, bool circular) : data_(std::move(data)), circular_(circular) {}
    // 16-bit samples of (x - offset) at `loudnessDb`; `peak` is the largest |x - offset|.
    static engine::AudioClip Quantise(std::string name, std::span<const float> x, float loudnessDb, float peak,
                                      float offset);

    std::vector<float> data_;
    bool circular_;
    std::vector<float> scratch_;
};

}  // namespace audio
