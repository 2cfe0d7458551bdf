#pragma once
// The game's sound effects and its background music, on two sources: one plays every
// effect (one-shot, overlapping), the other the music. Effects are named by SoundType and
// found in the clip list; cat kinds map to the sound of their cat. The settings switches
// mute and unmute the two sources; a muted source keeps running silently.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "board/TYPE_CAT.h"
#include "common/MonoSingleton.h"

class SoundManager : public MonoSingleton<SoundManager> {
public:
    enum class SoundType : std::int32_t {
        CLICK = 0,
        WIN = 1,
        GETGIFT = 2,
        FULL_4CAT = 3,
        CAT_MOVE = 4,
        BONUS = 5,
        PERSIAN_SOUND = 6,
        BROWN_SOUND = 7,
        MANEKI_NEKO_SOUND = 8,
        SIAMESE_SOUND = 9,
        CALICO_SOUND = 10,
        FROG_SOUND = 11,
        PURPLE_SOUND = 12,
        ELECTRIC_SOUND = 13,
        KITSUNE_SOUND = 14,
        BLACK_SOUND = 15,
        WHITE_SOUND = 16,
        CLEVER_SOUND = 17,
        GREY_SOUND = 18,
        BOOM_SOUND = 19,
        PINK_SOUND = 20,
        LOOP_BACK_01 = 21,
    };
    static constexpr std::array<std::string_view, 22> kSoundNames{
        "CLICK",         "WIN",           "GETGIFT",           "FULL_4CAT",     "CAT_MOVE",     "BONUS",
        "PERSIAN_SOUND", "BROWN_SOUND",   "MANEKI_NEKO_SOUND", "SIAMESE_SOUND", "CALICO_SOUND", "FROG_SOUND",
        "PURPLE_SOUND",  "ELECTRIC_SOUND", "KITSUNE_SOUND",    "BLACK_SOUND",   "WHITE_SOUND",  "CLEVER_SOUND",
        "GREY_SOUND",    "BOOM_SOUND",    "PINK_SOUND",        "LOOP_BACK_01",
    };

    struct SoundAudioClip {
        SoundType type = SoundType::CLICK;
        engine::AudioClipRef clip;
    };

    engine::AudioSource* SoundProcessor = nullptr;
    engine::AudioSource* BackgroundProcessor = nullptr;
    std::vector<SoundAudioClip> AudioClips;  // the first entry of a type wins

    // Mutes what the stored switches have off as soon as it exists, so a music source that
    // starts by itself is never heard for a frame.
    void Awake() override;
    // Applies the stored switches: effects muted unless sound is on; music started when on,
    // muted otherwise.
    void Start() override;

    void SwitchMusic(bool b);
    void SwitchSound(bool b);
    // Plays an effect once; dropped when the effects source is busy and isContinue is false.
    void PlayAudioClip(SoundType type, bool isContinue);
    // Plays the sound of a cat kind once; with isContinue false it first cuts off whatever
    // the effects source plays.
    void PlayAudioClip(TYPE_CAT type, bool isContinue);
    void StopSoundProcessor();

    static SoundType SoundOfCat(TYPE_CAT type);
    static std::string_view NameOf(SoundType type);
    // The clip of an effect, or null when the list has none.
    engine::AudioClipRef ClipOf(SoundType type) const;

private:
    void PlayOnce(SoundType type);
};
