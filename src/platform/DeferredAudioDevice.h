#pragma once
// A sound device that is still opening. Probing for a sound card can take a tenth of a second
// (longer on a machine without one), so it runs on a thread of its own while the window opens,
// and the first frame never waits for it. Until the device arrives the audio model runs as
// usual on the clock; a looping voice asked for meanwhile (the music) starts when the device
// arrives, with the volume its source has by then, unless it was stopped; one-shots asked for
// meanwhile are not heard. If the opening failed, its one log line is written at the
// hand-over and the game stays silent. Every call, and the hand-over, are on the main thread.

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace engine {

class DeferredAudioDevice : public AudioDevice {
public:
    // What the opening thread hands over: the device, or null and why.
    struct Opened {
        std::unique_ptr<AudioDevice> device;
        std::string failure;  // the log line when there is no device
    };

    explicit DeferredAudioDevice(std::future<Opened> opening);
    ~DeferredAudioDevice() override;  // waits for an opening still under way

    bool IsReal() const override { return device_ && device_->IsReal(); }
    int Play(int sourceId, const AudioClip& clip, bool loop, float volume) override;
    void StopSource(int sourceId) override;
    void SetSourceVolume(int sourceId, float volume) override;
    void Pause(bool paused) override;  // a device that arrives meanwhile starts paused
    void Poll() override;

    bool opening() const { return opening_.valid(); }
    AudioDevice* device() const { return device_.get(); }  // null while opening, or when it failed
    std::size_t pendingLoops() const { return pending_.size(); }

private:
    void HandOver(Opened opened);

    // A loop asked for before the device arrived. The clip is the game's, which outlives
    // the source's voices (as it does for a real device, which plays it later too).
    struct PendingLoop {
        int sourceId;
        const AudioClip* clip;
        float volume;
    };
    std::future<Opened> opening_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<PendingLoop> pending_;
    bool paused_ = false;
};

}  // namespace engine
