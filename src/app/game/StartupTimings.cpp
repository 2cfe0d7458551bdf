/*
 * Times the start-up on the steady clock from the object's construction, gathering marks in call
 * order and printing them on one line at the first frame; the memory report keeps no state and
 * asks the system directly.
 */
#include "app/game/StartupTimings.h"

#include <sys/resource.h>

#include <cstdio>
#include <string_view>

#include <fmt/format.h>

StartupTimings::StartupTimings() : start_(std::chrono::steady_clock::now()) {}

void StartupTimings::Mark(const char* phase) {
    // Counted from construction, not from the mark before: phases ending at 40 and 100 ms print as
    // 40.0 and 100.0, so the second took 60.
    marks_.emplace_back(phase, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
}

void StartupTimings::PrintFirstFrame() const {
    // The steady clock's zero point is unspecified, so only the system clock gives a time another
    // process can compare with its own.
    const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    std::string phases;
    for (const auto& [phase, ms] : marks_) phases += fmt::format("{}{} {:.1f}", phases.empty() ? "" : ", ", phase, ms);
    std::printf("cattery: start-up, ms after main(): %s; first frame drawn at wall clock %lld ns\n", phases.c_str(),
                static_cast<long long>(wall));
    std::fflush(stdout);
}

void StartupTimings::PrintPeakMemory() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Stays as the fallback when /proc cannot be opened or has no VmHWM line.
    double peakKb = static_cast<double>(u.ru_maxrss);
    // Linux also tells, in the same reading as its peak, how much of what is resident now is
    // the program's own memory and how much is mapped from files (the libraries' code and data).
    std::string split;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            long kb = 0;
            char name[64];
            // Skips lines without a number after the colon; the width 63 leaves room in name for
            // the terminator.
            if (std::sscanf(line, "%63[^:]: %ld kB", name, &kb) != 2) continue;
            const std::string_view n(name);
            if (n == "VmHWM") peakKb = static_cast<double>(kb);
            if (n == "RssAnon" || n == "RssFile") {
                split += fmt::format("{}{} {:.1f} MB", split.empty() ? " (now: " : ", ",
                                     n == "RssAnon" ? "own" : "mapped from files", kb / 1024.0);
            }
        }
        std::fclose(f);
        if (!split.empty()) split += ")";
    }
    std::printf("cattery: peak resident memory %.1f MB%s\n", peakKb / 1024.0, split.c_str());
    std::fflush(stdout);
}
