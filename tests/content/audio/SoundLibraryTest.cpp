/*
 * Judges the game's sound clips by arithmetic on their samples: length, peak, loudness, edges,
 * loop seams and how far the voices lie apart. Many of the tests read the shared clips from
 * SoundLibrary::All(), and the later ones compare those, sample for sample, with clips built again
 * by name, in bulk or on demand. Tests that load through Resources first set up a TestWorld and
 * call RegisterSoundLibrary(). The helpers at the top turn effect names into clip names, find
 * shared clips and measure level and typical sample-to-sample change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "synth/Loudness.h"
#include "content/audio/SoundLibrary.h"
#include "content/audio/SoundMeasures.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Full scale is 32768, and 32768 times 10^(-1/20) is about 29204.
constexpr int kCeiling = 29204;  // -1 dBFS

// These two clips repeat, so they must keep their level right up to both ends; they are held to
// the seam test instead of the one that wants silence at the edges.
bool IsLoop(const std::string& name) { return name == "music/main" || name == "sfx/LOOP_BACK_01"; }

std::string ClipName(std::string_view effect) { return "sfx/" + std::string(effect); }

// The literals last as long as the program, so these views can serve as map keys in the voice
// test. A voice added to the sound table belongs here too, or the count in the first test no
// longer matches.
const std::vector<std::string_view> kVoices = {
    "PERSIAN_SOUND", "BROWN_SOUND",  "MANEKI_NEKO_SOUND", "SIAMESE_SOUND", "CALICO_SOUND",
    "FROG_SOUND",    "PURPLE_SOUND", "ELECTRIC_SOUND",    "KITSUNE_SOUND", "BLACK_SOUND",
    "WHITE_SOUND",   "CLEVER_SOUND", "GREY_SOUND",        "BOOM_SOUND",    "PINK_SOUND",
};

// Hands out a reference, so the clip has to stay owned elsewhere after All() returns. An unknown
// name throws, which fails the calling test with that name as the message.
const AudioClip& Shared(const std::string& name) {
    for (const auto& clip : SoundLibrary::All()) {
        if (clip->name == name) return *clip;
    }
    throw std::out_of_range(name);
}

// Root of the mean square over a window. The caller keeps from + count within the vector and count
// above zero, as neither is checked. The sum is a double because one square can reach 2^30, so an
// int total would overflow after a few loud samples. The samples 3, -3, 3, -3 give 3.
float RmsOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
    double e = 0;
    for (std::size_t i = from; i < from + count; ++i) e += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(e / static_cast<double>(count)));
}

// The value below which a share `p` of the clip's absolute sample-to-sample changes fall
// (`order` 1: steps, 2: changes of step).
float ChangePercentile(const std::vector<std::int16_t>& s, int order, float p) {
    // Both orders start at the third sample, so the very first step is left out of order 1 as
    // well. For the samples 0, 3, 10 the single entry is 7 for order 1 and 7 - 3 = 4 for order 2.
    std::vector<int> d;
    for (std::size_t i = 2; i < s.size(); ++i) {
        int step = s[i] - s[i - 1];
        d.push_back(std::abs(order == 1 ? step : step - (s[i - 1] - s[i - 2])));
    }
    // Puts just the wanted rank in place, without a full sort: with 1001 entries and p = 0.99 that
    // is index 990. The return below must use the same index, as its neighbours are only partly
    // ordered. At least three samples are needed, since size() - 1 of an empty list wraps round.
    std::nth_element(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(p * (d.size() - 1)), d.end());
    return static_cast<float>(d[static_cast<std::size_t>(p * (d.size() - 1))]);
}

}  // namespace

TEST(SoundLibrary, RegistersEveryEffectAndTheMusicWithSensibleLengths) {
    TestWorld world;
    RegisterSoundLibrary();
    struct Case {
        std::string name;
        float min, max;  // seconds
    };
    std::vector<Case> cases = {
        {"sfx/CLICK", 0.02f, 0.15f},    {"sfx/WIN", 1.5f, 2.5f},       {"sfx/GETGIFT", 1.0f, 2.5f},
        {"sfx/FULL_4CAT", 0.7f, 1.3f},  {"sfx/CAT_MOVE", 0.08f, 0.35f}, {"sfx/BONUS", 0.25f, 1.0f},
        {"sfx/LOOP_BACK_01", 4, 12},    {"music/main", 16, 32},
    };
    for (auto voice : kVoices) cases.push_back({ClipName(voice), 0.15f, 1.6f});
    // Eight listed cases and fifteen voices make 23, so the table must hold 22 effects, the extra
    // one being the music. A new effect without a length range stops the test here.
    ASSERT_EQ(cases.size(), SoundLibrary::kEffects.size() + 1) << "every sound in the table";
    for (const auto& c : cases) {
        auto clip = Resources::LoadClip(c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->sampleRate, 44100) << c.name;
        EXPECT_GE(clip->Duration(), c.min) << c.name;
        EXPECT_LE(clip->Duration(), c.max) << c.name;
    }
    // Table entries carry no folder, hence ClipName. This pins the click as the first entry and
    // two loads of one name as the same clip.
    EXPECT_EQ(Resources::LoadClip(ClipName(SoundLibrary::kEffects.front())), Resources::LoadClip("sfx/CLICK"));

    // An unknown name yields a result that tests false, not an exception or a substitute clip.
    EXPECT_FALSE(SoundLibrary::Build("sfx/NOT_A_SOUND"));
    EXPECT_FALSE(SoundLibrary::Build("CLICK")) << "names carry their folder";
    EXPECT_FALSE(SoundLibrary::Build("music/other"));
    EXPECT_FALSE(SoundLibrary::Build(""));
}

TEST(SoundLibrary, LevelsAreSafeAndMatched) {
    std::map<std::string, float> loudness;
    for (const auto& clip : SoundLibrary::All()) {
        const auto& s = clip->samples;
        ASSERT_FALSE(s.empty()) << clip->name;
        int peak = 0;
        double sum = 0;
        for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v))), sum += v;
        EXPECT_LT(peak, kCeiling) << clip->name << ": peak above -1 dBFS (clipping on playback)";
        // Integer division makes the floor 3650, about 18 dB under the ceiling.
        EXPECT_GT(peak, kCeiling / 8) << clip->name << ": barely audible";
        // The mean of all samples exposes a constant offset; it must stay under 3 units of the
        // 32768 full scale.
        EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 3.0) << clip->name << ": DC offset";
        loudness[clip->name] = audio::Loudness::Of(std::span<const std::int16_t>(s));
    }
    // The effects that mark events sound equally loud; the click and the hop sit under them.
    std::vector<std::string> events = {"sfx/WIN", "sfx/GETGIFT", "sfx/FULL_4CAT", "sfx/BONUS"};
    for (auto voice : kVoices) events.push_back(ClipName(voice));
    float loudest = -100, softest = 0;
    // A name that All() did not supply would read as 0 dB here, because the map's operator[]
    // inserts a zero; that lifts loudest to at least 0 and widens the spread.
    for (const auto& name : events) loudest = std::max(loudest, loudness[name]), softest = std::min(softest, loudness[name]);
    EXPECT_LE(loudest - softest, 3) << "event sounds within 3 dB of each other";
    for (const char* quiet : {"sfx/CLICK", "sfx/CAT_MOVE"}) {
        // With the softest event at -20 dB, a quiet effect has to lie between -32 and -22 dB.
        EXPECT_LT(loudness[quiet], softest - 2) << quiet;
        EXPECT_GT(loudness[quiet], softest - 12) << quiet << " still clearly heard";
    }
    // The music is a bed under everything.
    for (const auto& [name, db] : loudness) {
        if (name != "music/main") {
            EXPECT_GT(db, loudness["music/main"] + 3) << name;
        }
    }
}

TEST(SoundLibrary, EffectsStartAndEndAtRest) {
    for (const auto& clip : SoundLibrary::All()) {
        if (IsLoop(clip->name)) continue;
        const auto& s = clip->samples;
        int peak = 0;
        for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // The outermost samples get a fixed limit, whereas the one below scales with the clip's
        // peak.
        EXPECT_LE(std::abs(s.front()), 8) << clip->name;
        EXPECT_LE(std::abs(s.back()), 8) << clip->name;
        // The first and last few samples rise from and fall to silence: no click.
        for (int k = 0; k < 5; ++k) {
            // A peak of 20000 allows 400 here. The indexing relies on a clip having at least five
            // samples.
            EXPECT_LE(std::abs(s[k]), peak / 50) << clip->name << " starts on a step, sample " << k;
            EXPECT_LE(std::abs(s[s.size() - 1 - k]), peak / 50) << clip->name << " stops on a step, sample " << k;
        }
    }
}

TEST(SoundLibrary, LoopsWrapWithoutASeam) {
    for (const char* name : {"music/main", "sfx/LOOP_BACK_01"}) {
        auto clip = SoundLibrary::Build(name);
        const auto& s = clip->samples;
        const std::size_t n = s.size();
        // The wrap from the last sample to the first is an ordinary step, in value and slope.
        int jump = s.front() - s.back();
        // The slope just after the wrap minus the slope just before it. If a loop ends 10, 14 and
        // begins 17, 20, the jump is 3 and the slope change is 3 - 4 = -1. Both are held to the
        // clip's own 99th percentile, so a bright loop may step further than a dull one.
        int slopeJump = (s[1] - s[0]) - (s[n - 1] - s[n - 2]);
        EXPECT_LE(std::abs(jump), ChangePercentile(s, 1, 0.99f)) << name;
        EXPECT_LE(std::abs(slopeJump), ChangePercentile(s, 2, 0.99f)) << name;
        // And no fade on either side of it: the level at the edges is the level beside them.
        const std::size_t w = 44100 * 3 / 100;  // 30 ms
        // The window w is 1323 samples, and half the RMS is a drop of about 6 dB. The loop must
        // hold at least two windows, or n - 2 * w wraps round.
        EXPECT_GT(RmsOf(s, n - w, w), 0.5f * RmsOf(s, n - 2 * w, w)) << name << " fades out at its end";
        EXPECT_GT(RmsOf(s, 0, w), 0.5f * RmsOf(s, w, w)) << name << " fades in at its start";
        // Tunes fill their whole length (no silent stretch anywhere).
        float whole = RmsOf(s, 0, n);
        // Windows of 4410 samples last a tenth of a second, and each must stay within 20 dB of the
        // whole loop's level. A remainder shorter than a window is not measured here.
        for (std::size_t at = 0; at + 4410 <= n; at += 4410) EXPECT_GT(RmsOf(s, at, 4410), 0.1f * whole) << name << " at " << at;
    }
}

TEST(SoundLibrary, CatVoicesArePairwiseDistinct) {
    std::map<std::string_view, SoundMeasures> m;
    std::string table = "\n";
    for (auto voice : kVoices) {
        m[voice] = SoundMeasures::Of(Shared(ClipName(voice)));
        // Pads names to 20 columns: MANEKI_NEKO_SOUND has 17 characters and gets 3 spaces. A name
        // longer than 20 would make the unsigned subtraction wrap.
        table += std::string(voice) + std::string(20 - voice.size(), ' ') + m[voice].Row() + "\n";
    }
    for (std::size_t i = 0; i < kVoices.size(); ++i) {
        // Starting j after i compares each pair once, 105 pairs for fifteen voices.
        for (std::size_t j = i + 1; j < kVoices.size(); ++j) {
            EXPECT_GE(SoundMeasures::Distance(m[kVoices[i]], m[kVoices[j]]), 1.f)
                << kVoices[i] << " and " << kVoices[j] << " sound alike" << table;
        }
    }
    // Each family's character shows in the measures.
    for (auto voice : kVoices) {
        // Zero means no pitch was found, and a Persian at zero would pass the comparison below, so
        // this is checked for every voice.
        EXPECT_GT(m[voice].pitch, 0) << voice << " has no clear pitch" << table;
        if (voice != "PERSIAN_SOUND") {
            EXPECT_LT(m["PERSIAN_SOUND"].pitch, m[voice].pitch) << "the deepest is the Persian's" << table;
        }
        if (voice != "WHITE_SOUND") {
            EXPECT_GT(m["WHITE_SOUND"].pitch, m[voice].pitch) << "the tiny squeak is the highest" << table;
            EXPECT_LT(m["WHITE_SOUND"].seconds, m[voice].seconds) << "and the shortest" << table;
        }
    }
    EXPECT_GE(m["GREY_SOUND"].bursts, 6) << "a trill flutters" << table;
    EXPECT_GE(m["KITSUNE_SOUND"].bursts, 2) << "yip-yip" << table;
    EXPECT_GE(m["FROG_SOUND"].bursts, 3) << "rib-bit, then the mew" << table;
    EXPECT_GT(m["CLEVER_SOUND"].pitchTrend, 4) << "a rising question" << table;
    EXPECT_GT(m["SIAMESE_SOUND"].seconds, 0.9f) << "a long yowl" << table;
}

TEST(SoundLibrary, SameSamplesEveryTimeOnAnyNumberOfThreads) {
    const auto& shared = SoundLibrary::All();
    auto single = SoundLibrary::BuildAll(1);
    ASSERT_EQ(single.size(), shared.size());
    for (std::size_t i = 0; i < shared.size(); ++i) {
        // Clips are matched by index, so a bulk build must also keep the order of All().
        EXPECT_EQ(single[i]->name, shared[i]->name);
        // Comparing inside EXPECT_TRUE keeps the sample arrays out of the failure message.
        EXPECT_TRUE(single[i]->samples == shared[i]->samples) << shared[i]->name;
        EXPECT_TRUE(SoundLibrary::Build(shared[i]->name)->samples == shared[i]->samples) << shared[i]->name;
    }
    // A second engine gets the very same clips, made once.
    TestWorld first;
    RegisterSoundLibrary();
    auto win = Resources::LoadClip("sfx/WIN");
    // The first world is still alive here, so both engines are registered at once when the clips
    // are compared.
    TestWorld second;
    RegisterSoundLibrary();
    EXPECT_EQ(Resources::LoadClip("sfx/WIN"), win);
}

TEST(SoundLibrary, WithoutSamplesEveryClipKeepsItsNameAndLength) {
    const auto& shared = SoundLibrary::All();
    auto bare = SoundLibrary::BuildAll(2, false);
    ASSERT_EQ(bare.size(), shared.size());
    for (std::size_t i = 0; i < shared.size(); ++i) {
        SCOPED_TRACE(shared[i]->name);
        ASSERT_FALSE(shared[i]->samples.empty()) << "the process's own clips keep their samples";
        EXPECT_EQ(bare[i]->name, shared[i]->name);
        EXPECT_TRUE(bare[i]->samples.empty());
        EXPECT_EQ(bare[i]->sampleRate, shared[i]->sampleRate);
        // With no samples to count, length() has to come from elsewhere in the clip; the shared
        // clip's sample count is the reference.
        EXPECT_EQ(bare[i]->length(), shared[i]->samples.size());
        EXPECT_GT(bare[i]->Duration(), 0.f);
        EXPECT_FLOAT_EQ(bare[i]->Duration(), shared[i]->Duration());
    }
}

// Without a head start (a headless run, the browser), the clips wait to be needed: a loop is
// never made to be played into no device, a one-shot is made when played (its length times
// the audio model), and what is made sounds the same as the head start's.
TEST(SoundLibrary, WaitingClipsAreMadeWhenFirstNeededAndSoundTheSame) {
    TestWorld world;
    RegisterSoundLibrary();
    for (const auto& clip : SoundLibrary::Waiting()) {
        EXPECT_EQ(Resources::LoadClip(clip->name), clip) << "registered as they are";
        EXPECT_TRUE(clip->waiting()) << clip->name << " was made before it was needed";
    }
    auto music = Resources::LoadClip("music/main"), win = Resources::LoadClip("sfx/WIN");
    Node* n = Node::Create("Source", &world.engine().root());
    auto* source = n->AddComponent<AudioSource>();
    source->clip = music;
    source->loop = true;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // The source already counts as playing, so its state must not depend on the samples being
    // there.
    EXPECT_TRUE(music->waiting()) << "a loop into no sound device needs no samples";
    source->PlayOneShot(win);
    // Checked without a Step in between, so PlayOneShot itself has to make the samples.
    EXPECT_FALSE(win->waiting());
    EXPECT_TRUE(Resources::LoadClip("sfx/CLICK")->waiting()) << "only what was played";
    EXPECT_TRUE(win->samples == Shared("sfx/WIN").samples);
    world.Step(win->Duration() - 0.1f);
    EXPECT_TRUE(source->isPlaying());

    // The page's idle time: the screens' effects first, then the music, then the rest.
    std::vector<std::string> order;
    // Each pass makes something, and the scan finds out what: a clip that no longer waits and is
    // not yet in the list. The win sound is skipped because PlayOneShot made it earlier, which is
    // why the final count is one short of Waiting().
    while (SoundLibrary::MakeNext()) {
        for (const auto& clip : SoundLibrary::Waiting()) {
            if (!clip->waiting() && std::find(order.begin(), order.end(), clip->name) == order.end() &&
                clip->name != "sfx/WIN") {
                order.push_back(clip->name);
            }
        }
        ASSERT_LE(order.size(), SoundLibrary::Waiting().size()) << "MakeNext ends";
    }
    ASSERT_EQ(order.size(), SoundLibrary::Waiting().size() - 1);
    // Only the first three places are fixed; the remaining clips may follow in any order.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"sfx/CLICK", "sfx/FULL_4CAT", "music/main"}));
    for (const auto& clip : SoundLibrary::Waiting()) {
        SCOPED_TRACE(clip->name);
        EXPECT_TRUE(clip->samples == Shared(clip->name).samples);
        EXPECT_EQ(clip->sampleRate, Shared(clip->name).sampleRate);
    }
}
