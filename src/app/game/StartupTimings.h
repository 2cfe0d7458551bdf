#pragma once
// `cattery --timings`: how long the start-up took, phase by phase, and the peak resident
// memory at exit. The first-frame line also carries the wall clock, so that a script which
// noted the time before starting the process can tell the whole start-up, loader included.

#include <chrono>
#include <string>
#include <vector>

class StartupTimings {
public:
    StartupTimings();

    // Notes a phase as done now ("backend", "boot", "update", "drawn").
    void Mark(const char* phase);
    // Prints the phases so far and the wall clock; called as the first frame has been drawn.
    void PrintFirstFrame() const;
    // Prints the peak resident memory of the process so far.
    static void PrintPeakMemory();

private:
    std::chrono::steady_clock::time_point start_;
    std::vector<std::pair<std::string, double>> marks_;  // phase, ms after start_
};
