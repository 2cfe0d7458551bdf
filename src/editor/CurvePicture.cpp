/*
 * Draws two charts by appending SVG fragments to one string, which is returned whole. The small
 * helpers each format one element, and Scale turns levels, percentages and move counts into pixels
 * for the curve; the chart of shapes has its own level mapping, since its rows begin with text.
 * SVG paints in document order, so the order of the appends decides what covers what: background
 * and grid come first, then data, then means and legend.
 */
#include "editor/CurvePicture.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// The canvas and, inside it, the plot area; the margins hold the axis labels, title and legend.
// Pixel y grows downwards, so kTop is the smaller number.
constexpr double kWidth = 1600, kHeight = 600;
constexpr double kLeft = 64, kRight = 1536, kTop = 96, kBottom = 536;
constexpr double kMaxMoves = 50;

// Maps data to pixels. Level 1 lands on x 64 and the last level on 1536; the divisor is held at 1
// or more, so a single level does not divide by zero. 50 % gives 536 - 440 * 50 / 100 = 316, and
// 25 moves, half of kMaxMoves, give the same height. Longer wins are drawn at the top edge, as if
// they took 50 moves.
struct Scale {
    int last;
    double X(double level) const { return kLeft + (kRight - kLeft) * (level - 1) / std::max(1, last - 1); }
    static double Y(double percent) { return kBottom - (kBottom - kTop) * percent / 100; }
    static double YMoves(double moves) { return Y(100 * std::min(moves, kMaxMoves) / kMaxMoves); }
};

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The string goes in unescaped, so it must already be valid XML text. Extra attributes follow a
// closing quote directly and must start with a space; the same holds for Rect and Line.
std::string Text(double x, double y, const std::string& s, const char* anchor = "start", const std::string& extra = "") {
    return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\"" + extra + ">" + s + "</text>\n";
}

// Takes two opposite corners, the upper left one first, because SVG wants a width and height that
// are not negative.
std::string Rect(double x0, double y0, double x1, double y1, const char* fill, const std::string& extra = "") {
    return "<rect x=\"" + Num(x0) + "\" y=\"" + Num(y0) + "\" width=\"" + Num(x1 - x0) + "\" height=\"" + Num(y1 - y0) +
           "\" fill=\"" + fill + "\"" + extra + "/>\n";
}

std::string Line(double x0, double y0, double x1, double y1, const char* stroke, double width = 1,
                 const std::string& extra = "") {
    return "<line x1=\"" + Num(x0) + "\" y1=\"" + Num(y0) + "\" x2=\"" + Num(x1) + "\" y2=\"" + Num(y1) + "\" stroke=\"" +
           stroke + "\" stroke-width=\"" + Num(width) + "\"" + extra + "/>\n";
}

// A line through the points that have a value; a gap where one has none.
template <class Value>  // std::optional<double>(const Point&): the point's height
std::string Polyline(const std::vector<CurvePicture::Point>& points, const Scale& s, Value value, const char* style) {
    std::string out, run;
    // Closes the stretch gathered so far as one polyline and starts a new one; with nothing
    // gathered it writes nothing, so gaps in a row or at the ends leave no empty elements.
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
    // The last stretch has no gap after it to close it.
    flush();
    return out;
}

// Levels a band of the careful player's mean: a tenth of the set, in tens, at least ten.
int BandOf(int last) { return std::max(10, last / 10 / 10 * 10); }

}  // namespace

std::string CurvePicture::Svg(const std::vector<Point>& points) {
    // The scale ends at the last point's level, so the points must come in ascending order of
    // level. Without points the axes are still drawn, for a single level.
    Scale s{points.empty() ? 1 : points.back().level};
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" + Num(kHeight) +
                      "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) +
                      "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\" fill=\"#333\">\n";
    svg += Rect(0, 0, kWidth, kHeight, "#ffffff");
    for (int pct = 0; pct <= 100; pct += 20) {
        svg += Line(kLeft, Scale::Y(pct), kRight, Scale::Y(pct), "#e3e3e3");
        svg += Text(kLeft - 6, Scale::Y(pct) + 4, std::to_string(pct) + " %", "end");
    }
    // Ten moves are as high as 20 %, so these six labels sit on the percent lines drawn above.
    for (int moves = 0; moves <= kMaxMoves; moves += 10) {
        svg += Text(kRight + 6, Scale::YMoves(moves) + 4, std::to_string(moves), "start", " fill=\"#3a8a55\"");
    }
    const int step = s.last > 400 ? 100 : 20;
    // Ticks go 1, 20, 40 and so on, not 1, 21, 41: after level 1 the loop jumps to the step
    // itself. Above 400 levels the step is 100, which keeps the labels apart.
    for (int level = 1; level <= s.last; level = level == 1 ? step : level + step) {
        svg += Line(s.X(level), kBottom, s.X(level), kBottom + 4, "#333333");
        svg += Text(s.X(level), kBottom + 17, std::to_string(level), "middle");
    }
    svg += Line(kLeft, kBottom, kRight, kBottom, "#333333");
    svg += Line(kLeft, kTop, kLeft, kBottom, "#333333");
    svg += Text((kLeft + kRight) / 2, kBottom + 36, "level", "middle");
    // The rotation centre is the text's own anchor, so the label turns in place.
    svg += Text(18, (kTop + kBottom) / 2, "wins of 100 playouts", "middle",
                " transform=\"rotate(-90 18 " + Num((kTop + kBottom) / 2) + ")\"");
    svg += Text(kWidth - 14, (kTop + kBottom) / 2, "shortest win (moves)", "middle",
                " fill=\"#3a8a55\" transform=\"rotate(90 " + Num(kWidth - 14) + " " + Num((kTop + kBottom) / 2) + ")\"");
    for (const auto& p : points) {
        if (!p.breather) continue;
        const double x = s.X(p.level);
        // A triangle standing on the axis: its tip is 6 above the line at the level's x, its base
        // runs 3 to either side.
        svg += "<path d=\"M" + Num(x) + "," + Num(kBottom - 6) + " l-3,6 h6 z\" fill=\"#3a8a55\"/>\n";
    }

    using Height = std::optional<double>;
    svg += Polyline(points, s, [](const Point& p) { return p.moves >= 0 ? Height(Scale::YMoves(p.moves)) : Height(); },
                    "stroke=\"#a9dcb8\" stroke-width=\"1\"");
    // The careful player's spread over the seeds, under its dots.
    for (const auto& p : points) {
        // With equal ends there is no spread to show, as with a single seed or the default zeros.
        if (p.carefulMax <= p.carefulMin) continue;
        svg += Line(s.X(p.level), Scale::Y(p.carefulMin), s.X(p.level), Scale::Y(p.carefulMax), "#f2b9a6", 1);
    }
    // Where dots coincide, the later loops win: the careful player's are drawn last and largest,
    // so they stay visible.
    for (const auto& p : points) {
        svg += "<circle cx=\"" + Num(s.X(p.level)) + "\" cy=\"" + Num(Scale::Y(p.random)) + "\" r=\"1.3\" fill=\"#2b6fce\"/>\n";
    }
    for (const auto& p : points) {
        svg += "<circle cx=\"" + Num(s.X(p.level)) + "\" cy=\"" + Num(Scale::Y(p.greedy)) + "\" r=\"1.1\" fill=\"#e9a93a\"/>\n";
    }
    for (const auto& p : points) {
        svg += "<circle cx=\"" + Num(s.X(p.level)) + "\" cy=\"" + Num(Scale::Y(p.careful)) + "\" r=\"1.8\" fill=\"#c8412a\"/>\n";
    }
    // The targets come after the dots to stay readable across them. A target of 0 is drawn; only a
    // negative one makes a gap.
    svg += Polyline(points, s, [](const Point& p) { return p.randomTarget >= 0 ? Height(Scale::Y(p.randomTarget)) : Height(); },
                    "stroke=\"#5a8fd8\" stroke-width=\"0.8\" stroke-opacity=\"0.6\" stroke-dasharray=\"2,2\"");
    svg += Polyline(points, s, [](const Point& p) { return p.target >= 0 ? Height(Scale::Y(p.target)) : Height(); },
                    "stroke=\"#222222\" stroke-width=\"1.4\" stroke-dasharray=\"5,3\"");
    // The careful player's mean by bands of levels.
    const int band = BandOf(s.last);
    for (int from = 1; from <= s.last; from += band) {
        double sum = 0;
        int n = 0;
        for (const auto& p : points) {
            // The comma joins both updates under the one condition, so the sum and its count stay
            // in step.
            if (p.level >= from && p.level < from + band) sum += p.careful, ++n;
        }
        // A band without points has no mean, and dividing by its count would fail.
        if (n == 0) continue;
        const double y = Scale::Y(sum / n);
        // The last band is cut at the last level: with 1234 levels and bands of 120 it runs from
        // 1201 to 1234.
        const int to = std::min(from + band - 1, s.last);
        svg += Line(s.X(from), y, s.X(to), y, "#7a1d0c", 3, " stroke-opacity=\"0.55\"");
        // The white stroke is painted before the fill, giving the number a halo over the dots
        // without thinning its digits.
        svg += Text((s.X(from) + s.X(to)) / 2, y - 6, Num(sum / n), "middle",
                    " fill=\"#7a1d0c\" font-weight=\"bold\" font-size=\"13\" stroke=\"#ffffff\" stroke-width=\"3\""
                    " paint-order=\"stroke\"");
    }

    // Title and legend.
    svg += Text(kLeft, 26, "Difficulty of the shipped levels: what the panel of players wins, against the targets", "start",
                " font-size=\"16\" font-weight=\"bold\"");
    double x = kLeft, y = 52;
    // Appends one legend entry and moves x past it, guessing 7 pixels a character: "greedy player"
    // has 13, so x advances by 22 + 91 + 22 = 135. The mark is built as an argument, before this
    // body runs, and so still uses the entry's own x.
    auto key = [&](const std::string& mark, const std::string& label) {
        svg += mark;
        svg += Text(x + 22, y, label);
        x += 22 + 7.0 * static_cast<double>(label.size()) + 22;
    };
    auto dot = [&](const char* fill) {
        return "<circle cx=\"" + Num(x + 8) + "\" cy=\"" + Num(y - 4) + "\" r=\"3.5\" fill=\"" + fill + "\"/>\n";
    };
    auto dash = [&](const char* stroke, const char* pattern, double width) {
        return Line(x, y - 4, x + 16, y - 4, stroke, width, std::string(" stroke-dasharray=\"") + pattern + "\"");
    };
    key(dot("#c8412a"), "careful player (mean of the seeds; bar: lowest to highest seed)");
    key(dot("#e9a93a"), "greedy player");
    key(dot("#2b6fce"), "random player");
    // Starts the second legend row back at the left edge.
    x = kLeft, y = 74;
    key(dash("#222222", "5,3", 1.6), "careful player's target");
    key(dash("#5a8fd8", "2,2", 1.4), "random player's target");
    key(Line(x, y - 4, x + 16, y - 4, "#7a1d0c", 3, " stroke-opacity=\"0.55\""),
        "careful player's mean, by " + std::to_string(band) + " levels");
    key(Line(x, y - 4, x + 16, y - 4, "#a9dcb8", 1.5), "shortest win");
    key("<path d=\"M" + Num(x + 8) + "," + Num(y - 8) + " l-4,7 h8 z\" fill=\"#3a8a55\"/>\n", "breather");
    svg += "</svg>\n";
    return svg;
}

std::string CurvePicture::ShapesSvg(const std::vector<ShapeRow>& rows, int lastLevel) {
    constexpr double kRow = 11, kTopRows = 70, kLabel = 330, kEnd = 1560;
    // The picture grows with its rows: 20 of them give 70 + 220 + 40 = 330.
    const double height = kTopRows + kRow * static_cast<double>(rows.size()) + 40;
    // At least 2, so that the mapping below never divides by zero.
    const int last = std::max(lastLevel, 2);
    auto X = [&](double level) { return kLabel + (kEnd - kLabel) * (level - 1) / (last - 1); };
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1600\" height=\"" + Num(height) +
                      "\" viewBox=\"0 0 1600 " + Num(height) +
                      "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"9\" fill=\"#333\">\n";
    svg += Rect(0, 0, 1600, height, "#ffffff");
    svg += Text(16, 26, "Shapes of board in their order of arrival: a mark at every level that uses one", "start",
                " font-size=\"16\" font-weight=\"bold\"");
    svg += Text(16, 46, "each row: the level it arrives at and the shape (cages on the left and right walls, kinds, "
                        "cages that start empty, empty seats spread over the others)", "start", " font-size=\"11\"");
    const double axis = kTopRows + kRow * static_cast<double>(rows.size()) + 4;
    const int step = last > 400 ? 100 : 20;
    // The grid is drawn before the rows, so the shaded stripes of every other row cover it.
    for (int level = 1; level <= last; level = level == 1 ? step : level + step) {
        svg += Line(X(level), kTopRows - 6, X(level), axis, "#ececec");
        svg += Text(X(level), axis + 14, std::to_string(level), "middle", " font-size=\"11\"");
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ShapeRow& r = rows[i];
        const double y = kTopRows + kRow * static_cast<double>(i);
        if (i % 2 == 0) svg += Rect(kLabel - 4, y - 1, kEnd + 4, y + kRow - 1, "#f6f3ef");
        // The first entry is taken as the arrival, so the levels must be in ascending order. A row
        // without levels shows 0 and gets neither marks nor a dot.
        const int first = r.levels.empty() ? 0 : r.levels.front();
        svg += Text(16, y + 8, std::to_string(first), "start", " font-weight=\"bold\"");
        svg += Text(48, y + 8, r.name);
        std::string marks;
        // Each mark is a closed box 1.6 wide and 7 high, centred on its level; all boxes of a row
        // share one path element, which keeps the document short.
        for (int level : r.levels) marks += "M" + Num(X(level) - 0.8) + "," + Num(y + 1.5) + "h1.6v7h-1.6z";
        if (!marks.empty()) svg += "<path d=\"" + marks + "\" fill=\"#5b7fb8\"/>\n";
        // The arrival dot is centred on the marks' height, y + 1.5 to y + 8.5, and drawn after
        // them to lie on top.
        if (first > 0) svg += "<circle cx=\"" + Num(X(first)) + "\" cy=\"" + Num(y + 5) + "\" r=\"3\" fill=\"#c8412a\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}
