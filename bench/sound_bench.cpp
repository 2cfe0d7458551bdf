// Start-up cost of the game's sounds: everything is made in code before the first frame.
#include <benchmark/benchmark.h>

#include <string>

#include "content/audio/SoundLibrary.h"
#include "support/TestWorld.h"

namespace {

// The whole library from nothing, as at start-up.
void BM_BuildSoundLibrary(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (auto name : SoundLibrary::kEffects) samples += SoundLibrary::Build("sfx/" + std::string(name))->samples.size();
        samples += SoundLibrary::Build(SoundLibrary::kMusic)->samples.size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / 44100;
}
BENCHMARK(BM_BuildSoundLibrary)->Unit(benchmark::kMillisecond);

// The same on the worker threads start-up uses (the wall time start-up waits for).
void BM_BuildSoundLibraryOnThreads(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundLibrary::BuildAll(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildSoundLibraryOnThreads)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each clip alone, to see which ones cost.
void BM_BuildClip(benchmark::State& state) {
    std::string name = state.range(0) < static_cast<long>(SoundLibrary::kEffects.size())
                           ? "sfx/" + std::string(SoundLibrary::kEffects[state.range(0)])
                           : std::string(SoundLibrary::kMusic);
    state.SetLabel(name);
    for (auto _ : state) benchmark::DoNotOptimize(SoundLibrary::Build(name));
}
BENCHMARK(BM_BuildClip)->DenseRange(0, static_cast<int>(SoundLibrary::kEffects.size()))->Unit(benchmark::kMicrosecond);

// Registering in a fresh engine once the clips exist (every later engine of a process).
void BM_RegisterSoundLibrary(benchmark::State& state) {
    engine::Log::SetEcho(false);
    SoundLibrary::All();
    TestWorld world;
    for (auto _ : state) RegisterSoundLibrary();
}
BENCHMARK(BM_RegisterSoundLibrary)->Unit(benchmark::kMicrosecond);

}  // namespace
