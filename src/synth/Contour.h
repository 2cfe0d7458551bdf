#pragma once
// A value that moves through a few points over a sound's length (time from 0 to 1), eased
// between them so pitch and mouth shape bend smoothly, the way a voice does.
//
//   Contour pitch{{0, 520}, {0.3f, 680}, {1, 430}};   // up, then down
//   float hz = pitch.At(0.5f);

#include <initializer_list>
#include <vector>

namespace audio {

class Contour {
public:
    struct Point {
        float t;
        float value;
    };

    Contour(float constant = 0) : points_{{0, constant}} {}
    Contour(std::initializer_list<Point> points);

    // Clamps before the first point and after the last.
    float At(float t) const;
    Contour Scaled(float factor) const;

private:
    std::vector<Point> points_;
};

}  // namespace audio
