// Saved state on the main thread: one skin change (read, patch, atomic rewrite of a full
// 27-entry file), with and without flushing to the disk, and the whole start-up of Facade.
#include <benchmark/benchmark.h>

#include "progress/Facade.h"
#include "progress/SkinStateFile.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

void BM_SkinChange(benchmark::State& state) {
    TestWorld w({.durableWrites = state.range(0) != 0});
    Log::SetEcho(false);
    std::vector<std::shared_ptr<SkinCatConfig::Data>> catalogue;
    for (int i = 0; i < 27; ++i) {
        auto d = std::make_shared<SkinCatConfig::Data>();
        d->Index = i;
        catalogue.push_back(d);
    }
    SkinStateFile::Write("Skin_Cat", SkinStateFile::FromCatalogue<SkinCat>(catalogue));
    int n = 0;
    for (auto _ : state) {
        auto& entry = *catalogue[n++ % 27];
        entry.isUsed = !entry.isUsed;
        benchmark::DoNotOptimize(SkinStateFile::Update<SkinCat>("Skin_Cat", catalogue, entry));
    }
    Log::SetEcho(true);
}
BENCHMARK(BM_SkinChange)->Arg(0)->Arg(1)->ArgName("durable")->Unit(benchmark::kMicrosecond);

// Creation of Facade on a later start: player data, the three starter catalogues and their
// saved state.
void BM_StartUp(benchmark::State& state) {
    Log::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        {
            TestWorld w;
            Prefs::SetString("BundleVersion", "1.0.0");
            state.ResumeTiming();
            benchmark::DoNotOptimize(Node::Create("Facade")->AddComponent<Facade>());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    Log::SetEcho(true);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

}  // namespace
