#include "content/audio/SoundLibrary.h"

#include <algorithm>
#include <future>
#include <string>
#include <system_error>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "content/audio/CatVoiceRecipes.h"
#include "content/audio/EffectRecipes.h"
#include "content/audio/MusicRecipes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/TaskRun.h"

using namespace audio;

namespace {

engine::AudioClip Make(std::string_view effect) {
    if (effect == "CLICK") return EffectRecipes::Click();
    if (effect == "WIN") return EffectRecipes::Win();
    if (effect == "GETGIFT") return EffectRecipes::GetGift();
    if (effect == "FULL_4CAT") return EffectRecipes::FullCage();
    if (effect == "CAT_MOVE") return EffectRecipes::CatMove();
    if (effect == "BONUS") return EffectRecipes::Bonus();
    if (effect == "LOOP_BACK_01") return MusicRecipes::ShortLoop();
    return CatVoiceRecipes::Build(effect);
}

}  // namespace

std::shared_ptr<engine::AudioClip> SoundLibrary::Build(std::string_view clipName) {
    if (clipName == kMusic) return std::make_shared<engine::AudioClip>(MusicRecipes::Main());
    constexpr std::string_view prefix = "sfx/";
    if (!clipName.starts_with(prefix)) return nullptr;
    std::string_view effect = clipName.substr(prefix.size());
    for (auto name : kEffects) {
        if (name == effect) return std::make_shared<engine::AudioClip>(Make(effect));
    }
    return nullptr;
}

std::vector<engine::AudioClipRef> SoundLibrary::BuildAll(int workers, bool withSamples) {
    std::vector<std::string> names;
    for (auto name : kEffects) names.push_back("sfx/" + std::string(name));
    names.emplace_back(kMusic);
    // The two loops take longest; started first, they finish alongside the rest.
    std::vector<std::size_t> order;
    order.push_back(names.size() - 1);
    order.push_back(names.size() - 2);
    for (std::size_t i = 0; i + 2 < names.size(); ++i) order.push_back(i);

    std::vector<engine::AudioClipRef> clips(names.size());
    const engine::TaskRun run = engine::RunTasks(order.size(), workers, [&](std::size_t k) {
        auto clip = Build(names[order[k]]);
        if (!withSamples) clip->ReleaseSamples();
        clips[order[k]] = std::move(clip);
    });
    // A sound that could not be made (out of memory) stays silent, said on this thread, as a
    // picture that cannot be drawn stays empty: the game plays on without it.
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (!run.Failed(k)) continue;
        const std::string& name = names[order[k]];
        engine::Log::Error("Sound " + name + " cannot be made: " + run.What(k) + "; it stays silent");
        auto silent = std::make_shared<engine::AudioClip>();
        silent->name = name;
        clips[order[k]] = std::move(silent);
    }
    return clips;
}

namespace {

int Workers() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

// The synthesis frees far more than it keeps (every intermediate buffer, on four threads whose
// arenas the allocator would otherwise hold on to): give that back once the clips are made.
std::vector<engine::AudioClipRef> Trimmed(std::vector<engine::AudioClipRef> clips) {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    return clips;
}

// The build Prepare() started; taken by All(), or joined at exit when nothing asked.
std::future<std::vector<engine::AudioClipRef>>& Prepared() {
    static std::future<std::vector<engine::AudioClipRef>> f;
    return f;
}
bool g_allAsked = false;  // both are called on the main thread
bool g_prepared = false;  // Prepare started the making

}  // namespace

const std::vector<engine::AudioClipRef>& SoundLibrary::All() {
    g_allAsked = true;
    static const std::vector<engine::AudioClipRef> clips =
        Prepared().valid() ? Prepared().get() : Trimmed(BuildAll(Workers()));
    return clips;
}

void SoundLibrary::Prepare(bool sound) {
    auto& f = Prepared();
    if (!sound || f.valid() || g_allAsked) return;
    try {
        f = std::async(std::launch::async, [] { return Trimmed(BuildAll(Workers())); });
        g_prepared = true;
    } catch (const std::system_error&) {
        // no thread to spare: All() makes them when asked
    }
}

const std::vector<engine::AudioClipRef>& SoundLibrary::Waiting() {
    static const std::vector<engine::AudioClipRef> clips = [] {
        std::vector<engine::AudioClipRef> out;
        auto waiting = [&out](std::string name) {
            auto clip = std::make_shared<engine::AudioClip>();
            clip->name = name;
            clip->recipe = [name] { return std::move(*Build(name)); };
            out.push_back(std::move(clip));
        };
        for (auto name : kEffects) waiting("sfx/" + std::string(name));
        waiting(std::string(kMusic));
        return out;
    }();
    return clips;
}

void SoundLibrary::Register() {
    auto& resources = engine::Engine::Current().resources();
    for (const auto& clip : g_prepared ? All() : Waiting()) resources.RegisterClip(clip);
}

bool SoundLibrary::MakeNext() {
    // What the screens play (a press, a full cage, a win), then the music, which sounds only
    // once the player has touched the game; the rest (the cat voices, the short loop) last.
    static constexpr std::string_view kFirst[] = {"sfx/CLICK", "sfx/FULL_4CAT", "sfx/WIN", kMusic};
    const auto& resources = engine::Engine::Current().resources();
    for (auto name : kFirst) {
        if (auto clip = resources.LoadClip(name); clip && clip->waiting()) {
            clip->Realise();
            return true;
        }
    }
    for (const auto& clip : Waiting()) {
        if (clip->waiting() && resources.LoadClip(clip->name) == clip) {
            clip->Realise();
            return true;
        }
    }
    return false;
}

void RegisterSoundLibrary() { SoundLibrary::Register(); }
