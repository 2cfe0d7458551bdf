#pragma once
// Attack, decay, sustain, release of a held note. The release falls to exactly zero with a
// flat end, so a note never stops on a click.

namespace audio {

class Envelope {
public:
    Envelope(float attack, float decay, float sustain, float release)
        : attack_(attack), decay_(decay), sustain_(sustain), release_(release) {}

    // The level `t` seconds after the note starts, the key held for `hold` seconds.
    float At(float t, float hold) const;
    float Length(float hold) const { return hold + release_; }

private:
    float Held(float t) const;

    float attack_, decay_, sustain_, release_;
};

}  // namespace audio
