// Heap allocations a frame. Every allocation of the process is counted, SDL's, Mesa's and
// the C library's callers' as well as ours: this program's malloc family stands in front of
// glibc's (the executable's definitions come first for every library), and operator new
// reaches it through libstdc++. BM_WarmFrameAllocations is what a player's frame costs: the
// game booted as the executable boots it (banner, allocator settings) on the biggest board,
// each frame pumped, updated and drawn; the window form needs a display (process-figures
// runs it under Xvfb) and is skipped without one.
//
// BM_IdleFrameAllocations splits the update and draw list frames by whether something
// started or ended in them: a cat's animation (a fidget starting or ending) or a tween. The
// others should allocate nothing.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include <vector>

#include "BenchWorld.h"
#include "board/CageController.h"
#include "board/CatController.h"
#include "board/StandPos.h"
#include "platform/DrawList.h"
#include "render/HeadlessBackend.h"
#include "render/SceneRenderer.h"
#include "render/WindowBackend.h"
#include "screens/pfb_GamePlay.h"
#include "support/GameWorld.h"

namespace {
std::atomic<long long> g_allocations{0};
void Count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
    Count();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    Count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    Count();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t align, std::size_t n) {
    Count();
    return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) { return memalign(align, n); }
int posix_memalign(void** out, std::size_t align, std::size_t n) {
    void* p = memalign(align, n);
    if (!p && n) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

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

void BM_IdleFrameAllocations_Biggest(benchmark::State& state) { IdleFrames(state, BiggestShippedLevel().level); }
void BM_IdleFrameAllocations_Level1(benchmark::State& state) { IdleFrames(state, 1); }
BENCHMARK(BM_IdleFrameAllocations_Biggest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameAllocations_Level1)->Unit(benchmark::kMicrosecond);

// Whole-process allocations of a warm frame of the biggest board, untouched: events, update,
// draw and present, as the executable's loop does them, from twenty seconds after the boot
// (the banner is up, the hint shown, the pictures of the fidgets made; the board is calm, so
// about a third of the frames are drawn).
void WarmFrames(benchmark::State& state, bool window) {
    const BiggestLevel big = BiggestShippedLevel();
    BenchWorld w(big.level, window);
    if (!w.ok()) {
        state.SkipWithError("no window can be opened here (process-figures runs this under Xvfb)");
        return;
    }
    w.Frames(1200);
    SceneRenderer* scene = window ? static_cast<WindowBackend&>(w.engine().backend()).sceneRenderer()
                                  : w.headless().sceneRenderer();
    const auto madeBefore = scene->textures().rasterizations();
    const auto drawnBefore = scene->framesDrawn();
    const auto callsBefore = scene->drawCalls();
    long long frames = 0, total = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        w.Frame();
        total += g_allocations.load() - before;
        ++frames;
    }
    state.counters["pictures_made"] = static_cast<double>(scene->textures().rasterizations() - madeBefore);
    const auto drawn = scene->framesDrawn() - drawnBefore;
    state.counters["frames_drawn"] = static_cast<double>(drawn) / static_cast<double>(frames ? frames : 1);
    state.counters["draw_calls_per_drawn_frame"] =
        static_cast<double>(scene->drawCalls() - callsBefore) / static_cast<double>(drawn ? drawn : 1);
    state.counters["allocs_per_drawn_frame"] = static_cast<double>(total) / static_cast<double>(drawn ? drawn : 1);
    state.counters["allocs_per_frame"] = static_cast<double>(total) / static_cast<double>(frames ? frames : 1);
    state.counters["level"] = big.level;
    state.counters["cats"] = big.cats;
}

void BM_WarmFrameAllocations_Headless(benchmark::State& state) { WarmFrames(state, false); }
void BM_WarmFrameAllocations_Window(benchmark::State& state) { WarmFrames(state, true); }
// 20 s of engine time, all of it calm: a run of its own length would reach the sleep after
// 45 s, where nothing is drawn, and its per-frame figure would depend on its speed.
BENCHMARK(BM_WarmFrameAllocations_Headless)->Unit(benchmark::kMillisecond)->Iterations(1200);
BENCHMARK(BM_WarmFrameAllocations_Window)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
