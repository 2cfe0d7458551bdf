// The game's own costs: the start-up to the first drawn board, one board build and one
// frame of a full board at rest.
#include <benchmark/benchmark.h>

#include "board/pfb_GamePlay.h"
#include "content/GameBoot.h"
#include "platform/services/TestAdServices.h"
#include "screens/UIManager.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

constexpr int kBigLevel = 139;  // eleven cages: the largest shipped board

void BM_GameStartToFirstFrame(benchmark::State& state) {
    Log::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto world = std::make_unique<TestWorld>();
            TestAdServices::Install(world->engine());
            state.ResumeTiming();
            GameBoot::Boot(world->engine());
            world->StepFrames(1);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameStartToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BoardBuild(benchmark::State& state) {
    Log::SetEcho(false);
    GameWorld::Options o;
    o.shippedLevels = true;
    o.level = kBigLevel;
    GameWorld g(o);
    for (auto _ : state) {
        g.game()->CreateMap();
        g.StepFrames(1);  // the old board goes at the end of the frame
    }
    state.counters["cages"] = static_cast<double>(g.game()->CageList.size());
}
BENCHMARK(BM_BoardBuild)->Unit(benchmark::kMicrosecond);

void BM_FrameOfAFullBoard(benchmark::State& state) {
    Log::SetEcho(false);
    GameWorld::Options o;
    o.shippedLevels = true;
    o.level = kBigLevel;
    GameWorld g(o);
    g.Step(1);
    for (auto _ : state) g.engine().Frame(TestWorld::kFrame);
    state.counters["nodes"] = static_cast<double>(g.engine().LiveNodeCount());
}
BENCHMARK(BM_FrameOfAFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
