#pragma once
// A loop of music from a list of notes. Each distinct note is rendered once and laid down
// wherever it sounds, its ringing wrapped past the loop's end onto its start; the room
// also carries over. So the loop point cannot be heard, and a 24 s tune costs little more
// than its few distinct notes.

#include <array>
#include <initializer_list>
#include <vector>

#include "synth/Instruments.h"
#include "synth/Reverb.h"
#include "synth/Synth.h"

namespace audio {

class MusicLoop {
public:
    MusicLoop(float bpm, int beats) : bpm_(bpm), beats_(beats) {}

    void Add(Instrument instrument, float beat, int midi, float beats, float gain);
    // Up to four notes struck together, rendered as one (a pad's chord).
    void AddChord(Instrument instrument, float beat, std::initializer_list<int> midi, float beats, float gain);
    float BeatSeconds() const { return 60.f / bpm_; }
    int LengthSamples() const;

    Synth Render(const Reverb::Settings& room) const;

private:
    static constexpr int kNone = -1;
    struct Note {
        Instrument instrument;
        float beat;
        std::array<int, 4> midi;  // unused places are kNone (the shaker's note is 0)
        float beats;
        float gain;
    };

    float bpm_;
    int beats_;
    std::vector<Note> notes_;
};

}  // namespace audio
