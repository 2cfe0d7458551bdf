#pragma once
// `cattery --autoplay LEVELS`: the game played by the autoplayer, headless on the virtual
// clock (as fast as the machine goes) or, with --window, in the window at a watchable pace.
//   LEVELS   N: win N levels from the level the player is on; A-B: from level A to level B
// Without --data-dir the player is a fresh one in a new temporary folder, so a run never
// touches the player's own progress; the folder is kept and named at the end.

#include <cstdint>
#include <string>
#include <vector>

struct AutoplayRequest {
    std::string levels;
    bool window = false;
    int width = 540, height = 960;
    std::string dataDir;
    std::uint64_t seed = 0;             // 0: a fixed seed, so that runs repeat
    std::vector<std::string> adArgs;    // --ads=, --ad-fill=, --ad-delay=
    bool checkDrawing = false;          // the window's drawing check (--check-drawing)
    float pressGap = -1;                // seconds between presses in a window (-1: a watchable pace)
};

// The exit status: 0 when every level asked for was won, 1 when the run failed, 2 for a
// bad LEVELS.
int RunAutoplay(const AutoplayRequest& request);

namespace engine {
class WindowBackend;
}
// Prints the window's drawing check (--check-drawing): frames compared, those that differ.
void PrintDrawingCheck(const engine::WindowBackend& window);
