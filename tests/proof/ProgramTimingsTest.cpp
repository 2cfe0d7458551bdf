// `cattery --timings`, which bench/process-figures reads: the start-up's phases in order, the
// wall clock of the first drawn frame and the peak memory, from a real headless run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int status = -1;
    std::string out;
};

GameRun RunGame(const std::string& args) {
    GameRun r;
    const std::string cmd = std::string(CATTERY_BINARY_DIR) + "/cattery " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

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
    const GameRun r = RunGame("--headless --frames 3 --timings --data-dir " + dir.string());
    const long long after = WallNanoseconds();
    fs::remove_all(dir);
    ASSERT_EQ(r.status, 0) << r.out;

    std::smatch m;
    const std::regex startup(
        R"(cattery: start-up, ms after main\(\): backend ([0-9.]+), boot ([0-9.]+), update ([0-9.]+), drawn ([0-9.]+); )"
        R"(first frame drawn at wall clock ([0-9]+) ns\n)");
    ASSERT_TRUE(std::regex_search(r.out, m, startup)) << r.out;
    const double backend = std::stod(m[1]), boot = std::stod(m[2]), update = std::stod(m[3]), drawn = std::stod(m[4]);
    EXPECT_LE(backend, boot);
    EXPECT_LE(boot, update);
    EXPECT_LE(update, drawn);
    // The wall clock, not a clock of the process's own: a script outside can subtract.
    const long long at = std::stoll(m[5]);
    EXPECT_GE(at, before);
    EXPECT_LE(at, after);
    EXPECT_EQ(r.out.find("first frame drawn", m.position(0) + m.length(0)), std::string::npos)
        << "printed once, for the first frame only";

    const std::regex memory(R"(cattery: peak resident memory ([0-9.]+) MB \(now: own ([0-9.]+) MB, mapped from files ([0-9.]+) MB\)\n)");
    ASSERT_TRUE(std::regex_search(r.out, m, memory)) << r.out;
    const double peak = std::stod(m[1]), own = std::stod(m[2]), mapped = std::stod(m[3]);
    EXPECT_GT(own, 0);
    EXPECT_GT(mapped, 0);
    EXPECT_LE(own + mapped, peak + 0.2);  // now is never above the peak (to the printed tenth)
}
