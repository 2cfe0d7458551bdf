#pragma once
// Sound through SDL's audio device, mixed here: each play is a voice owned by a source, so one
// source can sound several one-shots at once and be stopped or muted as a whole. Clips (16-bit
// mono) are converted to the device's format once and kept. Open() fails softly: with no
// sound device the game runs silent on the null device.
// Mixed by our own few lines rather than SDL_mixer: the game needs voices and volumes only, and
// SDL_mixer's codecs (two dozen libraries) cost every start their loading.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace engine {

class MixerAudioDevice : public AudioDevice {
public:
    // The device, or null (with one log line) when no sound device can be opened.
    static std::unique_ptr<MixerAudioDevice> Open();
    // The same without the log line: null, and `failure` says why. Safe on a thread of its
    // own once SDL's video is started (the window opens meanwhile); the device is then used
    // from the main thread only.
    static std::unique_ptr<MixerAudioDevice> TryOpen(std::string& failure);
    // One with no sound device behind it, mixing only when MixInto is called (tests).
    static std::unique_ptr<MixerAudioDevice> Unopened(int rate, int channels);
    ~MixerAudioDevice() override;

    bool IsReal() const override { return true; }
    int Play(int sourceId, const AudioClip& clip, bool loop, float volume) override;
    void StopSource(int sourceId) override;
    void SetSourceVolume(int sourceId, float volume) override;
    void Pause(bool paused) override;
    bool paused() const { return paused_; }

    // Voices of a source still sounding (tests and diagnostics).
    int PlayingVoices(int sourceId) const;
    int sampleRate() const { return rate_; }
    std::size_t cachedClips() const { return chunks_.size(); }

    // Adds the voices into `out` (interleaved 16-bit samples of the device's channels), each
    // at its volume, clamped; ends the one-shots that run out and wraps the loops. The audio
    // thread's callback; public for tests.
    void MixInto(std::int16_t* out, int samples);

private:
    MixerAudioDevice() = default;

    struct Chunk {
        const std::int16_t* data = nullptr;  // identity of the clip's samples
        std::size_t count = 0;
        int rate = 0;
        std::vector<std::int16_t> pcm;  // in the device's format
    };
    struct Voice {
        const Chunk* chunk = nullptr;  // null: free
        std::size_t at = 0;            // next sample of pcm
        bool loop = false;
        int volume = 128;              // of 128
        int owner = 0;                 // source
    };
    const Chunk* ChunkFor(const AudioClip& clip);
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
    std::vector<Voice> voices_;      // guarded by the device's lock
    std::vector<std::int32_t> sum_;  // the audio thread's
    std::uint32_t device_ = 0;
    int rate_ = 0;
    std::uint16_t format_ = 0;
    int channels_ = 0;
    bool paused_ = false;  // guarded by the device's lock
};

}  // namespace engine
