/*
 * Turns a cat family's sound name into a finished clip. A small function per family describes the
 * voice as one or more syllables with start times, lengths and curves over the syllable, plus a
 * seed. Build picks the description, sizes a Synth from it, renders the voice, mixes in the extra
 * sounds that four of the families have, and hands the result to Finish for naming and levelling.
 * No state is kept between calls, so clips can be built on several threads at once.
 */
#include "content/audio/CatVoiceRecipes.h"

#include <string>
#include <utility>

#include "synth/CatVoice.h"
#include "synth/Instruments.h"
#include "synth/Synth.h"

namespace audio {
namespace {

using Level = Contour;

// A short, well-rounded rise and fall of loudness for quick calls.
const Level kSnappy{{0, 0}, {0.15f, 1}, {0.55f, 0.75f}, {1, 0}};

// Deep, slow and grumpy: "mrrraaow", low and rough, falling at the end.
CatVoice Persian() {
    // Curve points pair a position within the syllable, from 0 to 1, with a value, so changing the
    // length stretches the whole call. Here the pitch peak at 0.3 falls at 0.3 x 0.85 = 0.255 s.
    // Size does not grow with the cat: this low voice has the smallest value, 1.2, and the tiny
    // squeak of White the largest, 2.0.
    return {.syllables = {{.length = 0.85f,
                           .pitch = {{0, 225}, {0.3f, 285}, {0.65f, 255}, {1, 180}},
                           .level = {{0, 0}, {0.1f, 0.8f}, {0.35f, 1}, {0.75f, 0.8f}, {1, 0}},
                           .open = {{0, 0.05f}, {0.3f, 0.8f}, {0.6f, 1}, {1, 0.15f}},
                           .front = {{0, 0.2f}, {0.3f, 0.55f}, {0.6f, 0.3f}, {1, 0}},
                           .size = 1.2f, .breath = 0.12f, .rough = 0.55f,
                           .vibratoRate = 3.5f, .vibratoDepth = 0.12f, .tilt = 1600}},
            .seed = 6};
}

// Warm and content: a purr rolling into a soft meow.
CatVoice Brown() {
    // The purr and the meow overlap on purpose. The purr starts fading at 0.8 of its 0.45 s, which
    // is 0.36 s, just where the meow comes in, and is gone at 0.45 s. If you change one length,
    // move the other start with it or a gap or a bump appears.
    return {.syllables = {{.length = 0.45f,
                           .pitch = 28,
                           .level = {{0, 0}, {0.15f, 0.8f}, {0.8f, 0.8f}, {1, 0}},
                           .open = 0.05f, .front = 0.15f,
                           .size = 1.3f, .breath = 0.35f, .vibratoDepth = 0, .tilt = 900, .gain = 1.6f},
                          {.at = 0.36f, .length = 0.58f,
                           .pitch = {{0, 400}, {0.35f, 510}, {1, 370}},
                           .open = {{0, 0.05f}, {0.4f, 0.85f}, {0.7f, 0.9f}, {1, 0.1f}},
                           .front = {{0, 0.2f}, {0.35f, 0.8f}, {0.7f, 0.35f}, {1, 0}},
                           .size = 1.4f, .breath = 0.1f, .vibratoDepth = 0.15f, .flutterRate = 26,
                           .flutter = {{0, 0.6f}, {0.2f, 0.6f}, {0.35f, 0}}, .tilt = 2200}},
            .seed = 7};
}

// The lucky cat: a bright, cheerful "nya!" (its bell follows, added by the recipe).
CatVoice ManekiNeko() {
    // The mouth is still 0.45 open at the end, so it stops on a plain "a" and the fall of the
    // level curve alone closes the call.
    return {.syllables = {{.length = 0.4f,
                           .pitch = {{0, 610}, {0.35f, 790}, {1, 560}},
                           .level = kSnappy,
                           .open = {{0, 0.15f}, {0.25f, 1}, {1, 0.45f}},
                           .front = {{0, 0.95f}, {0.3f, 0.7f}, {1, 0.4f}},
                           .size = 1.6f, .breath = 0.06f, .vibratoDepth = 0.1f, .tilt = 4000}},
            .seed = 8};
}

// A long, wavering, nasal yowl.
CatVoice Siamese() {
    // Pitch, level and mouth opening all peak together at the middle, 0.55 s in, which makes a
    // single long arch. The narrow pulse wave and the deep vibrato give the nasal waver.
    return {.syllables = {{.length = 1.1f,
                           .pitch = {{0, 470}, {0.2f, 690}, {0.5f, 830}, {0.8f, 650}, {1, 500}},
                           .level = {{0, 0}, {0.1f, 0.7f}, {0.5f, 1}, {0.85f, 0.8f}, {1, 0}},
                           .open = {{0, 0.1f}, {0.2f, 0.6f}, {0.5f, 1}, {0.85f, 0.7f}, {1, 0.1f}},
                           .front = {{0, 0.8f}, {0.2f, 1}, {0.6f, 0.5f}, {1, 0.1f}},
                           .size = 1.5f, .breath = 0.04f, .vibratoRate = 6.5f, .vibratoDepth = 0.6f,
                           .wave = Wave::Pulse, .width = 0.3f, .tilt = 5000}},
            .seed = 9};
}

// The everyday friendly "mi-aow".
CatVoice Calico() {
    // Level, breath and tilt are not set here, so the syllable's own defaults apply; changing
    // those defaults changes this voice.
    return {.syllables = {{.length = 0.62f,
                           .pitch = {{0, 520}, {0.3f, 680}, {0.7f, 600}, {1, 430}},
                           .open = {{0, 0.05f}, {0.3f, 0.6f}, {0.6f, 1}, {1, 0.2f}},
                           .front = {{0, 0.5f}, {0.3f, 1}, {0.6f, 0.5f}, {1, 0}},
                           .size = 1.6f, .vibratoDepth = 0.2f}},
            .seed = 10};
}

// Playful "rib-bit... mew": two croaky buzzes, then a quick rising mew.
CatVoice Frog() {
    // The croak comes from the fast, deep flutter on a narrow pulse wave, with vibrato off so that
    // the two wobbles do not mix.
    CatVoice::Syllable croak{.length = 0.13f,
                   .pitch = {{0, 240}, {1, 200}},
                   .level = {{0, 0}, {0.2f, 1}, {0.8f, 0.9f}, {1, 0}},
                   .open = {{0, 0.3f}, {0.5f, 0.9f}, {1, 0.2f}},
                   .front = 0.8f,
                   .size = 1.4f, .breath = 0.05f, .rough = 0.3f, .vibratoDepth = 0, .flutterRate = 38,
                   .flutter = 0.85f, .wave = Wave::Pulse, .width = 0.2f, .tilt = 2500};
    // The second buzz copies the first so both keep the same timbre; only timing, pitch and vowel
    // change below. An edit to the croak therefore reaches both.
    CatVoice::Syllable bit = croak;
    // The three sounds stay apart: croak from 0 to 0.13 s, this one from 0.17 to 0.32 s, the mew
    // from 0.38 to 0.62 s. A longer croak needs these starts moved too.
    bit.at = 0.17f;
    bit.length = 0.15f;
    bit.pitch = {{0, 265}, {1, 215}};
    bit.front = {{0, 0.5f}, {1, 0.1f}};
    CatVoice::Syllable mew{.at = 0.38f, .length = 0.24f,
                 .pitch = {{0, 520}, {0.5f, 700}, {1, 620}},
                 .level = kSnappy,
                 .open = {{0, 0.1f}, {0.4f, 0.8f}, {1, 0.2f}},
                 .front = {{0, 0.9f}, {1, 0.3f}},
                 .size = 1.6f, .vibratoDepth = 0.1f};
    // The seed belongs to the whole voice, not to a syllable. Each family has its own number, from
    // 6 to 20.
    return {.syllables = {croak, bit, mew}, .seed = 11};
}

// Dreamy: an airy, slowly rising voice, doubled a touch apart, with an echo (and a room).
CatVoice Purple() {
    CatVoice::Syllable voice{.length = 0.72f,
                   .pitch = {{0, 600}, {0.5f, 720}, {1, 760}},
                   .level = {{0, 0}, {0.3f, 0.9f}, {0.7f, 1}, {1, 0}},
                   .open = {{0, 0.2f}, {0.5f, 0.8f}, {1, 0.3f}},
                   .front = {{0, 0.3f}, {0.5f, 0.9f}, {1, 0.6f}},
                   .size = 1.7f, .breath = 0.25f, .vibratoRate = 3.5f, .vibratoDepth = 0.3f, .tilt = 2500};
    // The twin and the echo are copies taken after the voice is complete, so they follow every
    // change made to it above.
    CatVoice::Syllable twin = voice;
    twin.at = 0.012f;
    // 1.2 percent sharp, about a fifth of a semitone: 600 becomes 607.2. With the 12 ms delay this
    // thickens the voice without sounding like a second cat.
    twin.pitch = voice.pitch.Scaled(1.012f);
    twin.gain = 0.7f;
    CatVoice::Syllable echo = voice;
    // The echo starts at 0.24 s, well inside the 0.72 s voice, and ends at 0.96 s, so it is what
    // sets the end of the whole call.
    echo.at = 0.24f;
    echo.gain = 0.25f;
    return {.syllables = {voice, twin, echo}, .seed = 12};
}

// Zappy: a buzzing square-wave meow with a fast electric flutter (its sparks are added).
CatVoice Electric() {
    // The voice waits 0.04 s so that the opening spark, which Build adds from 0 to 0.05 s, is
    // heard first and just overlaps it.
    return {.syllables = {{.at = 0.04f, .length = 0.45f,
                           .pitch = {{0, 700}, {0.3f, 900}, {1, 600}},
                           .level = kSnappy,
                           .open = {{0, 0.1f}, {0.3f, 0.9f}, {1, 0.2f}},
                           .front = {{0, 0.8f}, {0.4f, 0.6f}, {1, 0.2f}},
                           .size = 1.7f, .breath = 0.05f, .vibratoDepth = 0, .flutterRate = 31,
                           .flutter = 0.5f, .wave = Wave::Pulse, .width = 0.5f, .tilt = 6000}},
            .seed = 13};
}

// A fox-like "yip-yip": two sharp, high yelps.
CatVoice Kitsune() {
    // The first yelp ends at 0.12 s and the second starts at 0.19 s; the 0.07 s of silence between
    // them keeps them two calls instead of one.
    CatVoice::Syllable yip{.length = 0.12f,
                 .pitch = {{0, 950}, {0.3f, 1300}, {1, 820}},
                 .level = {{0, 0}, {0.1f, 1}, {0.5f, 0.7f}, {1, 0}},
                 .open = {{0, 0.3f}, {0.3f, 1}, {1, 0.4f}},
                 .front = {{0, 0.6f}, {1, 0.3f}},
                 .size = 1.8f, .breath = 0.1f, .vibratoDepth = 0, .tilt = 5000};
    CatVoice::Syllable second = yip;
    second.at = 0.19f;
    // Scaling the curve keeps its shape and lifts it by about a semitone: the peak of 1300 becomes
    // 1378.
    second.pitch = yip.pitch.Scaled(1.06f);
    return {.syllables = {yip, second}, .seed = 14};
}

// Low, breathy and mysterious: a rolled "mrr" opening into a dark "row".
CatVoice Black() {
    // The flutter that rolls the "mrr" holds until 0.22 of the syllable and is gone at 0.35, the
    // same point at which the mouth is widest. Move the two together, or the roll runs into the
    // vowel.
    return {.syllables = {{.length = 0.58f,
                           .pitch = {{0, 340}, {0.3f, 410}, {1, 300}},
                           .level = {{0, 0}, {0.15f, 0.8f}, {0.45f, 1}, {1, 0}},
                           .open = {{0, 0}, {0.35f, 0.7f}, {1, 0.1f}},
                           .front = {{0, 0.2f}, {0.35f, 0.4f}, {1, 0}},
                           .size = 1.35f, .breath = 0.3f, .vibratoRate = 4.5f, .vibratoDepth = 0.15f,
                           .flutterRate = 21, .flutter = {{0, 0.7f}, {0.22f, 0.7f}, {0.35f, 0}}, .tilt = 1500}},
            .seed = 15};
}

// A tiny squeak.
CatVoice White() {
    // The highest voice of the set, peaking at 1450, and the shortest at 0.2 s.
    return {.syllables = {{.length = 0.2f,
                           .pitch = {{0, 1150}, {0.4f, 1450}, {1, 1250}},
                           .level = kSnappy,
                           .open = {{0, 0.3f}, {0.4f, 0.7f}, {1, 0.3f}},
                           .front = 0.9f,
                           .size = 2.0f, .breath = 0.05f, .vibratoDepth = 0, .tilt = 6000}},
            .seed = 16};
}

// Inquisitive "mrrp?": a rolled start and a rise like a question.
CatVoice Clever() {
    // Most of the rise comes late: 470 to 520 over the first 0.4 of the call, then up to 900. The
    // roll has died away by the halfway point, which leaves the questioning rise clear.
    return {.syllables = {{.length = 0.38f,
                           .pitch = {{0, 470}, {0.4f, 520}, {1, 900}},
                           .level = {{0, 0}, {0.15f, 0.9f}, {0.8f, 1}, {1, 0}},
                           .open = {{0, 0.1f}, {0.5f, 0.5f}, {1, 0.8f}},
                           .front = {{0, 0.3f}, {1, 0.9f}},
                           .size = 1.6f, .vibratoDepth = 0, .flutterRate = 24,
                           .flutter = {{0, 0.8f}, {0.35f, 0.8f}, {0.5f, 0}}}},
            .seed = 17};
}

// A rolling trill, "brrrrp", lifting a little at the end.
CatVoice Grey() {
    // Unlike the other rolled calls, the flutter never reaches zero: it holds at 0.9 until 0.85 of
    // the call and only eases to 0.5, so the trill lasts to the end.
    return {.syllables = {{.length = 0.55f,
                           .pitch = {{0, 420}, {1, 560}},
                           .level = {{0, 0}, {0.1f, 1}, {0.85f, 0.9f}, {1, 0}},
                           .open = 0.3f, .front = 0.5f,
                           .size = 1.5f, .breath = 0.1f, .vibratoDepth = 0, .flutterRate = 22,
                           .flutter = {{0, 0.9f}, {0.85f, 0.9f}, {1, 0.5f}}}},
            .seed = 18};
}

// The cartoon "mew!" after the pop: bouncy, with a springy wobble.
CatVoice Boom() {
    // Starts at 0.06 s to leave room for the pop added in Build, whose hold of 0.01 s and release
    // of 0.05 s add up to the same time.
    return {.syllables = {{.at = 0.06f, .length = 0.27f,
                           .pitch = {{0, 560}, {0.25f, 880}, {1, 600}},
                           .level = kSnappy,
                           .open = {{0, 0.2f}, {0.25f, 1}, {1, 0.3f}},
                           .front = {{0, 0.7f}, {1, 0.3f}},
                           .size = 1.7f, .vibratoRate = 9, .vibratoDepth = 1.2f, .tilt = 4500}},
            .seed = 19};
}

// Sweet and small: a soft high "mew".
CatVoice Pink() {
    // The front curve starts at its full 1 and stays at 0.6 or above, which keeps the vowel bright
    // and small all the way through.
    return {.syllables = {{.length = 0.36f,
                           .pitch = {{0, 920}, {0.3f, 1060}, {1, 870}},
                           .level = {{0, 0}, {0.2f, 1}, {0.6f, 0.8f}, {1, 0}},
                           .open = {{0, 0.2f}, {0.35f, 0.8f}, {1, 0.3f}},
                           .front = {{0, 1}, {1, 0.6f}},
                           .size = 1.9f, .breath = 0.08f, .vibratoDepth = 0.15f, .tilt = 3500}},
            .seed = 20};
}

// Uses up the synth, so nothing may be drawn into it afterwards. The "sfx/" prefix gives the clip
// the same name SoundLibrary registers and looks up.
engine::AudioClip Finish(Synth& s, std::string_view sound) { return std::move(s).ToEffect("sfx/" + std::string(sound), CatVoiceRecipes::kLevel); }

}  // namespace

// SoundLibrary sends every effect name it does not handle itself to this function, so a new family
// needs a branch here as well as its entry in the library's list. Names must match exactly, and an
// unknown one returns before a synth is made.
engine::AudioClip CatVoiceRecipes::Build(std::string_view sound) {
    CatVoice voice;
    if (sound == "PERSIAN_SOUND") voice = Persian();
    else if (sound == "BROWN_SOUND") voice = Brown();
    else if (sound == "MANEKI_NEKO_SOUND") voice = ManekiNeko();
    else if (sound == "SIAMESE_SOUND") voice = Siamese();
    else if (sound == "CALICO_SOUND") voice = Calico();
    else if (sound == "FROG_SOUND") voice = Frog();
    else if (sound == "PURPLE_SOUND") voice = Purple();
    else if (sound == "ELECTRIC_SOUND") voice = Electric();
    else if (sound == "KITSUNE_SOUND") voice = Kitsune();
    else if (sound == "BLACK_SOUND") voice = Black();
    else if (sound == "WHITE_SOUND") voice = White();
    else if (sound == "CLEVER_SOUND") voice = Clever();
    else if (sound == "GREY_SOUND") voice = Grey();
    else if (sound == "BOOM_SOUND") voice = Boom();
    else if (sound == "PINK_SOUND") voice = Pink();
    else return {};

    // Room after the last syllable for what rings on: the bell or the reverb needs 0.6 s, other
    // voices a short 0.05 s. The synth takes its length up front, so this has to be settled before
    // rendering.
    float extra = sound == "MANEKI_NEKO_SOUND" ? 0.6f : sound == "PURPLE_SOUND" ? 0.6f : 0.05f;
    Synth s(voice.Length() + extra);
    voice.Render(s);
    if (sound == "MANEKI_NEKO_SOUND") {
        // The bell on its collar.
        Instruments::Play(s, Instrument::Bell, 0.36f, 96, 0, 0.25f);
        // Four semitones above the first stroke, 0.06 s later and at about half its gain, so the
        // pair sounds like one small jingle.
        Instruments::Play(s, Instrument::Bell, 0.42f, 100, 0, 0.12f);
    } else if (sound == "PURPLE_SOUND") {
        // Added after the voice is rendered, so that the room has the voice, its twin and its echo
        // to work on.
        s.AddReverb({.decay = 1.1f, .damping = 0.5f, .wet = 0.35f});
    } else if (sound == "ELECTRIC_SOUND") {
        s.NoiseBand({.length = 0.05f, .band = 4500, .q = 0.9f, .filter = Synth::NoiseFilter::Highpass,
                     .level = {{0, 0}, {0.1f, 1}, {0.4f, 0.3f}, {0.6f, 0.9f}, {1, 0}}, .gain = 0.5f, .seed = 41});
        // A weaker spark from 0.43 to 0.48 s, over the tail of the voice, which ends at 0.49 s. It
        // has its own seed so its noise differs from the first one.
        s.NoiseBand({.at = 0.43f, .length = 0.05f, .band = 5000, .q = 0.9f, .filter = Synth::NoiseFilter::Highpass,
                     .level = {{0, 0}, {0.2f, 1}, {1, 0}}, .gain = 0.3f, .seed = 42});
    } else if (sound == "BOOM_SOUND") {
        // The pop it comes out of.
        s.Tone({.hold = 0.01f, .pitch = {{0, 900}, {1, 140}}, .gain = 1.2f,
                .attack = 0.001f, .decay = 0.03f, .sustain = 0.4f, .release = 0.05f});
        s.NoiseBand({.length = 0.025f, .band = 1800, .q = 0.8f, .level = {{0, 0}, {0.1f, 1}, {1, 0}}, .gain = 0.5f, .seed = 43});
    }
    return Finish(s, sound);
}

}  // namespace audio
