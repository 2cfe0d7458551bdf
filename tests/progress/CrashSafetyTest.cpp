// A process killed at any moment while it saves leaves every file whole: the skin state file
// and the preference store each hold the last value or the one being written, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>

#include "SkinFixtures.h"
#include "progress/SkinStateFile.h"

using namespace engine;

namespace {

// Value v as a skin list: a record per bit, so every value has its own text.
std::vector<SkinCat> RecordsOf(int v) {
    std::vector<SkinCat> out;
    for (int i = 0; i < 12; ++i) out.push_back({i, ((v >> i) & 1) != 0, i == v % 12});
    return out;
}

}  // namespace

TEST(CrashSafety, FilesReadBackWholeAfterKillsAtRandomMoments) {
    TestWorld w;
    PrefStore& prefs = w.engine().prefs();
    ASSERT_TRUE(SkinStateFile::Write("Skin_Cat", RecordsOf(0)));
    prefs.SetInt("CurrentLevel", 0);
    std::string prefsPath = prefs.path();

    // Iterations the child has finished, shared with the parent.
    auto* done = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(done, MAP_FAILED);
    std::mt19937 rng(2024);
    int value = 0;  // the last value known to be whole on disk
    long spinsPerRound = 10000;
    for (int round = 0; round < 200; ++round) {
        done->store(0);
        const int base = value;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1; i < 1000000; ++i) {
                SkinStateFile::Write("Skin_Cat", RecordsOf(base + i));
                prefs.SetInt("CurrentLevel", base + i);
                done->store(i);
            }
            ::_exit(0);
        }
        // Kill at a random point of a round: count how long the child's rounds take in
        // spins of this loop, then wait a random part of one more round.
        int target = std::uniform_int_distribution<int>(2, 4)(rng);
        while (done->load() < 1) {
        }
        long spins = 0;
        while (done->load() < target) ++spins;
        spinsPerRound = (spinsPerRound + spins / (target - 1)) / 2;
        for (long s = std::uniform_int_distribution<long>(0, spinsPerRound * 3 / 2)(rng); s > 0; --s) (void)done->load();
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const int finished = done->load();

        std::vector<SkinCat> records;
        ASSERT_EQ(SkinStateFile::Read("Skin_Cat", records), SkinStateFile::Status::Read) << "round " << round;
        bool matched = false;
        for (int v : {base + finished, base + finished + 1}) {
            if (records == RecordsOf(v)) {
                matched = true;
                value = v;
            }
        }
        ASSERT_TRUE(matched) << "round " << round << ": the skin file holds neither the old nor the new list";

        Log::Clear();
        PrefStore reread(prefsPath);
        ASSERT_EQ(Log::Count(LogLevel::Error), 0u) << "round " << round;
        int level = reread.GetInt("CurrentLevel", -1);
        ASSERT_TRUE(level == base + finished || level == base + finished + 1) << "round " << round << ": " << level;
        // Start the next child from what is on disk, so every file write is checked.
        value = std::max(value, level);
        ASSERT_TRUE(SkinStateFile::Write("Skin_Cat", RecordsOf(value)));
        prefs.SetInt("CurrentLevel", value);
    }
    ::munmap(done, sizeof(std::atomic<int>));
    // Writers killed mid-write leave their unfinished temporary files behind: proof that the
    // kills did land inside writes, not only between them.
    int leftovers = 0;
    for (const auto& e : std::filesystem::directory_iterator(w.dataDir())) {
        std::string name = e.path().filename().string();
        leftovers += (name != "Skin_Cat" && name != "prefs.json") ? 1 : 0;
    }
    EXPECT_GE(leftovers, 10);
}
