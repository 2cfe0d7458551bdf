#pragma once
// Tutorials made from the solver: the steps of a level's tutorial are the presses of its
// shortest win (each move: the source cage, then the destination), each naming its cage by
// column and position, in the tutorial configuration's format.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/LevelConfig.h"
#include "board/TYPE_CAT.h"

class TutorialMaker {
public:
    struct Step {
        TYPE_WALL TypeWall = TYPE_WALL::LEFT;
        int CageNumber = 0;
        bool operator==(const Step&) const = default;
    };

    // Nothing when the level cannot be won without the extra cage.
    static std::optional<std::vector<Step>> Steps(const LevelConfig::Data& level);
    // {"data": [{"Level": n, "Steps": [{"PosTut": {"TypeWall": w, "CageNumber": c},
    // "isCompleted": false}, ...]}, ...]}, indented, levels in the order given.
    static std::string ToJson(const std::vector<std::pair<int, std::vector<Step>>>& tutorials);
};
