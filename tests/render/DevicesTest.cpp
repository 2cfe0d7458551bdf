// Sound on SDL's audio device (dummy driver, no sound card needed) and rumble haptics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/DeferredAudioDevice.h"
#include "render/MixerAudioDevice.h"
#include "render/MixerAudioOpener.h"
#include "render/RumbleHaptics.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, since the pointer from getenv may
    // not survive the change.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        ::setenv(name, value, 1);
    }
    // had_ tells a variable that was unset from one that was set but empty: the first is removed
    // again, the second gets its empty value back.
    ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Makes a sine wave with a peak of 8000, about a quarter of the 16-bit range. The sample count is
// seconds times rate, so 0.5 s at 22050 Hz gives 11025 samples.
AudioClipRef Tone(const char* name, float seconds, float hz, int rate = 22050) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = rate;
    c->samples.resize(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < c->samples.size(); ++i) {
        c->samples[i] = static_cast<std::int16_t>(8000 * std::sin(6.2831853 * hz * i / rate));
    }
    return c;
}

}  // namespace

TEST(MixerAudio, OverlappingOneShotsLoopingMusicStopAndMutePerSource) {
    // SDL reads the driver's name when its audio starts, so this must come before Open. Being
    // declared first, it is also undone last, after the world that takes the device is gone.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TestWorld w;
    auto device = MixerAudioDevice::Open();
    ASSERT_TRUE(device) << "the dummy driver always opens";
    // The engine takes ownership below, so this reference is the test's way to the mixer
    // afterwards, good as long as the engine keeps that device.
    MixerAudioDevice& mixer = *device;
    w.engine().SetAudioDevice(std::move(device));

    Node* n = Node::Create("sound");
    auto* effects = n->AddComponent<AudioSource>();
    auto* music = n->AddComponent<AudioSource>();
    music->clip = Tone("music", 1, 330);
    music->loop = true;
    // Both last 2 s, so that no one-shot ends by itself between its start and the counts below.
    // The second has another sample rate than the first.
    auto click = Tone("click", 2, 880), win = Tone("win", 2, 440, 44100);

    effects->PlayOneShot(click);
    effects->PlayOneShot(win);
    effects->PlayOneShot(click);
    // Voices are counted per play and cached clips per clip: click, win, click make three voices
    // from two clips.
    EXPECT_EQ(mixer.PlayingVoices(effects->sourceId()), 3) << "one-shots overlap";
    EXPECT_EQ(mixer.cachedClips(), 2u) << "each clip converted once";
    music->Play();
    EXPECT_EQ(mixer.PlayingVoices(music->sourceId()), 1);

    effects->SetMute(true);
    EXPECT_TRUE(effects->isPlaying()) << "muted sources keep running";
    effects->Stop();
    // Stop ends all three of the source's overlapping voices. The music is on the same node, so
    // voices must be told apart by source id and not by node.
    EXPECT_EQ(mixer.PlayingVoices(effects->sourceId()), 0);
    EXPECT_EQ(mixer.PlayingVoices(music->sourceId()), 1) << "stopping one source leaves the other";
    // This goes beyond the 1 s clip, so a source that did not loop would have finished by now.
    w.Step(1.5f);
    EXPECT_TRUE(music->isPlaying()) << "music loops";
    music->Stop();
    EXPECT_EQ(mixer.PlayingVoices(music->sourceId()), 0);

    // More voices than the mixer starts with: none is dropped.
    for (int i = 0; i < 40; ++i) effects->PlayOneShot(click);
    // Exactly 40 and not 43, because the three earlier one-shots were ended by Stop.
    EXPECT_EQ(mixer.PlayingVoices(effects->sourceId()), 40);
}

TEST(MixerAudio, NoSoundDeviceMeansOneLogLineAndSilence) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    TestWorld w;
    // Emptied first, so that the count below covers only what Open logs.
    Log::Clear();
    EXPECT_FALSE(MixerAudioDevice::Open());
    EXPECT_EQ(Log::Count(LogLevel::Warning, "runs silent"), 1u);
    w.engine().SetAudioDevice(nullptr);  // the game keeps the silent device
    Node* n = Node::Create("sound");
    auto* s = n->AddComponent<AudioSource>();
    s->PlayOneShot(Tone("click", 0.5f, 880));
    // With no mixer behind it the source still keeps time: the 0.5 s clip counts as playing now
    // and as over after a step of 0.6 s, so code waiting for a sound to end is not stuck.
    EXPECT_TRUE(s->isPlaying());
    w.Step(0.6f);
    EXPECT_FALSE(s->isPlaying());
}

// What the audio thread hears: the voices summed at their volumes and clamped, one-shots
// ending and loops wrapping. Clips at the device's rate, one channel, so no conversion.
TEST(MixerAudio, VoicesAreSummedAtTheirVolumesClampedEndedAndLooped) {
    auto clip = [](std::vector<std::int16_t> samples) {
        auto c = std::make_shared<AudioClip>();
        c->name = "test";
        c->sampleRate = 44100;
        c->samples = std::move(samples);
        return c;
    };
    struct Play {
        std::vector<std::int16_t> samples;
        bool loop;
        float volume;
    };
    // The length of "heard" sets how many samples are mixed. Where it exceeds the clip, the extra
    // zeros show the silence after a one-shot's end.
    struct Case {
        const char* what;
        std::vector<Play> plays;
        std::vector<std::int16_t> heard;
        int stillPlaying;
    };
    // In the clamped case 30000 + 30000 = 60000 becomes 32767, where 16-bit wrapping would give
    // -5536. That case also mixes exactly the clip's two samples and expects no voice left, so a
    // one-shot ends with its last sample and not at the next mix.
    const std::vector<Case> cases = {
        {"two voices add", {{{1000, 1000}, false, 1}, {{2000, -500}, false, 1}}, {3000, 500, 0}, 0},
        {"at half volume", {{{1000, -1000}, false, 0.5f}}, {500, -500, 0}, 0},
        {"clamped, not wrapped", {{{30000, -30000}, false, 1}, {{30000, -30000}, false, 1}}, {32767, -32768}, 0},
        {"a one-shot ends", {{{7, 8, 9}, false, 1}}, {7, 8, 9, 0, 0}, 0},
        {"a loop wraps", {{{1, 2, 3}, true, 1}}, {1, 2, 3, 1, 2, 3, 1}, 1},
        {"muted", {{{1000}, true, 0}}, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        // With no device opened no audio thread pulls samples, so the test calls MixInto itself
        // and gets the same result each time.
        auto mixer = MixerAudioDevice::Unopened(44100, 1);
        // Play is handed a plain reference, so the clips are held here until the last mix of the
        // case is done.
        std::vector<AudioClipRef> clips;
        for (const Play& p : c.plays) {
            clips.push_back(clip(p.samples));
            ASSERT_GE(mixer->Play(7, *clips.back(), p.loop, p.volume), 0) << c.what;
        }
        // Filled with 123 so that silence has to be written: a mix that left the buffer alone
        // would fail even the muted case.
        std::vector<std::int16_t> out(c.heard.size(), 123);
        mixer->MixInto(out.data(), static_cast<int>(out.size()));
        EXPECT_EQ(out, c.heard) << c.what;
        // A muted loop still counts as playing, since volume 0 silences a voice without ending it.
        EXPECT_EQ(mixer->PlayingVoices(7), c.stillPlaying) << c.what;
        mixer->StopSource(7);
        mixer->MixInto(out.data(), static_cast<int>(out.size()));
        EXPECT_EQ(out, std::vector<std::int16_t>(out.size(), 0)) << c.what << ": stopped";
    }
}

// In the background the mix is silent and every voice holds its place: the music goes on
// from where it was, and a one-shot cut off by the pause finishes afterwards.
TEST(MixerAudio, APausedMixIsSilentAndItsVoicesGoOnFromWhereTheyWere) {
    auto music = std::make_shared<AudioClip>();
    music->name = "music";
    music->sampleRate = 44100;
    music->samples = {1, 2, 3, 4, 5};
    auto mixer = MixerAudioDevice::Unopened(44100, 1);
    ASSERT_GE(mixer->Play(3, *music, true, 1), 0);
    std::vector<std::int16_t> out(2);
    mixer->MixInto(out.data(), 2);
    EXPECT_EQ(out, (std::vector<std::int16_t>{1, 2}));
    mixer->Pause(true);
    EXPECT_TRUE(mixer->paused());
    // Three paused mixes ask for six samples. Had the voice moved on from position 2, it would be
    // at 8, which wraps to 3 in a clip of five, and the next mix would give 4, 5, 1, 2.
    for (int i = 0; i < 3; ++i) {
        mixer->MixInto(out.data(), 2);
        EXPECT_EQ(out, (std::vector<std::int16_t>{0, 0}));
    }
    mixer->Pause(false);
    out.resize(4);
    mixer->MixInto(out.data(), 4);
    EXPECT_EQ(out, (std::vector<std::int16_t>{3, 4, 5, 1})) << "on from the third sample";
}

TEST(MixerAudio, OpensOnAThreadOfItsOwnAndPlaysTheMusic) {
    // Must come before the opener, whose thread may look for the driver as soon as it starts.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TestWorld w;
    MixerAudioOpener opener;  // under way from here
    auto device = std::make_unique<DeferredAudioDevice>(opener.take());
    EXPECT_FALSE(opener.take().valid()) << "handed over once";
    DeferredAudioDevice& deferred = *device;
    w.engine().SetAudioDevice(std::move(device));
    Node* n = Node::Create("sound");
    auto* music = n->AddComponent<AudioSource>();
    music->clip = Tone("music", 1, 330);
    music->loop = true;
    music->Play();  // before or after the device opened (a race): heard either way

    // Join waits until the opening thread is done, and Poll then lets the deferred device take up
    // the result on this thread. Without Join, Poll could come too early and device() might not be
    // a mixer yet.
    opener.Join();
    w.engine().audioDevice().Poll();
    auto* mixer = dynamic_cast<MixerAudioDevice*>(deferred.device());
    ASSERT_TRUE(mixer) << "the dummy driver always opens";
    // One voice exactly: the early Play was neither lost nor started twice in the hand-over.
    EXPECT_EQ(mixer->PlayingVoices(music->sourceId()), 1);
    music->Stop();
    EXPECT_EQ(mixer->PlayingVoices(music->sourceId()), 0);
}

TEST(RumbleHaptics, OpensLazilyAndCountsWithoutADevice) {
    TestWorld w;
    auto device = std::make_unique<RumbleHaptics>();
    RumbleHaptics& haptics = *device;
    w.engine().SetHapticsDevice(std::move(device));
    EXPECT_FALSE(haptics.opened()) << "nothing opened at start-up";
    Haptics::Vibrate();
    Haptics::LightImpact();
    Haptics::Vibrate();
    EXPECT_TRUE(haptics.opened());
    // The counts are read from the world, not from a motor, so they hold on a machine that has
    // nothing to rumble.
    EXPECT_EQ(w.Vibrations(), 2);
    EXPECT_EQ(w.LightImpacts(), 1);
}
