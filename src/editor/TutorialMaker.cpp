/*
 * Builds tutorial steps from a level's shortest win and writes them as JSON. Steps solves the
 * board, expands the solution with PressPlan and turns each pressed index back into a column and
 * position; ToJson then formats the lists gathered for several levels.
 */
#include "editor/TutorialMaker.h"

#include <nlohmann/json.hpp>

#include "editor/PressPlan.h"
#include "editor/Solver.h"

std::optional<std::vector<TutorialMaker::Step>> TutorialMaker::Steps(const LevelConfig::Data& level) {
    const SolverBoard board = SolverBoard::FromLevel(level);
    const SolveResult r = Solver::Solve(board);
    if (!r.solvable) return std::nullopt;
    std::vector<Step> steps;
    // A board that is already empty has a solution of no moves, so it returns an empty list and
    // not nullopt.
    for (int press : PressPlan::FromMoves(board, r.solution)) {
        auto [wall, cage] = SolverBoard::CagePosition(level, press);
        steps.push_back(Step{wall, cage});
    }
    return steps;
}

std::string TutorialMaker::ToJson(const std::vector<std::pair<int, std::vector<Step>>>& tutorials) {
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (const auto& [level, steps] : tutorials) {
        // ordered_json writes keys in the order they are inserted, where plain json would sort
        // them by name.
        nlohmann::ordered_json entry;
        entry["Level"] = level;
        entry["Steps"] = nlohmann::ordered_json::array();
        for (const Step& s : steps) {
            nlohmann::ordered_json step;
            step["PosTut"]["TypeWall"] = static_cast<int>(s.TypeWall);
            step["PosTut"]["CageNumber"] = s.CageNumber;
            step["isCompleted"] = false;
            entry["Steps"].push_back(step);
        }
        data.push_back(entry);
    }
    nlohmann::ordered_json root;
    root["data"] = data;
    return root.dump(4) + "\n";
}
