#pragma once
// The tutorials, from the settings file "TutorialConfig" under assets/:
//
//   { "data": [ { "Level": 1, "Steps": [ { "PosTut": { "TypeWall": 0, "CageNumber": 1 },
//                                          "isCompleted": false }, ... ] } ] }
//
// One entry per tutorial level; each step names the cage the hand points at by its column
// (0 left, 1 right) and its place in that column. The completed marks live in the loaded
// configuration for the rest of the run: they are never saved, and a rebuilt tutorial level
// finds its steps already done. A missing file means no tutorials; a damaged one gives one
// error line and no tutorials.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "board/TYPE_CAT.h"

class TutorialConfig {
public:
    struct PositionTutorial {
        TYPE_WALL TypeWall = TYPE_WALL::LEFT;
        std::int32_t CageNumber = 0;
    };
    struct StepTutorial {
        PositionTutorial PosTut;
        bool isCompleted = false;  // the player has pressed on past this step
    };
    struct Data {
        std::int32_t Level = 0;
        std::vector<StepTutorial> Steps;
    };

    std::vector<Data> data;

    // The configuration of this run: read once, then shared (so its marks are kept).
    static std::shared_ptr<TutorialConfig> Load(std::string_view path = "TutorialConfig");
    // Reads a configuration text; nullptr (with `error` set) when it is damaged.
    static std::shared_ptr<TutorialConfig> Parse(std::string_view text, std::string* error = nullptr);
    // The first entry for `level`, or null.
    Data* Find(int level);
};
