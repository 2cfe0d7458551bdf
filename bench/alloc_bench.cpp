// Heap allocations in one idle frame of the game (update and draw list), counted by a
// replacement of the global allocation functions in this program. Besides the mean, the
// frames are split by whether something started or ended in them: a cat's animation (a
// fidget starting or ending: a new track entry, its completion listener and the next
// fidget's timer) or a tween (the idle hint's hand). The others should allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <vector>

#include "board/CageController.h"
#include "board/CatController.h"
#include "board/StandPos.h"
#include "board/pfb_GamePlay.h"
#include "platform/DrawList.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/SceneRenderer.h"
#include "support/GameWorld.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// The replacements pair malloc with free; gcc sees the inlined new and the free of a sized
// delete as a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

void IdleFrames(benchmark::State& state, int level) {
    Log::SetEcho(false);
    GameWorld g({.level = level, .shippedLevels = true});
    g.Step(2);
    DrawList list;
    BuildDrawList(g.engine().root(), list);
    std::vector<engine::SkeletonAnimation*> bodies;
    for (CageController* cage : g.game()->CageList) {
        for (const auto& seat : cage->StandPositionLists) {
            if (CatController* cat = seat->SeatedCat(); cat && cat->SpineAnim) bodies.push_back(cat->SpineAnim);
        }
    }
    std::vector<const TrackEntry*> was(bodies.size()), now(bodies.size());
    auto entries = [&](std::vector<const TrackEntry*>& out) {
        for (std::size_t i = 0; i < bodies.size(); ++i) out[i] = bodies[i]->state.GetCurrent(0).get();
    };
    entries(was);
    long long frames = 0, total = 0, quietFrames = 0, quietAllocs = 0, allocatingFrames = 0;
    for (auto _ : state) {
        const int tweensBefore = Tweens::ActiveCount();
        const long long before = g_allocations.load();
        g.engine().Frame(TestWorld::kFrame);
        BuildDrawList(g.engine().root(), list);
        benchmark::DoNotOptimize(list.Digest());
        const long long n = g_allocations.load() - before;
        entries(now);
        const bool started = now != was || Tweens::ActiveCount() != tweensBefore;
        std::swap(was, now);
        ++frames;
        total += n;
        allocatingFrames += n > 0;
        if (!started) {
            ++quietFrames;
            quietAllocs += n;
        }
    }
    const auto per = [](long long a, long long b) { return static_cast<double>(a) / static_cast<double>(b ? b : 1); };
    state.counters["allocs_per_frame"] = per(total, frames);
    state.counters["allocating_frames"] = per(allocatingFrames, frames);
    state.counters["allocs_per_frame_nothing_starting"] = per(quietAllocs, quietFrames);
    state.counters["cats"] = static_cast<double>(bodies.size());
}

// The draw of a board whose pictures are all in the texture cache (the SDL software renderer,
// headless): what every frame after the first costs in allocations, and in threads started.
void IdleDraws(benchmark::State& state, int level) {
    Log::SetEcho(false);
    GameWorld g({.level = level, .shippedLevels = true});
    auto backend = std::make_unique<HeadlessBackend>(540, 960);
    HeadlessBackend& headless = *backend;
    g.engine().SetBackend(std::move(backend));
    g.Step(2);
    SceneRenderer& scene = *headless.sceneRenderer();
    const CanvasViewport vp = CanvasViewport::Fit(540, 960);
    scene.Collect(g.engine());
    scene.Draw(vp);
    const auto threads = scene.textures().rasterizer().threadsStarted();
    long long frames = 0, total = 0;
    for (auto _ : state) {
        scene.Collect(g.engine());
        const long long before = g_allocations.load();
        scene.Draw(vp);
        total += g_allocations.load() - before;
        ++frames;
    }
    state.counters["allocs_per_draw"] = static_cast<double>(total) / static_cast<double>(frames ? frames : 1);
    state.counters["threads_started_after_the_first"] =
        static_cast<double>(scene.textures().rasterizer().threadsStarted() - threads);
}

void BM_IdleDrawAllocations_Level1(benchmark::State& state) { IdleDraws(state, 1); }
BENCHMARK(BM_IdleDrawAllocations_Level1)->Unit(benchmark::kMillisecond);

void BM_IdleFrameAllocations_Level139(benchmark::State& state) { IdleFrames(state, 139); }
void BM_IdleFrameAllocations_Level1(benchmark::State& state) { IdleFrames(state, 1); }
BENCHMARK(BM_IdleFrameAllocations_Level139)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameAllocations_Level1)->Unit(benchmark::kMicrosecond);

}  // namespace
