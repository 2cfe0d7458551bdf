#pragma once
// Audio as a model on the engine clock: a source knows which of its sounds are still
// sounding (from the clips' lengths, counted in real time), so "is playing" answers the
// same with or without a sound device. The device, when there is one, only makes it heard.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono; empty once released
    std::size_t releasedLength = 0;      // how many samples there were before ReleaseSamples()
    // A clip made in code can wait to be made until it is first needed: its length (a one-shot
    // played) or its samples (a device sounding it). Until then it has only its name; `recipe`
    // makes the whole clip, once, on the main thread.
    std::function<AudioClip()> recipe;

    bool waiting() const { return static_cast<bool>(recipe); }
    // Makes a waiting clip now; nothing for one that is made.
    const AudioClip& Realise() const;
    std::size_t length() const {
        Realise();
        return samples.empty() ? releasedLength : samples.size();
    }
    float Duration() const { return sampleRate > 0 ? static_cast<float>(length()) / sampleRate : 0; }
    // Frees the samples and keeps the name and the length, which is all the model needs: for
    // a run with no sound device to hand them to.
    void ReleaseSamples() {
        releasedLength = length();
        std::vector<std::int16_t>().swap(samples);
    }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// What a real sound device offers; the null device does nothing.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool IsReal() const { return false; }
    // Starts a voice of the source; returns a voice id (or -1).
    virtual int Play(int /*sourceId*/, const AudioClip& /*clip*/, bool /*loop*/, float /*volume*/) { return -1; }
    virtual void StopSource(int /*sourceId*/) {}
    virtual void SetSourceVolume(int /*sourceId*/, float /*volume*/) {}
    // The app is in the background: every voice holds where it is, and goes on from there
    // when the app comes back.
    virtual void Pause(bool /*paused*/) {}
    // Called on the main thread at the start of each frame: a device still opening in the
    // background takes over there once it is open.
    virtual void Poll() {}
};

class AudioSource : public Component {
public:
    AudioClipRef clip;  // for Play()
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;

    ~AudioSource() override;
    void Awake() override;
    void OnDestroy() override;

    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1);
    void Play();  // the source's own clip
    void Stop();  // every voice of this source
    bool isPlaying() const;
    bool mute() const { return mute_; }
    void SetMute(bool m);
    int sourceId() const { return id_; }

private:
    int id_ = 0;
    bool mute_ = false;
    bool looping_ = false;          // Play() with loop set
    double playingUntil_ = 0;       // real time at which the last voice ends
};

}  // namespace engine
