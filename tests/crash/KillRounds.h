#pragma once
// Kills a writing process at random moments, round after round, to show that saved files
// are never left damaged. Each round forks a child that writes the values base + 1,
// base + 2, ... one after another and publishes every one it has finished; the parent waits
// a random part of one write and kills the child with SIGKILL, then checks what is on disk:
// the value the child finished last, or the one it was writing, and nothing else.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>

class KillRounds {
public:
    struct Round {
        int index;     // 0, 1, ...
        int base;      // on disk when the child started
        int finished;  // the child finished base + finished; base + finished + 1 was under way
        bool Holds(int v) const { return v == base + finished || v == base + finished + 1; }
    };

    // The number of rounds: the environment variable `name` when set, else `fallback`.
    static int Count(const char* name, int fallback) {
        const char* v = std::getenv(name);
        int n = v ? std::atoi(v) : 0;
        return n > 0 ? n : fallback;
    }

    // `write(v)` runs in the child for v = base + 1, base + 2, ...; `check(round)` runs in the
    // parent after each kill and returns the value now on disk (the next round's base), or
    // nullopt after reporting a failure, which ends the run. Returns the rounds completed.
    static int Run(int rounds, std::uint32_t seed, int start, const std::function<void(int)>& write,
                   const std::function<std::optional<int>(const Round&)>& check) {
        auto* done = static_cast<std::atomic<int>*>(
            ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        if (done == MAP_FAILED) {
            ADD_FAILURE() << "no shared memory for the kill rounds";
            return 0;
        }
        std::mt19937 rng(seed);
        int base = start;
        long spinsPerWrite = 10000;
        int completed = 0;
        for (int round = 0; round < rounds; ++round) {
            done->store(0);
            pid_t child = ::fork();
            if (child < 0) {
                ADD_FAILURE() << "fork failed in round " << round;
                break;
            }
            if (child == 0) {
                for (int i = 1; i < 1000000; ++i) {
                    write(base + i);
                    done->store(i);
                }
                ::_exit(0);
            }
            // Time the child's second write in spins of this loop, then kill at a random point
            // of the next one or the one after.
            while (done->load() < 1) {
            }
            long spins = 0;
            while (done->load() < 2) ++spins;
            spinsPerWrite = (spinsPerWrite + spins) / 2;
            for (long s = std::uniform_int_distribution<long>(0, spinsPerWrite * 3 / 2)(rng); s > 0; --s) {
                (void)done->load();
            }
            ::kill(child, SIGKILL);
            int status = 0;
            if (::waitpid(child, &status, 0) != child) {
                ADD_FAILURE() << "lost the child of round " << round;
                break;
            }
            std::optional<int> onDisk = check(Round{round, base, done->load()});
            if (!onDisk) break;
            base = *onDisk;
            ++completed;
        }
        ::munmap(done, sizeof(std::atomic<int>));
        return completed;
    }

    // Temporary files that killed writers left behind in `dir`: proof that the kills landed
    // inside writes, not only between them.
    static int Leftovers(const std::string& dir) {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            n += e.path().filename().string().find(".tmp-") != std::string::npos ? 1 : 0;
        }
        return n;
    }
};
