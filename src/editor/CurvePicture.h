#pragma once
// Pictures of the level curve, as SVG documents drawn by hand so they need nothing but text.
//
// The curve: for each level what the panel of player models won (percent, left scale: the
// careful player with its spread over the seeds, the greedy and the random player), the two
// targets (the careful player's, the random player's), the careful player's mean by bands
// of levels, the shortest win (moves, right scale) and the breathers.
//
// The shapes: one row per shape of board in the order the shapes arrive, a mark at every
// level that uses it, the arrival level and the shape written at the row's start.

#include <string>
#include <vector>

class CurvePicture {
public:
    struct Point {
        int level = 0;
        int target = -1;        // the careful player's, -1: none
        int randomTarget = -1;  // -1: none
        bool breather = false;
        double random = 0, greedy = 0, careful = 0;  // wins in percent, mean over the seeds
        double carefulMin = 0, carefulMax = 0;       // the careful player's lowest and highest seed
        int moves = -1;                              // -1: not winnable
    };

    struct ShapeRow {
        std::string name;         // "8+7 cages, 12 kinds, 1 empty cage"
        std::vector<int> levels;  // the levels that use it, the first one its arrival
    };

    static constexpr int kBand = 100;  // levels a band of the careful player's mean

    static std::string Svg(const std::vector<Point>& points);
    // Rows in the order given (the order of arrival).
    static std::string ShapesSvg(const std::vector<ShapeRow>& rows, int lastLevel);
};
