#pragma once
// The picture of the level curve: for each level its target and what the player models won
// (percent, left scale) and its shortest win (moves, right scale), with the curve's rules
// shown as bands: the gentle start (levels 1 to 20 at 60 % or more) and the hardest boards
// (below 10 %). An SVG document, drawn by hand so it needs nothing but text.

#include <string>
#include <vector>

class CurvePicture {
public:
    struct Point {
        int level = 0;
        int target = -1;  // -1: none
        bool breather = false;
        double random = 0, greedy = 0;  // wins in percent
        int moves = -1;                 // -1: not winnable
    };

    static std::string Svg(const std::vector<Point>& points);
};
