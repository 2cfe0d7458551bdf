#pragma once
// Opens the sound device on a thread of its own (an SDL thread, so that SDL's
// per-thread state is freed with it). Start it once the window is up (SDL does not lock its
// hints); join it before the video is shut down. The result goes to the main thread through
// take().

#include <future>

#include "platform/DeferredAudioDevice.h"

struct SDL_Thread;

namespace engine {

class MixerAudioOpener {
public:
    // Starts the opening; where no thread can be started, opens at once.
    MixerAudioOpener();
    ~MixerAudioOpener();  // joins
    MixerAudioOpener(const MixerAudioOpener&) = delete;
    MixerAudioOpener& operator=(const MixerAudioOpener&) = delete;

    // The opening's result, once (invalid after the first call).
    std::future<DeferredAudioDevice::Opened> take() { return std::move(result_); }
    // Waits for the thread; a result never taken is closed here.
    void Join();

private:
    static int Run(void* self);

    std::promise<DeferredAudioDevice::Opened> promise_;
    std::future<DeferredAudioDevice::Opened> result_;
    SDL_Thread* thread_ = nullptr;
};

}  // namespace engine
