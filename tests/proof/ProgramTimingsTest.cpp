// `cattery --timings`, which bench/process-figures reads: the start-up's phases in order, the
// wall clock of the first drawn frame and the peak memory, from a real headless run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

ProgramRun RunGame(const std::string& args) { return RunProgram("cattery", args); }

long long WallNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

TEST(ProgramTimings, HeadlessRunReportsItsStartUpInOrderAndItsPeakMemory) {
    if (!fs::exists(std::string(CATTERY_BINARY_DIR) + "/cattery")) GTEST_SKIP() << "the game executable is not built";
    const fs::path dir = fs::temp_directory_path() / ("cattery-timings-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    const long long before = WallNanoseconds();
    const ProgramRun r = RunGame("--headless --frames 3 --timings --data-dir " + dir.string());
    const long long after = WallNanoseconds();
    fs::remove_all(dir);
    ASSERT_EQ(r.status, 0) << r.out;

    const std::size_t startAt = r.out.find("cattery: start-up");
    ASSERT_NE(startAt, std::string::npos) << r.out;
    double backend = -1, boot = -1, update = -1, drawn = -1;
    long long at = -1;
    int used = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + startAt,
                          "cattery: start-up, ms after main(): backend %lf, boot %lf, update %lf, drawn %lf; "
                          "first frame drawn at wall clock %lld ns\n%n",
                          &backend, &boot, &update, &drawn, &at, &used),
              5)
        << r.out;
    EXPECT_LE(backend, boot);
    EXPECT_LE(boot, update);
    EXPECT_LE(update, drawn);
    // The wall clock, not a clock of the process's own: a script outside can subtract.
    EXPECT_GE(at, before);
    EXPECT_LE(at, after);
    EXPECT_EQ(r.out.find("first frame drawn", startAt + used), std::string::npos) << "printed once, for the first frame only";

    const std::size_t memAt = r.out.find("cattery: peak resident memory");
    ASSERT_NE(memAt, std::string::npos) << r.out;
    double peak = -1, own = -1, mapped = -1;
    ASSERT_EQ(std::sscanf(r.out.c_str() + memAt,
                          "cattery: peak resident memory %lf MB (now: own %lf MB, mapped from files %lf MB)", &peak,
                          &own, &mapped),
              3)
        << r.out;
    EXPECT_GT(own, 0);
    EXPECT_GT(mapped, 0);
    EXPECT_LE(own + mapped, peak + 0.2);  // now is never above the peak (to the printed tenth)
}
