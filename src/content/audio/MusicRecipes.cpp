/*
 * Writes out the two background loops as note lists and renders them. Each function opens a
 * MusicLoop with a tempo and a length in beats, adds notes placed by beat and not by seconds, then
 * renders with a little reverb and names the result as a loop. The bar counts must fill the length
 * given at the start: 8 bars of 4 beats for 32, 4 bars for 16.
 */
#include "content/audio/MusicRecipes.h"

#include <utility>

#include "synth/MusicLoop.h"

namespace audio {
namespace {

// Note names as MIDI numbers, for legible tunes.
enum : int {
    // Only the notes in use are listed. Being plain ints, they allow sums such as a note + 12 for
    // an octave up.
    E2 = 40, F2 = 41, G2 = 43, A2 = 45, C3 = 48, D3 = 50, E3 = 52,
    F3 = 53, G3 = 55, A3 = 57, B3 = 59, C4 = 60, D4 = 62, E4 = 64, Fs4 = 66, F4 = 65, G4 = 67, A4 = 69, B4 = 71,
    C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, B5 = 83, C6 = 84, D6 = 86, E6 = 88
};

// One tune note: its start counted in beats from the beginning of the loop, then pitch and length.
struct Step {
    float beat;
    int note;
    float beats;
};

struct Chord {
    int root, fifth;  // bass on beats 1 and 3
    int pad[2];       // held softly under the bar
    int broken[4];    // plucked on the off-beats
};

}  // namespace

engine::AudioClip MusicRecipes::Main() {
    MusicLoop loop(80, 32);
    // I - vi - IV - V, twice.
    const Chord chords[4] = {
        {C3, G2, {E4, G4}, {E4, G4, C5, G4}},
        {A2, E2, {C4, E4}, {E4, A4, C5, A4}},
        {F2, C3, {A3, C4}, {F4, A4, C5, A4}},
        {G2, D3, {B3, D4}, {D4, G4, B4, G4}},
    };
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar % 4];
        float b = bar * 4.f;
        loop.Add(Instrument::Bass, b, c.root, 2, 0.42f);
        loop.Add(Instrument::Bass, b + 2, c.fifth, 2, 0.3f);
        loop.AddChord(Instrument::Pad, b, {c.pad[0], c.pad[1]}, 3.6f, 0.06f);
        // In bar 1, i = 2 lands on beat 4 + 2.5 = 6.5. That third pluck is the highest note of
        // each chord, so it is played a little louder.
        for (int i = 0; i < 4; ++i) loop.Add(Instrument::Pluck, b + i + 0.5f, c.broken[i], 0.5f, i == 2 ? 0.17f : 0.13f);
        if (bar >= 4) {
            for (int i = 0; i < 8; ++i) loop.Add(Instrument::Shaker, b + i * 0.5f, 0, 0.5f, i % 2 ? 0.06f : 0.035f);
        }
    }
    // The tune: pentatonic, in two four-bar phrases; its last note steps up into its first.
    const Step tune[] = {
        {0, E5, 1},    {1, G5, .5f},   {1.5f, A5, .5f}, {2, G5, 1},      {3, E5, 1},
        {4, C5, 1.5f}, {5.5f, D5, .5f}, {6, E5, 2},
        {8, A5, 1},    {9, G5, .5f},   {9.5f, A5, .5f}, {10, C6, 1},     {11, A5, 1},
        {12, G5, 3},   {15, D5, .5f},  {15.5f, E5, .5f},
        {16, G5, 1},   {17, E5, .5f},  {17.5f, G5, .5f}, {18, A5, 1},    {19, G5, .5f}, {19.5f, E5, .5f},
        {20, D5, 1},   {21, E5, 1},    {22, C5, 2},
        {24, A4, .5f}, {24.5f, C5, .5f}, {25, D5, 1},   {26, E5, .5f},   {26.5f, G5, .5f}, {27, A5, 1},
        {28, G5, 2},   {30, D5, 2},
    };
    for (const auto& s : tune) {
        // Notes on a whole beat get full weight, those between get 0.8: beat 1.5 plays at 0.4,
        // beat 2 at 0.5. Half beats are exact in a float, so the comparison with 0 is reliable.
        float accent = (s.beat - static_cast<int>(s.beat)) == 0 ? 1.f : 0.8f;
        loop.Add(Instrument::Marimba, s.beat, s.note, s.beats, 0.5f * accent);
        // A bell doubles the second phrase's strong notes an octave up.
        if (s.beat >= 16 && s.beats >= 1) loop.Add(Instrument::Bell, s.beat, s.note + 12, s.beats, 0.06f);
    }
    Synth music = loop.Render({.decay = 1.6f, .damping = 0.45f, .wet = 0.3f});
    return std::move(music).ToLoop("music/main", kMainLevel);
}

engine::AudioClip MusicRecipes::ShortLoop() {
    MusicLoop loop(120, 16);
    // G - Em - C - D, a rolling figure of eighths.
    const int figures[4][8] = {
        {G4, D5, B4, D5, G5, D5, B4, D5},
        {E4, B4, G4, B4, E5, B4, G4, B4},
        {C4, G4, E4, G4, C5, G4, E4, G4},
        {D4, A4, Fs4, A4, D5, A4, Fs4, A4},
    };
    const int roots[4] = {G2, E2, C3, D3};
    const int tops[4] = {B5, G5, E5, A5};
    for (int bar = 0; bar < 4; ++bar) {
        float b = bar * 4.f;
        for (int i = 0; i < 8; ++i) loop.Add(Instrument::Kalimba, b + i * 0.5f, figures[bar][i], 0.5f, i % 2 ? 0.28f : 0.38f);
        loop.Add(Instrument::Bass, b, roots[bar], 4, 0.4f);
        loop.Add(Instrument::Bell, b, tops[bar], 2, 0.1f);
        // The bell answers lower: from 83 to 78 in bar 0, from 79 to 76 in bar 1.
        loop.Add(Instrument::Bell, b + 2.5f, tops[bar] - (bar % 2 ? 3 : 5), 1, 0.06f);
    }
    Synth music = loop.Render({.decay = 1.2f, .damping = 0.4f, .wet = 0.22f});
    // Filed under "sfx/" although it is music, because SoundLibrary looks it up among the effects.
    return std::move(music).ToLoop("sfx/LOOP_BACK_01", kShortLoopLevel);
}

}  // namespace audio
