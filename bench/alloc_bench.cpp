// Heap allocations in one idle frame of the game (update and draw list), counted by a
// replacement of the global allocation functions in this program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/DrawList.h"
#include "support/GameWorld.h"

namespace {
std::atomic<long long> g_allocations{0};
}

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
    GameWorld::Options o;
    o.shippedLevels = true;
    o.level = level;
    GameWorld g(o);
    g.Step(2);
    DrawList list;
    BuildDrawList(g.engine().root(), list);
    long long frames = 0, before = g_allocations.load();
    for (auto _ : state) {
        g.engine().Frame(TestWorld::kFrame);
        BuildDrawList(g.engine().root(), list);
        benchmark::DoNotOptimize(list.Digest());
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}

void BM_IdleFrameAllocations_Level139(benchmark::State& state) { IdleFrames(state, 139); }
void BM_IdleFrameAllocations_Level1(benchmark::State& state) { IdleFrames(state, 1); }
BENCHMARK(BM_IdleFrameAllocations_Level139)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameAllocations_Level1)->Unit(benchmark::kMicrosecond);

}  // namespace
