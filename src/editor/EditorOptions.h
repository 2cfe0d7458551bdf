#pragma once
// The level editor's start values, as `cattery --editor` takes them:
//   --cages N   cages of the solved board (default 3)
//   --kinds N   kinds, one full cage each (default 2; must be below the cage count; at most the
//               12 cat skins in use, so the game plays what it saves)
//   --steps N   moves of an automatic scramble run (default 100)
//   --level N   the number in the saved file's name (default 0)

#include <string>
#include <string_view>
#include <vector>

struct EditorOptions {
    int NumberCage = 3;
    int NumberCat = 2;
    int NumberStep = 100;
    int Level = 0;
    bool given = false;  // at least one of the four was on the command line

    // The ranges the editor accepts.
    static constexpr int kMinCages = 2, kMaxCages = 15;  // eight on the left, seven on the right
    static constexpr int kMinKinds = 1, kMaxKinds = 12;
    static constexpr int kMaxSteps = 1000000;
    static constexpr int kMaxLevel = 1000000;

    // Reads the four options from `args` and removes them; other arguments are left for the
    // caller. False, with `error` set, when a value is missing, not a whole number or out of
    // its range.
    static bool Take(std::vector<std::string>& args, EditorOptions& out, std::string* error = nullptr);
};
