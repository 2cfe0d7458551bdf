/*
 * Draws the level curve as SVG text, built up in one string. Scale turns levels, percentages and
 * move counts into pixels, and the small helpers turn pixels into elements. SVG paints in document
 * order, so Svg appends the background and bands first, then grid, axes, marks, curves, dots and
 * legend. The points must come in ascending level order, because the last one sets the width of
 * the level axis and the curves join neighbours in the list.
 */
#include "editor/CurvePicture.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr double kWidth = 960, kHeight = 460;
// The plot area inside the picture, 832 wide and 312 high; the margins hold the axis labels, title
// and legend.
constexpr double kLeft = 64, kRight = 896, kTop = 84, kBottom = 396;
constexpr double kMaxMoves = 30;

struct Scale {
    int last;
    // Level 1 falls on the left edge and the last level on the right. With last = 101, level 51
    // gives 64 + 832 * 50 / 100 = 480. The max avoids a division by zero when there is only level
    // 1.
    double X(double level) const { return kLeft + (kRight - kLeft) * (level - 1) / std::max(1, last - 1); }
    // SVG's y grows downwards, so the percentage is subtracted from the bottom: 60 % gives 396 -
    // 187.2 = 208.8.
    static double Y(double percent) { return kBottom - (kBottom - kTop) * percent / 100; }
    // Moves share the percent axis, with 30 moves at 100 %: 15 moves land at 50 %, y = 240. Longer
    // wins are drawn at the top edge.
    static double YMoves(double moves) { return Y(100 * std::min(moves, kMaxMoves) / kMaxMoves); }
};

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The string goes in unescaped, so it must not contain < or &. Extra attributes must bring their
// own leading space.
std::string Text(double x, double y, const std::string& s, const char* anchor = "start", const std::string& extra = "") {
    return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\"" + extra + ">" + s + "</text>\n";
}

// Takes the top left and bottom right corners; for a band that means passing the higher percentage
// first, or the height turns negative.
std::string Rect(double x0, double y0, double x1, double y1, const char* fill) {
    return "<rect x=\"" + Num(x0) + "\" y=\"" + Num(y0) + "\" width=\"" + Num(x1 - x0) + "\" height=\"" + Num(y1 - y0) +
           "\" fill=\"" + fill + "\"/>\n";
}

std::string Line(double x0, double y0, double x1, double y1, const char* stroke, double width = 1) {
    return "<line x1=\"" + Num(x0) + "\" y1=\"" + Num(y0) + "\" x2=\"" + Num(x1) + "\" y2=\"" + Num(y1) + "\" stroke=\"" +
           stroke + "\" stroke-width=\"" + Num(width) + "\"/>\n";
}

// A line through the points that have a value; a gap where one has none.
template <class Value>  // std::optional<double>(const Point&): the point's height
std::string Polyline(const std::vector<CurvePicture::Point>& points, const Scale& s, Value value, const char* style) {
    std::string out, run;
    // Closes the current stretch and starts a new one; an empty stretch writes nothing, so several
    // missing values in a row, or one at the start, are harmless.
    auto flush = [&] {
        if (!run.empty()) out += "<polyline fill=\"none\" " + std::string(style) + " points=\"" + run + "\"/>\n";
        run.clear();
    };
    for (const auto& p : points) {
        const std::optional<double> y = value(p);
        if (!y) {
            flush();
            continue;
        }
        run += Num(s.X(p.level)) + "," + Num(*y) + " ";
    }
    // The last stretch has no gap after it to close it. Moves of 5, -1, 7, 8 give two polylines,
    // with one point and two points.
    flush();
    return out;
}

}  // namespace

std::string CurvePicture::Svg(const std::vector<Point>& points) {
    // Without points the axis ends at level 1, and the frame and legend are still drawn.
    Scale s{points.empty() ? 1 : points.back().level};
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" + Num(kHeight) +
                      "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) +
                      "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\" fill=\"#333\">\n";
    svg += Rect(0, 0, kWidth, kHeight, "#ffffff");
    // The rules as bands: the gentle start and the hardest boards.
    svg += Rect(s.X(1), Scale::Y(100), s.X(std::min(20, s.last)), Scale::Y(60), "#e4f3e4");
    svg += Rect(kLeft, Scale::Y(10), kRight, Scale::Y(0), "#fbe3e3");
    for (int pct = 0; pct <= 100; pct += 20) {
        svg += Line(kLeft, Scale::Y(pct), kRight, Scale::Y(pct), "#dddddd");
        // Text is placed by its baseline; the 4 pixels bring the figure roughly level with its
        // grid line.
        svg += Text(kLeft - 6, Scale::Y(pct) + 4, std::to_string(pct) + " %", "end");
    }
    for (int moves = 0; moves <= kMaxMoves; moves += 10) {
        svg += Text(kRight + 6, Scale::YMoves(moves) + 4, std::to_string(moves), "start", " fill=\"#3a8a55\"");
    }
    // The first step is 19 and the later ones 20, which puts the ticks at 1, 20, 40, 60 and so on.
    for (int level = 1; level <= s.last; level += level == 1 ? 19 : 20) {
        svg += Line(s.X(level), kBottom, s.X(level), kBottom + 4, "#333333");
        svg += Text(s.X(level), kBottom + 17, std::to_string(level), "middle");
    }
    svg += Line(kLeft, kBottom, kRight, kBottom, "#333333");
    svg += Line(kLeft, kTop, kLeft, kBottom, "#333333");
    svg += Text((kLeft + kRight) / 2, kBottom + 34, "level", "middle");
    // The rotation centre equals the text's own anchor point, so the label turns in place; change
    // both together.
    svg += Text(18, (kTop + kBottom) / 2, "wins of 100 playouts", "middle",
                " transform=\"rotate(-90 18 " + Num((kTop + kBottom) / 2) + ")\"");
    svg += Text(kWidth - 14, (kTop + kBottom) / 2, "shortest win (moves)", "middle",
                " fill=\"#3a8a55\" transform=\"rotate(90 " + Num(kWidth - 14) + " " + Num((kTop + kBottom) / 2) + ")\"");
    // Breathers: a mark under the axis.
    for (const auto& p : points) {
        if (!p.breather) continue;
        const double x = s.X(p.level);
        // A triangle with its tip 7 above the axis line and its base on it, from x - 4 to x + 4.
        svg += "<path d=\"M" + Num(x) + "," + Num(kBottom - 7) + " l-4,7 h8 z\" fill=\"#3a8a55\"/>\n";
    }

    using Height = std::optional<double>;
    // A level that is not winnable has moves = -1 and leaves a gap in the line.
    svg += Polyline(points, s, [](const Point& p) { return p.moves >= 0 ? Height(Scale::YMoves(p.moves)) : Height(); },
                    "stroke=\"#7fc495\" stroke-width=\"1.2\"");
    svg += Polyline(points, s, [](const Point& p) { return p.target >= 0 ? Height(Scale::Y(p.target)) : Height(); },
                    "stroke=\"#222222\" stroke-width=\"1.6\" stroke-dasharray=\"5,3\"");
    svg += Polyline(points, s, [](const Point& p) { return Height(Scale::Y(p.random)); },
                    "stroke=\"#2b6fce\" stroke-width=\"1\"");
    for (const auto& p : points) {
        // The greedy dot goes first, so where both players win equally often the larger random dot
        // covers it.
        svg += "<circle cx=\"" + Num(s.X(p.level)) + "\" cy=\"" + Num(Scale::Y(p.greedy)) + "\" r=\"1.8\" fill=\"#e08a1e\"/>\n";
        svg += "<circle cx=\"" + Num(s.X(p.level)) + "\" cy=\"" + Num(Scale::Y(p.random)) + "\" r=\"2.2\" fill=\"#2b6fce\"/>\n";
    }

    // Title and legend.
    svg += Text(kLeft, 24, "Difficulty of the shipped levels: what the player models win, against the target", "start",
                " font-size=\"15\" font-weight=\"bold\"");
    double x = kLeft, y = 48;
    // Appends one legend entry and moves x on by an estimated 7 pixels per character: "target"
    // takes 22 + 42 + 18 = 82, from 64 to 146. The mark is built from x before the call advances
    // it, so the entries must stay in sequence.
    auto key = [&](const std::string& mark, const std::string& label) {
        svg += mark;
        svg += Text(x + 22, y, label);
        x += 22 + 7.0 * static_cast<double>(label.size()) + 18;
    };
    key("<line x1=\"" + Num(x) + "\" y1=\"44\" x2=\"" + Num(x + 16) + "\" y2=\"44\" stroke=\"#222222\" stroke-width=\"1.6\" "
        "stroke-dasharray=\"5,3\"/>\n", "target");
    key("<circle cx=\"" + Num(x + 8) + "\" cy=\"44\" r=\"3\" fill=\"#2b6fce\"/>\n", "random player");
    key("<circle cx=\"" + Num(x + 8) + "\" cy=\"44\" r=\"3\" fill=\"#e08a1e\"/>\n", "greedy player");
    key("<line x1=\"" + Num(x) + "\" y1=\"44\" x2=\"" + Num(x + 16) + "\" y2=\"44\" stroke=\"#7fc495\" stroke-width=\"1.5\"/>\n",
        "shortest win");
    key("<path d=\"M" + Num(x + 8) + ",40 l-4,7 h8 z\" fill=\"#3a8a55\"/>\n", "breather");
    // Starts the second legend row; the marks carry their own fixed y values, which must follow if
    // y changes.
    x = kLeft, y = 68;
    key(Rect(x, 59, x + 16, 71, "#e4f3e4"), "levels 1-20: 60 % or more");
    key(Rect(x, 59, x + 16, 71, "#fbe3e3"), "hardest boards: below 10 %, only past level 60, never two in a row");
    svg += "</svg>\n";
    return svg;
}
