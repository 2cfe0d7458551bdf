/*
 * Runs MixerAudioDevice::TryOpen off the calling thread and passes the device, or the failure
 * text, on through a promise and its future.
 */
#include "render/MixerAudioOpener.h"

#include <SDL.h>

#include "render/MixerAudioDevice.h"

namespace engine {

MixerAudioOpener::MixerAudioOpener() : result_(promise_.get_future()) {
    thread_ = SDL_CreateThread(&MixerAudioOpener::Run, "sound device", this);
    if (!thread_) Run(this);  // no thread to spare: opened here, as it always was
}

MixerAudioOpener::~MixerAudioOpener() { Join(); }

int MixerAudioOpener::Run(void* self) {
    auto* opener = static_cast<MixerAudioOpener*>(self);
    DeferredAudioDevice::Opened opened;
    opened.device = MixerAudioDevice::TryOpen(opened.failure);
    opener->promise_.set_value(std::move(opened));
    return 0;
}

void MixerAudioOpener::Join() {
    if (thread_) {
        SDL_WaitThread(thread_, nullptr);
        thread_ = nullptr;
    }
    // Still valid only if nobody took the result. Getting it into a local destroys the opened
    // device right here.
    if (result_.valid()) DeferredAudioDevice::Opened unused = result_.get();
}

}  // namespace engine
