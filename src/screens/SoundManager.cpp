/*
 * Plays effects and music on two sources and mutes each one by its stored switch. Awake mutes
 * early; Start applies the switches again and starts the music when it is on. Both PlayAudioClip
 * overloads end in PlayOnce, which finds the clip through ClipOf. They differ when the source is
 * busy and isContinue is false: the effect overload drops the new sound, the cat overload cuts off
 * the old one.
 */
#include "screens/SoundManager.h"

#include "progress/Facade.h"

namespace {

struct Switches {
    int sound = 1;
    int music = 1;
};

// Prefers the live player data and falls back to the saved preferences, so it also works before
// the player data is made. 1 means on, and a preference that was never saved counts as on.
Switches Stored() {
    const ::PlayerData* data = Facade::HasInstance() ? Facade::Instance()->PlayerData : nullptr;
    if (data) return {data->SoundState(), data->MusicState()};
    return {engine::Prefs::GetInt(::PlayerData::key_SoundState, 1), engine::Prefs::GetInt(::PlayerData::key_MusicState, 1)};
}

}  // namespace

void SoundManager::Awake() {
    MonoSingleton<SoundManager>::Awake();
    // A second copy of the manager leaves here, before it touches its sources.
    if (IsDuplicate()) return;
    const Switches s = Stored();
    if (s.sound != 1 && SoundProcessor) SoundProcessor->SetMute(true);
    if (s.music != 1 && BackgroundProcessor) BackgroundProcessor->SetMute(true);
}

void SoundManager::Start() {
    const Switches s = Stored();
    const int sound = s.sound, music = s.music;
    // Read and applied again because the player data may have come into being since Awake, which
    // may have used the saved preferences.
    if (sound != 1 && SoundProcessor) SoundProcessor->SetMute(true);
    if (BackgroundProcessor) {
        if (music == 1) {
            // A source that started by itself already plays: starting it again would
            // restart the track a moment after it began.
            if (!BackgroundProcessor->isPlaying()) BackgroundProcessor->Play();
        } else {
            BackgroundProcessor->SetMute(true);
        }
    }
}

void SoundManager::SwitchMusic(bool b) {
    if (BackgroundProcessor) BackgroundProcessor->SetMute(!b);
}

void SoundManager::SwitchSound(bool b) {
    if (SoundProcessor) SoundProcessor->SetMute(!b);
}

engine::AudioClipRef SoundManager::ClipOf(SoundType type) const {
    for (const auto& e : AudioClips) {
        if (e.type == type) return e.clip;
    }
    return nullptr;
}

void SoundManager::PlayOnce(SoundType type) {
    // A sound without a clip plays nothing.
    if (engine::AudioClipRef clip = ClipOf(type); clip && SoundProcessor) SoundProcessor->PlayOneShot(clip);
}

void SoundManager::PlayAudioClip(SoundType type, bool isContinue) {
    if (!SoundProcessor) return;
    // A busy source drops the effect unless the caller passes true, as the button click does, so
    // quick clicks overlap instead of going missing.
    if (SoundProcessor->isPlaying() && !isContinue) return;
    PlayOnce(type);
}

void SoundManager::PlayAudioClip(TYPE_CAT type, bool isContinue) {
    if (!SoundProcessor) return;
    // Stopped first because PlayOneShot mixes the new clip over whatever is still playing.
    if (SoundProcessor->isPlaying() && !isContinue) StopSoundProcessor();
    PlayOnce(SoundOfCat(type));
}

void SoundManager::StopSoundProcessor() {
    if (SoundProcessor && SoundProcessor->isPlaying()) SoundProcessor->Stop();
}

// Both looks of a cat share one sound, so changing the skin keeps the voice. A kind without a case
// of its own gets the pink sound, so a new kind needs a case here to be heard differently.
SoundManager::SoundType SoundManager::SoundOfCat(TYPE_CAT type) {
    switch (type) {
        case TYPE_CAT::CALICO_BERRY:
        case TYPE_CAT::CALICO: return SoundType::CALICO_SOUND;
        case TYPE_CAT::BLACK:
        case TYPE_CAT::BLACK_SKIN: return SoundType::BLACK_SOUND;
        case TYPE_CAT::CLEVER:
        case TYPE_CAT::CLEVER_NYLON: return SoundType::CLEVER_SOUND;
        case TYPE_CAT::ELECTRIC:
        case TYPE_CAT::ELECTRIC_SKIN: return SoundType::ELECTRIC_SOUND;
        case TYPE_CAT::GREY:
        case TYPE_CAT::GREY_SKIN: return SoundType::GREY_SOUND;
        case TYPE_CAT::KITSUNE:
        case TYPE_CAT::KITSUNEMASK: return SoundType::KITSUNE_SOUND;
        case TYPE_CAT::MANEKI_NEKO:
        case TYPE_CAT::MANEKI_NEKO2: return SoundType::MANEKI_NEKO_SOUND;
        case TYPE_CAT::PERSIAN:
        case TYPE_CAT::PERSIAN_HAT: return SoundType::PERSIAN_SOUND;
        case TYPE_CAT::PINK:
        case TYPE_CAT::PINK_BURGER: return SoundType::PINK_SOUND;
        case TYPE_CAT::SIAMESE:
        case TYPE_CAT::SIAMESE_SKIN: return SoundType::SIAMESE_SOUND;
        case TYPE_CAT::BOOM:
        case TYPE_CAT::BOOM_SKIN: return SoundType::BOOM_SOUND;
        default: return SoundType::PINK_SOUND;  // DAIRY_HAT, WHITE_SPIDER, NULL, unnamed numbers
    }
}

std::string_view SoundManager::NameOf(SoundType type) {
    // The cast turns a negative number into a huge one, so a single comparison guards both ends:
    // -1 and 22 give "?", while 21 gives "LOOP_BACK_01".
    auto i = static_cast<std::size_t>(type);
    return i < kSoundNames.size() ? kSoundNames[i] : std::string_view("?");
}
