#pragma once
// Sound through SDL2_mixer: each play is a mixer channel owned by a source, so one source
// can sound several one-shots at once and be stopped or muted as a whole. Clips (16-bit
// mono) are converted to the device's format once and kept. Open() fails softly: with no
// sound device the game runs silent on the null device.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioDevice : public AudioDevice {
public:
    // The device, or null (with one log line) when no sound device can be opened.
    static std::unique_ptr<MixerAudioDevice> Open();
    // The same without the log line: null, and `failure` says why. Safe on a thread of its
    // own once SDL's video is started (the window opens meanwhile); the device is then used
    // from the main thread only.
    static std::unique_ptr<MixerAudioDevice> TryOpen(std::string& failure);
    ~MixerAudioDevice() override;

    bool IsReal() const override { return true; }
    int Play(int sourceId, const AudioClip& clip, bool loop, float volume) override;
    void StopSource(int sourceId) override;
    void SetSourceVolume(int sourceId, float volume) override;

    // Voices of a source still sounding (tests and diagnostics).
    int PlayingVoices(int sourceId) const;
    int sampleRate() const { return rate_; }
    std::size_t cachedClips() const { return chunks_.size(); }

private:
    MixerAudioDevice() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    struct CachedChunk {
        const std::int16_t* data = nullptr;  // identity of the clip's samples
        std::size_t count = 0;
        int rate = 0;
        std::vector<std::uint8_t> pcm;  // owned by us, referenced by the chunk
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClip*, std::unique_ptr<CachedChunk>> chunks_;
    std::vector<int> owner_;  // source of each channel (0: none)
    int rate_ = 0;
    std::uint16_t format_ = 0;
    int channels_ = 0;
};

}  // namespace engine
