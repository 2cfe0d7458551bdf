// The game's own costs: the start-up to the first updated board, one board build, one
// frame's update of the biggest board (at rest, and with cats being picked and flying) and
// its draw at the window's default size.
#include <benchmark/benchmark.h>

#include <random>

#include "BenchWorld.h"
#include "board/CageController.h"
#include "content/GameBoot.h"
#include "render/HeadlessBackend.h"
#include "screens/UIManager.h"
#include "screens/pfb_GamePlay.h"
#include "support/GameWorld.h"
#include "support/TestAdServices.h"

using namespace engine;

namespace {

// The biggest shipped board (the most cats), quiet in the log.
GameWorld::Options BigBoard(bool drawing = false) {
    Log::SetEcho(false);
    return {.level = BiggestShippedLevel().level, .drawing = drawing, .shippedLevels = true};
}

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
    GameWorld g(BigBoard());
    for (auto _ : state) {
        g.game()->CreateMap();
        g.StepFrames(1);  // the old board goes at the end of the frame
    }
    state.counters["cages"] = static_cast<double>(g.game()->CageList.size());
}
BENCHMARK(BM_BoardBuild)->Unit(benchmark::kMicrosecond);

void BM_FrameOfAFullBoard(benchmark::State& state) {
    GameWorld g(BigBoard());
    g.Step(1);
    for (auto _ : state) g.engine().Frame(TestWorld::kFrame);
    state.counters["nodes"] = static_cast<double>(g.engine().LiveNodeCount());
}
BENCHMARK(BM_FrameOfAFullBoard)->Unit(benchmark::kMicrosecond);

// The same board under play: every 12 frames a press on a random cage through the input,
// so cats are picked, fly along their arcs, land and clear; a won board is built afresh.
void BM_FrameOfAFullBoardInPlay(benchmark::State& state) {
    GameWorld g(BigBoard());
    g.Step(1);
    std::mt19937 rng(7);
    long frame = 0, presses = 0;
    for (auto _ : state) {
        if (++frame % 12 == 0) {
            state.PauseTiming();
            const auto& cages = g.game()->CageList;
            if (g.game()->IsWin() || cages.empty()) {
                g.game()->CreateMap();
            } else {
                const Vec2 at = g.world().ScreenPointOf(cages[rng() % cages.size()]->TouchZone);
                g.engine().input().QueuePointerDown(at);
                g.engine().input().QueuePointerUp(at);
                ++presses;
            }
            state.ResumeTiming();
        }
        g.engine().Frame(TestWorld::kFrame);
    }
    state.counters["presses"] = static_cast<double>(presses);
}
BENCHMARK(BM_FrameOfAFullBoardInPlay)->Unit(benchmark::kMicrosecond);

// One draw of the biggest board in the headless backend at the window's default 540 x 960,
// in the game booted as the executable boots it (the banner shown, the allocator held as
// there). The pictures are in the texture cache after the first; `Render` adds the digest
// check.
void BM_DrawOfAFullBoard(benchmark::State& state) {
    BenchWorld w(BiggestShippedLevel().level);
    w.Frames(120);
    auto& headless = w.headless();
    headless.DrawFrame(w.engine());
    for (auto _ : state) {
        headless.DrawFrame(w.engine());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(headless.width()) * headless.height();
    state.counters["level"] = BiggestShippedLevel().level;
}
BENCHMARK(BM_DrawOfAFullBoard)->Unit(benchmark::kMillisecond);

}  // namespace
