#pragma once
// A cat's voice as a small source-filter model: a buzzing source (the larynx) with some
// breath, shaped by three moving resonances (the mouth). A meow is the mouth opening and
// closing, "m-e-a-o-w", while the pitch rises and falls; a purr is a very slow buzz through
// a closed mouth; a trill is a voice fluttering on and off twenty-odd times a second.
//
// Mouth shape is two numbers: `open` (jaw, moves the first resonance) and `front` (tongue
// forward, moves the second). `size` scales every resonance: a small cat is higher.

#include <cstdint>
#include <vector>

#include "synth/Contour.h"
#include "synth/Oscillator.h"

namespace audio {

class Synth;

class CatVoice {
public:
    struct Syllable {
        float at = 0;          // start within the voice, seconds
        float length = 0.5f;   // seconds
        Contour pitch{500};    // Hz over the syllable (0..1)
        Contour level{{0, 0}, {0.12f, 1}, {0.75f, 0.8f}, {1, 0}};
        Contour open{{0, 0.1f}, {0.35f, 0.9f}, {0.7f, 1}, {1, 0.15f}};
        Contour front{{0, 0.4f}, {0.3f, 1}, {0.65f, 0.4f}, {1, 0}};
        float size = 1.6f;     // resonances against a person's
        float breath = 0.08f;  // aspiration noise against the buzz
        float rough = 0;       // growl: random wavering of level and pitch
        float vibratoRate = 5, vibratoDepth = 0.2f;  // Hz, semitones
        float flutterRate = 0;                       // Hz; trills and croaks
        Contour flutter{0};                          // depth of the flutter, 0..1
        Wave wave = Wave::Saw;
        float width = 0.5f;    // pulse width when the source is a pulse
        float tilt = 3000;     // source brightness: lowpass on the buzz, Hz
        float gain = 1;
    };

    std::vector<Syllable> syllables;
    std::uint32_t seed = 1;

    float Length() const;
    // Adds the voice to `out` from `at` seconds on.
    void Render(Synth& out, float at = 0) const;
};

}  // namespace audio
