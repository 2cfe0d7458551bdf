// The level solver's throughput, the panel of player models' figures, the openings and the
// verification of the shipped levels (all 1,000 verified and measured as `make test` checks
// them, one seed, on one thread and on four), and one generated level on the editor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/LevelLoader.h"
#include "editor/Difficulty.h"
#include "editor/LevelCheck.h"
#include "editor/Solver.h"
#include "platform/Platform.h"
#include "levelgen/LevelGenerator.h"

namespace {

const std::string kLevels = std::string(CATTERY_SOURCE_ASSETS) + "/NewLevels";

std::vector<SolverBoard> ShippedBoards() {
    std::vector<SolverBoard> out;
    for (int n = 1;; ++n) {
        auto text = engine::Files::ReadAllText(kLevels + "/Level_" + std::to_string(n) + ".json");
        if (!text) break;
        if (auto level = LevelLoader::Parse(*text)) out.push_back(SolverBoard::FromLevel(*level));
    }
    return out;
}

// Every shipped level with and without the extra cage: states explored per second.
void BM_SolverStates(benchmark::State& state) {
    const auto boards = ShippedBoards();
    const bool extra = state.range(0) != 0;
    std::uint64_t states = 0;
    for (auto _ : state) {
        for (const auto& b : boards) {
            Solver::Options o;
            o.extraCage = extra;
            SolveResult r = Solver::Solve(b, o);
            states += r.states;
            benchmark::DoNotOptimize(r.moves);
        }
    }
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["levels"] = static_cast<double>(boards.size());
}
BENCHMARK(BM_SolverStates)->Arg(0)->Arg(1)->ArgNames({"extraCage"})->Unit(benchmark::kMillisecond);

// The hardest shipped level by states explored, alone.
void BM_SolverHardestLevel(benchmark::State& state) {
    const auto boards = ShippedBoards();
    SolverBoard hardest;
    std::uint64_t most = 0;
    for (const auto& b : boards) {
        auto r = Solver::Solve(b);
        if (r.states > most) most = r.states, hardest = b;
    }
    std::uint64_t states = 0;
    for (auto _ : state) states += Solver::Solve(hardest).states;
    state.counters["states"] = static_cast<double>(most);
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolverHardestLevel)->Unit(benchmark::kMillisecond);

// The random, greedy and careful players' 100 playouts on every shipped level.
void BM_PlayerModelsOnShippedLevels(benchmark::State& state) {
    const auto boards = ShippedBoards();
    for (auto _ : state) {
        for (const auto& b : boards) benchmark::DoNotOptimize(Difficulty::Measure(b).randomWins);
    }
    state.counters["levels"] = static_cast<double>(boards.size());
}
BENCHMARK(BM_PlayerModelsOnShippedLevels)->Unit(benchmark::kMillisecond);

// `cattery-levels verify assets/NewLevels` without the printing: read, check, solve and
// measure all, on 1 and on 4 threads.
void BM_VerifyShippedLevels(benchmark::State& state) {
    std::size_t levels = 0;
    for (auto _ : state) {
        auto reports = LevelCheck::CheckDir(kLevels, {.jobs = static_cast<int>(state.range(0))});
        levels = reports.size();
        benchmark::DoNotOptimize(reports.data());
    }
    state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_VerifyShippedLevels)->Arg(1)->Arg(4)->ArgNames({"jobs"})->Unit(benchmark::kMillisecond)->UseRealTime();

// One scramble of an eleven-cage board on the headless editor (boot, 101 moves, end, save).
void BM_ScrambleOnTheEditor(benchmark::State& state) {
    engine::Log::SetEcho(false);
    LevelGenerator::Recipe recipe;
    recipe.cages = 11;
    recipe.kinds = 10;
    recipe.steps = 100;
    std::uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(LevelGenerator::Scramble(recipe, 1, seed++));
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_ScrambleOnTheEditor)->Unit(benchmark::kMillisecond);

}  // namespace
