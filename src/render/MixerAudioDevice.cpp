/*
 * Mixes the playing sounds into the 16-bit stream that SDL's audio thread asks for through
 * Callback. Play has ChunkFor convert the clip, or find it already converted, and gives a free
 * voice a pointer to the result; MixInto advances the voices and frees those that finish. Once the
 * device is open, changes to the voices and the pause flag are made under its lock, which SDL also
 * holds while the callback runs. Voices only borrow their chunks, so a chunk may be freed only
 * when no voice points at it.
 */
#include "render/MixerAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Log.h"

namespace engine {
namespace {
constexpr int kVoices = 32;
constexpr int kMaxVoices = 128;
constexpr int kFullVolume = 128;

// Clamps before scaling to 128ths: 0.5 gives 64 and 1.7 gives 128.
int VolumeOf(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * kFullVolume)); }

// Holds the audio thread off the voices for a scope.
class Locked {
public:
    // Id 0 means no device, as after Unopened: there is no audio thread to hold off, so locking is
    // skipped.
    explicit Locked(SDL_AudioDeviceID d) : d_(d) {
        if (d_) SDL_LockAudioDevice(d_);
    }
    ~Locked() {
        if (d_) SDL_UnlockAudioDevice(d_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SDL_AudioDeviceID d_;
};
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
    std::unique_ptr<MixerAudioDevice> d(new MixerAudioDevice());
    d->voices_.resize(kVoices);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &MixerAudioDevice::Callback;
    want.userdata = d.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mix stays 16-bit.
    d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // device_ stays 0 on this path, so the destructor returns early and the subsystem is released
    // just once, below.
    if (d->device_ == 0) {
        failure = std::string("No sound device (") + SDL_GetError() + "): the game runs silent";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    d->rate_ = have.freq;
    d->format_ = have.format;
    d->channels_ = have.channels;
    // SDL opens a device paused. It is started last, when the voices and format fields are all
    // set, because the callback may run from here on.
    SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Unopened(int rate, int channels) {
    std::unique_ptr<MixerAudioDevice> d(new MixerAudioDevice());
    d->voices_.resize(kVoices);
    d->rate_ = rate;
    d->format_ = AUDIO_S16SYS;
    d->channels_ = channels;
    return d;
}

MixerAudioDevice::~MixerAudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // the audio thread has stopped when it returns
    chunks_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<MixerAudioDevice*>(self)->MixInto(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
}

void MixerAudioDevice::MixInto(std::int16_t* out, int samples) {
    if (samples <= 0) return;
    if (paused_) {  // silence, and every voice holds its place
        std::fill(out, out + samples, std::int16_t{0});
        return;
    }
    // Sums in 32 bits: 128 voices at full scale reach about 4.2 million, far beyond 16 bits but
    // well inside 32. Clamping waits until all voices are added.
    sum_.assign(static_cast<std::size_t>(samples), 0);
    for (Voice& v : voices_) {
        if (!v.chunk) continue;
        const std::vector<std::int16_t>& pcm = v.chunk->pcm;
        for (int i = 0; i < samples; ++i) {
            // Checked before each read, so a short loop can wrap several times in one buffer. An
            // empty chunk is let go even when looping, as it has no sample to wrap to.
            if (v.at >= pcm.size()) {
                if (!v.loop || pcm.empty()) {
                    v.chunk = nullptr;
                    break;
                }
                v.at = 0;
            }
            sum_[static_cast<std::size_t>(i)] += pcm[v.at++] * v.volume / kFullVolume;
        }
        // A one-shot that ended exactly with the buffer is freed now rather than at the next
        // callback, so its slot can be reused at once.
        if (v.chunk && !v.loop && v.at >= pcm.size()) v.chunk = nullptr;
    }
    for (int i = 0; i < samples; ++i) {
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum_[static_cast<std::size_t>(i)], -32768, 32767));
    }
}

const MixerAudioDevice::Chunk* MixerAudioDevice::ChunkFor(const AudioClip& clip) {
    clip.Realise();  // a clip still waiting to be made is made to be heard
    auto it = chunks_.find(&clip);
    if (it != chunks_.end()) {
        Chunk& c = *it->second;
        // A different clip at a recycled address is converted afresh.
        if (c.data == clip.samples.data() && c.count == clip.samples.size() && c.rate == clip.sampleRate) return &c;
        {
            // The audio thread may be reading this chunk, so the voices let go of it under the
            // lock before the erase below frees it.
            Locked lock(device_);
            for (Voice& v : voices_) {
                if (v.chunk == &c) v.chunk = nullptr;
            }
        }
        chunks_.erase(it);
    }
    if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
    auto c = std::make_unique<Chunk>();
    c->data = clip.samples.data();
    c->count = clip.samples.size();
    c->rate = clip.sampleRate;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, format_, static_cast<Uint8>(channels_), rate_) < 0) {
        Log::Error("Sound " + clip.name + " cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    const std::size_t inBytes = clip.samples.size() * sizeof(std::int16_t);
    cvt.len = static_cast<int>(inBytes);
    // SDL converts in place and may need len_mult times the input size on the way: at a multiplier
    // of 4, 1000 bytes of input need 4000.
    std::vector<std::uint8_t> buf(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buf.data(), clip.samples.data(), inBytes);
    cvt.buf = buf.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("Sound " + clip.name + " cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    const std::size_t outBytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : inBytes;
    c->pcm.resize(outBytes / sizeof(std::int16_t));
    std::memcpy(c->pcm.data(), buf.data(), c->pcm.size() * sizeof(std::int16_t));
    const Chunk* chunk = c.get();
    chunks_[&clip] = std::move(c);
    return chunk;
}

int MixerAudioDevice::Play(int sourceId, const AudioClip& clip, bool loop, float volume) {
    // Done before the lock is taken, so that a conversion does not hold up the audio thread.
    const Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    Locked lock(device_);
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.chunk; });
    if (free == voices_.end()) {
        // Every voice is busy: add more rather than drop the sound.
        if (static_cast<int>(voices_.size()) >= kMaxVoices) return -1;
        const std::size_t before = voices_.size();
        // Grows from 32 to 64 to 128 voices. The lock matters here, as resizing may move the array
        // that the mixer walks; the first added slot is the free one.
        voices_.resize(std::min(before * 2, static_cast<std::size_t>(kMaxVoices)));
        free = voices_.begin() + static_cast<std::ptrdiff_t>(before);
    }
    *free = Voice{chunk, 0, loop, VolumeOf(volume), sourceId};
    return static_cast<int>(free - voices_.begin());
}

void MixerAudioDevice::StopSource(int sourceId) {
    Locked lock(device_);
    for (Voice& v : voices_) {
        if (v.owner == sourceId) v.chunk = nullptr;
    }
}

void MixerAudioDevice::SetSourceVolume(int sourceId, float volume) {
    Locked lock(device_);
    for (Voice& v : voices_) {
        if (v.owner == sourceId && v.chunk) v.volume = VolumeOf(volume);
    }
}

void MixerAudioDevice::Pause(bool paused) {
    {
        // The flag makes MixInto itself write silence, which also covers a mixer with no SDL
        // device to pause.
        Locked lock(device_);
        paused_ = paused;
    }
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

int MixerAudioDevice::PlayingVoices(int sourceId) const {
    Locked lock(device_);
    // A freed voice keeps its owner number, so the chunk has to be tested too.
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.owner == sourceId && v.chunk; }));
}

}  // namespace engine
