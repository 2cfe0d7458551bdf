#pragma once
// Runs independent jobs in child processes, a few at a time, and gathers what each one
// returns: for work that cannot share a process, such as the level tools' scrambles, each of
// which boots a whole headless game (whose services live in class-wide state). Each child is
// a copy of the parent at the fork, does one job and sends its answer back through a pipe.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ForkPool {
public:
    // Job i's answer (work(i)) in `answers[i]`, or nothing when its child failed. `done` is
    // called in the parent as each answer arrives, in the order they arrive. With jobs <= 1
    // (or where processes cannot be made) the work runs here, one job after the other.
    static std::vector<std::optional<std::string>> Run(int count, int jobs, const std::function<std::string(int)>& work,
                                                       const std::function<void(int, const std::string&)>& done = {});
};

}  // namespace engine
