// The sound manager: the two rules of PlayAudioClip, the cat-kind sounds, the switches.
#include <gtest/gtest.h>

#include "screens/SoundManager.h"
#include "support/GameWorld.h"

using namespace engine;
using ST = SoundManager::SoundType;

namespace {

// A hand-made level keeps the board small. No switches are stored, so the tests that use this as
// it stands run with the defaults.
GameWorld::Options Quiet() {
    GameWorld::Options o;
    o.levels[1] = GameWorld::Level({"AB..", "BA.."}, {"BA..", "AB.."});
    return o;
}

}  // namespace

// The second argument means different things in the two overloads. With false, an effect is
// dropped while the source is busy, whereas a cat sound stops the source and plays. With true,
// both play over what is sounding.
TEST(SoundManager, AnEffectWaitsForABusySourceUnlessItMayPlayOverAndACatSoundCutsTheOthersOff) {
    GameWorld g(Quiet());
    SoundManager* sm = SoundManager::Instance();
    g.Step(2);  // whatever the start played is over
    ASSERT_FALSE(sm->SoundProcessor->isPlaying());

    // No time passes after this call, so the win sound keeps the source busy for all the checks
    // that follow.
    sm->PlayAudioClip(ST::WIN, true);
    ASSERT_TRUE(sm->SoundProcessor->isPlaying());
    sm->PlayAudioClip(ST::CLICK, false);
    EXPECT_EQ(g.Played("CLICK"), 0) << "dropped: the source is busy";
    sm->PlayAudioClip(ST::CLICK, true);
    EXPECT_EQ(g.Played("CLICK"), 1);

    // A cat sound that may not play over stops what sounds, then plays.
    const int id = sm->SoundProcessor->sourceId();
    sm->PlayAudioClip(TYPE_CAT::PINK_BURGER, false);
    // Stops are counted for each source, so the count stays at 1 when the next cat sound plays
    // over this one.
    EXPECT_EQ(g.Stops(id), 1);
    EXPECT_EQ(g.Sounds().back(), "sfx/PINK_SOUND");
    sm->PlayAudioClip(TYPE_CAT::BLACK, true);
    EXPECT_EQ(g.Stops(id), 1) << "may play over: nothing stopped";
    EXPECT_EQ(g.Sounds().back(), "sfx/BLACK_SOUND");
}

TEST(SoundManager, EveryCatKindHasItsSoundAndTheRestSoundPink) {
    // The two looks of a kind share one sound. The last four entries have no sound of their own
    // and fall back to the pink one, among them NULL_ and the number 2. SoundOfCat is static, so
    // no world is needed.
    const std::pair<TYPE_CAT, ST> table[] = {
        {TYPE_CAT::CALICO_BERRY, ST::CALICO_SOUND},   {TYPE_CAT::CALICO, ST::CALICO_SOUND},
        {TYPE_CAT::BLACK, ST::BLACK_SOUND},           {TYPE_CAT::BLACK_SKIN, ST::BLACK_SOUND},
        {TYPE_CAT::CLEVER, ST::CLEVER_SOUND},         {TYPE_CAT::CLEVER_NYLON, ST::CLEVER_SOUND},
        {TYPE_CAT::ELECTRIC, ST::ELECTRIC_SOUND},     {TYPE_CAT::ELECTRIC_SKIN, ST::ELECTRIC_SOUND},
        {TYPE_CAT::GREY, ST::GREY_SOUND},             {TYPE_CAT::GREY_SKIN, ST::GREY_SOUND},
        {TYPE_CAT::KITSUNE, ST::KITSUNE_SOUND},       {TYPE_CAT::KITSUNEMASK, ST::KITSUNE_SOUND},
        {TYPE_CAT::MANEKI_NEKO, ST::MANEKI_NEKO_SOUND}, {TYPE_CAT::MANEKI_NEKO2, ST::MANEKI_NEKO_SOUND},
        {TYPE_CAT::PERSIAN, ST::PERSIAN_SOUND},       {TYPE_CAT::PERSIAN_HAT, ST::PERSIAN_SOUND},
        {TYPE_CAT::PINK, ST::PINK_SOUND},             {TYPE_CAT::PINK_BURGER, ST::PINK_SOUND},
        {TYPE_CAT::SIAMESE, ST::SIAMESE_SOUND},       {TYPE_CAT::SIAMESE_SKIN, ST::SIAMESE_SOUND},
        {TYPE_CAT::BOOM, ST::BOOM_SOUND},             {TYPE_CAT::BOOM_SKIN, ST::BOOM_SOUND},
        {TYPE_CAT::DAIRY_HAT, ST::PINK_SOUND},        {TYPE_CAT::WHITE_SPIDER, ST::PINK_SOUND},
        {TYPE_CAT::NULL_, ST::PINK_SOUND},            {ToTypeCat(2), ST::PINK_SOUND},
    };
    for (const auto& [kind, sound] : table) EXPECT_EQ(SoundManager::SoundOfCat(kind), sound) << ToInt(kind);
}

TEST(SoundManager, TheStoredSwitchesMuteTheSourcesAtStartAndTheSwitchesUnmuteThemAtOnce) {
    struct Case {
        int sound, music;
    };
    // Both 0 and -1 stand for off: only a stored 1 leaves a source unmuted. Each case boots a new
    // world because the stored switches are read at the start.
    for (const Case& c : {Case{1, 1}, Case{-1, 1}, Case{1, 0}, Case{-1, -1}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << ", music " << c.music);
        GameWorld::Options o = Quiet();
        o.prefs = {{"SoundState", c.sound}, {"MusicState", c.music}};
        GameWorld g(o);
        SoundManager* sm = SoundManager::Instance();
        EXPECT_EQ(sm->SoundProcessor->mute(), c.sound != 1);
        EXPECT_EQ(sm->BackgroundProcessor->mute(), c.music != 1);
        EXPECT_EQ(g.MusicStarts(), 1) << "started once, by itself: the manager does not restart it";
        EXPECT_TRUE(sm->BackgroundProcessor->isPlaying()) << "a muted source keeps running";
        // Muting shows as a volume of 0 on a source that goes on running, so unmuting can bring
        // the music back in the middle without a second start.
        EXPECT_EQ(g.LastVolume("music/main"), c.music == 1 ? sm->BackgroundProcessor->volume : 0.f);

        sm->PlayAudioClip(ST::CLICK, true);
        EXPECT_EQ(g.LastVolume("sfx/CLICK"), c.sound == 1 ? 1.f : 0.f) << "played, heard or not";
        // Both switches are turned on in every case, also where they were on already, and the
        // result has to be the same.
        sm->SwitchSound(true);
        sm->SwitchMusic(true);
        sm->PlayAudioClip(ST::CLICK, true);
        EXPECT_EQ(g.LastVolume("sfx/CLICK"), 1.f);
        EXPECT_FALSE(sm->BackgroundProcessor->mute());
        EXPECT_EQ(g.MusicStarts(), 1) << "switching never restarts the music";
    }
}

TEST(SoundManager, EverySoundThatIsPlayedHasAClipAndASoundWithoutOneIsSilent) {
    GameWorld g(Quiet());
    SoundManager* sm = SoundManager::Instance();
    for (ST played : {ST::CLICK, ST::WIN, ST::FULL_4CAT, ST::GETGIFT}) EXPECT_NE(sm->ClipOf(played), nullptr);
    // The position of a name is cast to the sound type, so kSoundNames must keep the order of the
    // enum.
    for (std::size_t i = 0; i < SoundManager::kSoundNames.size(); ++i) {
        EXPECT_NE(sm->ClipOf(static_cast<ST>(i)), nullptr) << SoundManager::kSoundNames[i];
    }
    EXPECT_NE(sm->BackgroundProcessor->clip, nullptr);
    EXPECT_TRUE(sm->BackgroundProcessor->loop);
    // Emptying the list leaves every sound without a clip for the rest of this world, so it is
    // done last. Both overloads must then return quietly and add nothing to the sounds played.
    sm->AudioClips.clear();
    const std::size_t before = g.Sounds().size();
    sm->PlayAudioClip(ST::WIN, true);
    sm->PlayAudioClip(TYPE_CAT::GREY, false);
    EXPECT_EQ(g.Sounds().size(), before);
}
