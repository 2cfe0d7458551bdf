/*
 * Takes a sound device out of a future when it is ready and from then on passes calls to it. While
 * opening_ is valid nothing has been taken, and get() invalidates it, so the hand-over through
 * Poll happens at most once. Play, StopSource, SetSourceVolume and Pause poll too, so a finished
 * opening need not wait for the next frame.
 */
#include "platform/DeferredAudioDevice.h"

#include <chrono>

#include "platform/Log.h"

namespace engine {

DeferredAudioDevice::DeferredAudioDevice(std::future<Opened> opening) : opening_(std::move(opening)) {}

DeferredAudioDevice::~DeferredAudioDevice() {
    // Taken out here, so that a device opened late is closed on this thread.
    if (!opening_.valid()) return;
    Opened late = opening_.get();
    if (!late.device && !late.failure.empty()) Log::Warning(late.failure);
}

void DeferredAudioDevice::Poll() {
    if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    HandOver(opening_.get());
}

void DeferredAudioDevice::HandOver(Opened opened) {
    device_ = std::move(opened.device);
    std::vector<PendingLoop> loops;
    loops.swap(pending_);
    if (!device_) {
        if (!opened.failure.empty()) Log::Warning(opened.failure);
        return;
    }
    // The device learns of the background before a loop starts on it.
    if (paused_) device_->Pause(true);
    for (const PendingLoop& p : loops) device_->Play(p.sourceId, *p.clip, true, p.volume);
}

void DeferredAudioDevice::Pause(bool paused) {
    paused_ = paused;
    Poll();
    if (device_) device_->Pause(paused);
}

int DeferredAudioDevice::Play(int sourceId, const AudioClip& clip, bool loop, float volume) {
    Poll();
    if (device_) return device_->Play(sourceId, clip, loop, volume);
    if (loop && opening_.valid()) pending_.push_back({sourceId, &clip, volume});
    return -1;
}

// The waiting loops first, so that a device arriving now does not start what was just stopped.
void DeferredAudioDevice::StopSource(int sourceId) {
    std::erase_if(pending_, [&](const PendingLoop& p) { return p.sourceId == sourceId; });
    Poll();
    if (device_) device_->StopSource(sourceId);
}

void DeferredAudioDevice::SetSourceVolume(int sourceId, float volume) {
    // Waiting loops are changed before Poll, which may start them: a source muted during the
    // opening then starts muted.
    for (PendingLoop& p : pending_) {
        if (p.sourceId == sourceId) p.volume = volume;
    }
    Poll();
    if (device_) device_->SetSourceVolume(sourceId, volume);
}

}  // namespace engine
