#include "platform/Audio.h"

#include <algorithm>

#include "platform/Engine.h"

namespace engine {

namespace {
int NextSourceId() {
    static int next = 1;
    return next++;
}
}  // namespace

const AudioClip& AudioClip::Realise() const {
    if (!recipe) return *this;
    // Clips are made as shared, mutable objects and handed out as const: the making is the one
    // change a clip ever sees, and it keeps the name the registry knows it by.
    auto& self = const_cast<AudioClip&>(*this);
    std::function<AudioClip()> make = std::move(self.recipe);
    self.recipe = nullptr;
    AudioClip made = make();
    self.sampleRate = made.sampleRate;
    self.samples = std::move(made.samples);
    self.releasedLength = made.releasedLength;
    return *this;
}

AudioSource::~AudioSource() = default;

void AudioSource::Awake() {
    id_ = NextSourceId();
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    if (!c) return;
    if (id_ == 0) id_ = NextSourceId();
    double now = Time::realtimeSinceStartup();
    playingUntil_ = std::max(playingUntil_, now + c->Duration());
    Engine::Current().audioDevice().Play(id_, *c, false, mute_ ? 0.f : volume * volumeScale);
}

void AudioSource::Play() {
    if (!clip) return;
    if (id_ == 0) id_ = NextSourceId();
    Stop();
    looping_ = loop;
    // A loop plays until stopped: its length does not matter here, so a clip still waiting to
    // be made is not made for it (the device sounds it once it is).
    playingUntil_ = loop ? 0 : Time::realtimeSinceStartup() + clip->Duration();
    Engine::Current().audioDevice().Play(id_, *clip, loop, mute_ ? 0.f : volume);
}

void AudioSource::Stop() {
    looping_ = false;
    playingUntil_ = 0;
    if (id_ != 0 && Engine::HasCurrent()) Engine::Current().audioDevice().StopSource(id_);
}

bool AudioSource::isPlaying() const { return looping_ || Time::realtimeSinceStartup() < playingUntil_; }

void AudioSource::SetMute(bool m) {
    mute_ = m;
    if (id_ != 0) Engine::Current().audioDevice().SetSourceVolume(id_, m ? 0.f : volume);
}

}  // namespace engine
