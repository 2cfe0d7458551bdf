// The sound device that opens in the background: what the game asked for before it arrived.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/DeferredAudioDevice.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A stand-in for the real device: it writes down what it is asked to do.
struct Calls {
    // One voice as the device was asked to start it. The table of expected voices uses the same
    // type, but its source field is a placeholder 0 there: the test compares the recorded source
    // with the music source's own id.
    struct Voice {
        int source;
        std::string clip;
        bool loop;
        float volume;
    };
    std::vector<Voice> plays;
    std::vector<int> stops;
    // Source id and new volume, in the order the changes arrived, so back() is the latest one.
    std::vector<std::pair<int, float>> volumes;
    std::vector<bool> pauses;
};

// Answers as a real device and only records. IsReal() returns true, so a deferred device that
// starts to report true must have taken this one over.
class FakeDevice : public AudioDevice {
public:
    // Keeps a reference, so the Calls must outlive the device. The engine ends up owning the
    // device, which is why each test declares its Calls before its TestWorld.
    explicit FakeDevice(Calls& calls) : calls_(calls) {}
    bool IsReal() const override { return true; }
    int Play(int sourceId, const AudioClip& clip, bool loop, float volume) override {
        calls_.plays.push_back({sourceId, clip.name, loop, volume});
        // The voice number is the count after the push, so the first voice is 1 and none is ever
        // 0.
        return static_cast<int>(calls_.plays.size());
    }
    void StopSource(int sourceId) override { calls_.stops.push_back(sourceId); }
    void SetSourceVolume(int sourceId, float volume) override { calls_.volumes.emplace_back(sourceId, volume); }
    void Pause(bool paused) override { calls_.pauses.push_back(paused); }

private:
    Calls& calls_;
};

// At 1000 samples a second a clip's sample count is its length in milliseconds: 0.5 s gives 500
// samples and 2 s gives 2000.
AudioClipRef Clip(const char* name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = 1000;
    c->samples.assign(static_cast<std::size_t>(seconds * 1000), 100);
    return c;
}

// A looping two-second music source, asked to play.
AudioSource* PlayMusic() {
    auto* music = Node::Create("sound")->AddComponent<AudioSource>();
    music->clip = Clip("music", 2);
    music->loop = true;
    music->Play();
    return music;
}

// The music and effects sources are separate components on one node, so stopping one must be told
// apart by source and not by node.
struct Sources {
    AudioSource* music;
    AudioSource* effects;
    AudioClipRef click;
};

struct Case {
    const char* name;
    // Runs while the device is still opening, on a music source that already has its looping clip
    // and a volume of 0.8. Rows that expect 0.8 rely on that setup.
    std::function<void(Sources&)> beforeReady;
    bool opens;  // the device opens (or the opening fails)
    std::vector<Calls::Voice> expectedPlays;  // what the device is asked to play at the hand-over
};

}  // namespace

TEST(DeferredAudioDevice, WhatWasAskedBeforeTheDeviceOpenedIsHandedOver) {
    const std::vector<Case> cases = {
        {"a loop started before: it starts, with the volume its source has by then",
         [](Sources& s) {
             s.music->Play();
             // Changed after Play(), so the hand-over has to use 0.3 and not the 0.8 that held
             // when the loop was started.
             s.music->volume = 0.3f;
             s.music->SetMute(false);  // the way the game sets a source's volume
         },
         true, {{0, "music", true, 0.3f}}},
        {"a loop stopped before: never started", [](Sources& s) { s.music->Play(); s.music->Stop(); }, true, {}},
        {"a loop muted before: started silent", [](Sources& s) { s.music->Play(); s.music->SetMute(true); }, true,
         {{0, "music", true, 0.f}}},
        {"muted, then unmuted: heard", [](Sources& s) { s.music->SetMute(true); s.music->Play(); s.music->SetMute(false); },
         true, {{0, "music", true, 0.8f}}},
        {"a loop restarted: one voice", [](Sources& s) { s.music->Play(); s.music->Play(); }, true,
         {{0, "music", true, 0.8f}}},
        {"one-shots before: dropped", [](Sources& s) { s.effects->PlayOneShot(s.click); s.effects->PlayOneShot(s.click); },
         true, {}},
        {"stopping another source leaves the loop",
         [](Sources& s) { s.music->Play(); s.effects->PlayOneShot(s.click); s.effects->Stop(); }, true,
         {{0, "music", true, 0.8f}}},
        {"the opening failed: silent", [](Sources& s) { s.music->Play(); s.effects->PlayOneShot(s.click); }, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls calls;  // outlives the world, whose sources stop on the device as it ends
        TestWorld w;
        // Each case counts warnings afterwards, so those of the case before must be gone.
        Log::Clear();
        // Stands in for the background opening: the device counts as still opening until the test
        // sets the value, so the moment of arrival is exact and needs no thread.
        std::promise<DeferredAudioDevice::Opened> opening;
        auto device = std::make_unique<DeferredAudioDevice>(opening.get_future());
        // Taken before the pointer moves into the engine, which owns the device from then on; the
        // reference serves the checks below.
        DeferredAudioDevice& deferred = *device;
        w.engine().SetAudioDevice(std::move(device));

        Node* n = Node::Create("sound");
        Sources s{n->AddComponent<AudioSource>(), n->AddComponent<AudioSource>(), Clip("click", 0.5f)};
        s.music->clip = Clip("music", 2);
        s.music->loop = true;
        s.music->volume = 0.8f;
        c.beforeReady(s);
        w.Step(0.2f);
        // Remembered from before the hand-over, as it differs by case: true where the loop was
        // left running, false where it was stopped or never started.
        const bool musicPlaying = s.music->isPlaying();
        EXPECT_FALSE(deferred.IsReal()) << "not yet";
        deferred.Poll();  // nothing arrived: nothing changes
        EXPECT_TRUE(deferred.opening());

        DeferredAudioDevice::Opened opened;
        if (c.opens) {
            opened.device = std::make_unique<FakeDevice>(calls);
        } else {
            opened.failure = "No sound device (no card): the game runs silent";
        }
        // Only makes the result available; the deferred device picks it up at the Poll() that
        // follows.
        opening.set_value(std::move(opened));
        w.engine().audioDevice().Poll();

        EXPECT_FALSE(deferred.opening());
        EXPECT_EQ(deferred.IsReal(), c.opens);
        // Holds after a failed opening too: the waiting loops are let go, not kept for a device
        // that will never come.
        EXPECT_EQ(deferred.pendingLoops(), 0u);
        EXPECT_EQ(s.music->isPlaying(), musicPlaying) << "the model goes on as it was";
        // Stops here on a mismatch, since the loop below indexes both lists by the same i.
        ASSERT_EQ(calls.plays.size(), c.expectedPlays.size());
        for (std::size_t i = 0; i < calls.plays.size(); ++i) {
            EXPECT_EQ(calls.plays[i].source, s.music->sourceId());
            EXPECT_EQ(calls.plays[i].clip, c.expectedPlays[i].clip);
            EXPECT_EQ(calls.plays[i].loop, c.expectedPlays[i].loop);
            EXPECT_FLOAT_EQ(calls.plays[i].volume, c.expectedPlays[i].volume);
        }
        EXPECT_EQ(Log::Count(LogLevel::Warning, "runs silent"), c.opens ? 0u : 1u);

        // From now on every call goes straight to the device (or nowhere, when it failed).
        const std::size_t before = calls.plays.size();
        s.effects->PlayOneShot(s.click);
        s.music->SetMute(true);
        if (c.opens) {
            ASSERT_EQ(calls.plays.size(), before + 1);
            EXPECT_EQ(calls.plays.back().clip, "click");
            EXPECT_FALSE(calls.plays.back().loop);
            ASSERT_FALSE(calls.volumes.empty());
            EXPECT_EQ(calls.volumes.back(), std::make_pair(s.music->sourceId(), 0.f));
        }
        EXPECT_EQ(deferred.pendingLoops(), 0u);
        // True even when the opening failed: whether a source plays is decided by the source, not
        // by a device.
        EXPECT_TRUE(s.effects->isPlaying());
        // Destroying the sources stops them on the device the engine still holds.
        n->Destroy();
        w.Step(0.1f);
    }
}

TEST(DeferredAudioDevice, AnyCallTakesTheDeviceOverOnceItHasOpened) {
    Calls calls;
    TestWorld w;
    std::promise<DeferredAudioDevice::Opened> opening;
    w.engine().SetAudioDevice(std::make_unique<DeferredAudioDevice>(opening.get_future()));
    // Started while the future is still empty, so this loop has to wait.
    AudioSource* music = PlayMusic();

    DeferredAudioDevice::Opened opened;
    opened.device = std::make_unique<FakeDevice>(calls);
    opening.set_value(std::move(opened));
    auto click = Clip("click", 0.5f);
    music->PlayOneShot(click);  // no Poll() in between: the call itself takes the device over
    ASSERT_EQ(calls.plays.size(), 2u);
    EXPECT_EQ(calls.plays[0].clip, "music") << "the waiting loop first";
    EXPECT_EQ(calls.plays[1].clip, "click");
}

// The game went to the background while the device was still opening: it arrives paused,
// and the return resumes it.
TEST(DeferredAudioDevice, ADeviceThatArrivesWhileTheGameIsInTheBackgroundStartsPaused) {
    Calls calls;
    TestWorld w;
    std::promise<DeferredAudioDevice::Opened> opening;
    w.engine().SetAudioDevice(std::make_unique<DeferredAudioDevice>(opening.get_future()));
    PlayMusic();
    // No device exists yet to be told, so the pause must be remembered until one arrives.
    w.engine().SetPaused(true);
    DeferredAudioDevice::Opened opened;
    opened.device = std::make_unique<FakeDevice>(calls);
    opening.set_value(std::move(opened));
    w.engine().audioDevice().Poll();
    EXPECT_EQ(calls.pauses, (std::vector<bool>{true})) << "paused before its first voice";
    ASSERT_EQ(calls.plays.size(), 1u);
    w.engine().SetPaused(false);
    EXPECT_EQ(calls.pauses, (std::vector<bool>{true, false}));
}

TEST(DeferredAudioDevice, QuittingBeforeTheDeviceOpenedClosesItAndLogsAFailure) {
    for (bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "opened" : "failed");
        Log::Clear();
        Calls calls;
        std::promise<DeferredAudioDevice::Opened> opening;
        {
            // The world ends with this inner block, so the checks after it see what the shutdown
            // did. Calls stays outside because the device may write to it until then.
            TestWorld w;
            w.engine().SetAudioDevice(std::make_unique<DeferredAudioDevice>(opening.get_future()));
            PlayMusic();
            DeferredAudioDevice::Opened opened;
            if (opens) {
                opened.device = std::make_unique<FakeDevice>(calls);
            } else {
                opened.failure = "No sound device (no card): the game runs silent";
            }
            opening.set_value(std::move(opened));  // arrives, but no frame takes it over
        }
        EXPECT_TRUE(calls.plays.empty()) << "nothing starts while the game shuts down";
        // A failure is logged even though no Poll() ever collected it.
        EXPECT_EQ(Log::Count(LogLevel::Warning, "runs silent"), opens ? 0u : 1u);
    }
}

TEST(AudioClip, KeepsItsDurationWithoutItsSamples) {
    struct DurationCase {
        int rate;
        std::size_t samples;
        float seconds;
    };
    // Duration is samples divided by rate: 88200 / 44100 = 2 s and 11025 / 22050 = 0.5 s. A rate
    // of 0 must give 0 s rather than a division by zero.
    for (const DurationCase& c : std::vector<DurationCase>{{44100, 88200, 2.f}, {22050, 11025, 0.5f}, {44100, 0, 0.f}, {0, 100, 0.f}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.samples) + " samples");
        AudioClip clip;
        clip.name = "tone";
        clip.sampleRate = c.rate;
        clip.samples.assign(c.samples, 7);
        EXPECT_FLOAT_EQ(clip.Duration(), c.seconds);
        clip.ReleaseSamples();
        EXPECT_TRUE(clip.samples.empty());
        // Emptying a vector with clear() would leave its capacity, and so its memory, in place.
        EXPECT_EQ(clip.samples.capacity(), 0u) << "the memory itself is freed";
        // The sample count outlives the samples, and the duration still comes out right from it.
        EXPECT_EQ(clip.length(), c.samples);
        EXPECT_FLOAT_EQ(clip.Duration(), c.seconds);
        clip.ReleaseSamples();
        EXPECT_FLOAT_EQ(clip.Duration(), c.seconds) << "twice is harmless";
        EXPECT_EQ(clip.name, "tone");
    }
}

TEST(AudioClip, ASourceCountsAReleasedClipForItsWholeLength) {
    TestWorld w;
    Node* n = Node::Create("sound");
    auto* s = n->AddComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 1000;
    clip->samples.assign(1000, 5);
    // Released before it is played: a length read from the now empty samples would be 0 s, and the
    // source would not still be playing at 0.9 s. The clip lasts 1000 / 1000 = 1 s, so it has
    // ended by 1.1 s.
    clip->ReleaseSamples();
    s->PlayOneShot(clip);
    w.Step(0.9f);
    EXPECT_TRUE(s->isPlaying());
    w.Step(0.2f);
    EXPECT_FALSE(s->isPlaying());
}
