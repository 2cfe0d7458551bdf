/*
 * Collects notes timed in beats, then renders them into one looping buffer. Render sorts pointers
 * to the notes so that those sounding alike lie together, plays each group once at unit gain and
 * mixes copies in at their beats. Reverb comes last, over the whole mix.
 */
#include "synth/MusicLoop.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace audio {

void MusicLoop::Add(Instrument instrument, float beat, int midi, float beats, float gain) {
    notes_.push_back({instrument, beat, {midi, kNone, kNone, kNone}, beats, gain});
}

void MusicLoop::AddChord(Instrument instrument, float beat, std::initializer_list<int> midi, float beats, float gain) {
    Note n{instrument, beat, {kNone, kNone, kNone, kNone}, beats, gain};
    // Notes past the fourth are dropped; unfilled places stay kNone.
    std::copy_n(midi.begin(), std::min<std::size_t>(midi.size(), n.midi.size()), n.midi.begin());
    notes_.push_back(n);
}

int MusicLoop::LengthSamples() const { return static_cast<int>(std::lround(beats_ * BeatSeconds() * kSampleRate)); }

Synth MusicLoop::Render(const Reverb::Settings& room) const {
    Synth loop = Synth::OfSamples(LengthSamples(), true);
    // Only the pad's held length changes its sound; a struck note is the same however long.
    auto hold = [&](const Note& n) { return n.instrument == Instrument::Pad ? n.beats * BeatSeconds() : 0.f; };
    // Beat and gain are left out because they apply only at mixing. Chord notes compare in order,
    // so the same chord listed differently is rendered again.
    auto key = [&](const Note& n) { return std::tuple(static_cast<int>(n.instrument), n.midi, Synth::ToSamples(hold(n))); };
    std::vector<const Note*> order;
    for (const auto& n : notes_) order.push_back(&n);
    std::stable_sort(order.begin(), order.end(), [&](const Note* a, const Note* b) { return key(*a) < key(*b); });
    for (std::size_t i = 0; i < order.size();) {
        const Note& first = *order[i];
        Synth note(Instruments::Length(first.instrument, hold(first)));
        for (int midi : first.midi) {
            if (midi != kNone) Instruments::Play(note, first.instrument, 0, midi, hold(first), 1);
        }
        // The group's first note matches itself, so i moves on at least once and the outer loop
        // ends.
        for (; i < order.size() && key(*order[i]) == key(first); ++i) {
            const Note& n = *order[i];
            loop.Mix(note.samples(), static_cast<int>(std::lround(n.beat * BeatSeconds() * kSampleRate)), n.gain);
        }
    }
    loop.AddReverb(room);
    return loop;
}

}  // namespace audio
