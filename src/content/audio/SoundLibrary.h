#pragma once
// Every sound of the game, made in code and registered by name in the current engine's
// resources: "sfx/" + the effect's name ("sfx/CLICK", ..., "sfx/LOOP_BACK_01") and
// "music/main". The clips are the same on every run, so they are made once per process and
// shared by every engine (the tests start many). A run with a sound device makes them all at
// start-up, on a thread (Prepare); any other run registers clips that are made when first
// needed: a headless run makes only the few effects it plays (their lengths time the audio
// model) and never the music; the browser makes them one by one while the game idles.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

class SoundLibrary {
public:
    // In the order of the game's sound enumeration.
    static constexpr std::array<std::string_view, 22> kEffects{
        "CLICK",          "WIN",           "GETGIFT",           "FULL_4CAT",     "CAT_MOVE",     "BONUS",
        "PERSIAN_SOUND",  "BROWN_SOUND",   "MANEKI_NEKO_SOUND", "SIAMESE_SOUND", "CALICO_SOUND", "FROG_SOUND",
        "PURPLE_SOUND",   "ELECTRIC_SOUND", "KITSUNE_SOUND",    "BLACK_SOUND",   "WHITE_SOUND",  "CLEVER_SOUND",
        "GREY_SOUND",     "BOOM_SOUND",    "PINK_SOUND",        "LOOP_BACK_01",
    };
    static constexpr std::string_view kMusic = "music/main";

    // A fresh clip for a resource name ("sfx/WIN", "music/main"); null for any other name.
    static std::shared_ptr<engine::AudioClip> Build(std::string_view clipName);
    // Every clip afresh, effects in enumeration order then the music. The clips do not
    // depend on each other, so up to `workers` threads make them (the calling thread always
    // helps; where no thread can be started it makes them all); the result is the same.
    // Without samples, each clip keeps its name and length (all the audio model needs) and
    // its samples are freed as soon as it is made.
    static std::vector<engine::AudioClipRef> BuildAll(int workers, bool withSamples = true);
    // BuildAll once per process, on as many threads as help (at most four); after Prepare(),
    // what that started, waited for. The memory the making freed goes back to the system.
    static const std::vector<engine::AudioClipRef>& All();
    // Starts the one BuildAll of the process on a thread of its own, so that the sounds are
    // made while the program does other start-up work (opening a window takes longer than
    // making them). `sound` false (no sound device) starts nothing: its clips wait to be
    // needed. Without threads, or once All() was asked, it does nothing.
    static void Prepare(bool sound = true);
    // The process's clips that are made when first needed (AudioClip::Realise), one per sound
    // in the order of All(); made once, shared by every engine.
    static const std::vector<engine::AudioClipRef>& Waiting();
    // Registers every clip in the current engine: All() when Prepare started making them,
    // otherwise Waiting().
    static void Register();
    // Makes the next waiting clip of the current engine's in the order the game needs them
    // (the effects it plays, then the music, then the rest); false once none is waiting.
    static bool MakeNext();
};

void RegisterSoundLibrary();
