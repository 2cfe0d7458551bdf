/*
 * Plays sound clips through SDL_mixer, one mixer channel per voice. Play converts a clip to the
 * device's format on first use, keeps the result cached by the clip's address, starts it on a free
 * channel and notes which source owns that channel. The other calls find a source's voices by
 * scanning those owner entries. An entry outlives its sound, so volume changes and counts also ask
 * the mixer whether the channel is playing.
 */
#include "platform/render/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Log.h"

namespace engine {
namespace {
constexpr int kVoices = 32;
constexpr int kMaxVoices = 128;

// Maps 0..1 to the mixer's 0..128, clamping first: 0.5 gives 64 and 1.7 gives 128.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open() {
    std::string failure;
    auto d = TryOpen(failure);
    if (!d) Log::Warning(failure);
    return d;
}

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::TryOpen(std::string& failure) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = std::string("No sound device (") + SDL_GetError() + "): the game runs silent";
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        failure = std::string("No sound device (") + Mix_GetError() + "): the game runs silent";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioDevice> d(new MixerAudioDevice());
    // The device may open with another rate or channel count than asked for, so conversion goes by
    // what it reports.
    Mix_QuerySpec(&d->rate_, &d->format_, &d->channels_);
    Mix_AllocateChannels(kVoices);
    d->owner_.assign(kVoices, 0);
    return d;
}

MixerAudioDevice::~MixerAudioDevice() {
    // Playback stops before any chunk is freed, since the mixer reads straight from the cached
    // sample buffers.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_) {
        if (c->chunk) Mix_FreeChunk(c->chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(&clip);
    if (it != chunks_.end()) {
        CachedChunk& c = *it->second;
        // A different clip at a recycled address is converted afresh.
        if (c.data == clip.samples.data() && c.count == clip.samples.size() && c.rate == clip.sampleRate) return c.chunk;
        Mix_Chunk* old = c.chunk;
        // Channels still on the old chunk are halted before its samples go away with the cache
        // entry.
        for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch) {
            if (Mix_GetChunk(ch) == old) Mix_HaltChannel(ch);
        }
        if (old) Mix_FreeChunk(old);
        chunks_.erase(it);
    }
    if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
    auto c = std::make_unique<CachedChunk>();
    c->data = clip.samples.data();
    c->count = clip.samples.size();
    c->rate = clip.sampleRate;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, format_, static_cast<Uint8>(channels_), rate_) < 0) {
        Log::Error("Sound " + clip.name + " cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    std::size_t inBytes = clip.samples.size() * sizeof(std::int16_t);
    cvt.len = static_cast<int>(inBytes);
    // The conversion works in place, so the buffer needs room for growth: mono at 22050 Hz to
    // stereo at 44100 Hz turns 1000 bytes into about 4000.
    std::vector<std::uint8_t> buf(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buf.data(), clip.samples.data(), inBytes);
    cvt.buf = buf.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("Sound " + clip.name + " cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    buf.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : inBytes);
    c->pcm = std::move(buf);
    // The mixer does not copy these samples, so pcm must live, unresized, as long as the chunk.
    c->chunk = Mix_QuickLoad_RAW(c->pcm.data(), static_cast<Uint32>(c->pcm.size()));
    Mix_Chunk* chunk = c->chunk;
    chunks_[&clip] = std::move(c);
    return chunk;
}

int MixerAudioDevice::Play(int sourceId, const AudioClip& clip, bool loop, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Grows from 32 voices to 64, then 128; past that the sound is dropped and Play returns -1.
    if (ch < 0 && static_cast<int>(owner_.size()) < kMaxVoices) {
        // Every voice is busy: add more rather than drop the sound.
        int more = std::min(static_cast<int>(owner_.size()) * 2, kMaxVoices);
        Mix_AllocateChannels(more);
        owner_.resize(more, 0);
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (ch < 0) return -1;
    // A channel keeps the volume of its previous sound, so it is set at each start.
    Mix_Volume(ch, MixVolume(volume));
    owner_[ch] = sourceId;
    return ch;
}

void MixerAudioDevice::StopSource(int sourceId) {
    for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch) {
        if (owner_[ch] == sourceId) {
            Mix_HaltChannel(ch);
            owner_[ch] = 0;
        }
    }
}

void MixerAudioDevice::SetSourceVolume(int sourceId, float volume) {
    for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch) {
        if (owner_[ch] == sourceId && Mix_Playing(ch)) Mix_Volume(ch, MixVolume(volume));
    }
}

int MixerAudioDevice::PlayingVoices(int sourceId) const {
    int n = 0;
    for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch) {
        if (owner_[ch] == sourceId && Mix_Playing(ch)) ++n;
    }
    return n;
}

}  // namespace engine
