#pragma once
// Finds and opens the SVG module (cattery-svg.so, SvgModuleApi.h). The game's start does not:
// the rasteriser asks for it the first time a picture has to be drawn from its SVG, so a start
// whose pictures all come from the disk cache never maps librsvg or cairo. A module that is
// missing, cannot be loaded or is of another version gives no table and one log line when
// it is first used; the pictures then stay undrawn, as a picture librsvg fails on does.

#include <atomic>
#include <string>
#include <vector>

#include "render/SvgModuleApi.h"

namespace engine {

class SvgModule {
public:
    static constexpr const char* kFileName = "cattery-svg.so";

    // Opens the module at `path` (never closed: its code may run until the process ends).
    explicit SvgModule(const std::string& path);

    // The process's module, opened on the first call from the first of Candidates() that
    // exists (the first one when none does, for the log line).
    static const SvgModule& Shared();
    // Opens the process's module on a thread of its own, for a start that will surely
    // rasterise (an empty picture cache): the loading then overlaps the boot instead of
    // delaying the first frame. Shared() waits for it if it is not done.
    static void OpenInBackground();
    // Beside the executable (a build folder), then <prefix>/lib/games/cattery for one
    // installed in <prefix>/games.
    static std::vector<std::string> Candidates();

    const CatterySvgApi* api() const { return api_; }  // null: not loaded
    // The table for drawing; when there is none, the first call logs why (one line for the
    // module's life). On the thread that logs: the module may have been opened on another.
    const CatterySvgApi* Use() const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    const CatterySvgApi* api_ = nullptr;
    std::string error_;  // why there is no table
    mutable std::atomic<bool> told_{false};
};

}  // namespace engine
