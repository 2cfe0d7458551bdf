// Pictures turned in their pixels for the software renderer: exact quarter turns, pixels moved
// where the angle puts them, clean transparent margins and edges, the centre kept within its
// pixel from one angle step to the next, and steps too fine to see.
#include <gtest/gtest.h>

#include <cmath>

#include "render/TurnedPicture.h"

using namespace engine;

namespace {

// Each pixel a colour of its own (opaque), so any move of a pixel shows.
PixelImage Numbered(int w, int h) {
    PixelImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.At(x, y);
            p[0] = static_cast<std::uint8_t>(10 + x * 20);
            p[1] = static_cast<std::uint8_t>(10 + y * 20);
            p[2] = static_cast<std::uint8_t>(x * y);
            p[3] = 255;
        }
    }
    return img;
}

PixelImage Clear(int w, int h) {
    PixelImage img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    return img;
}

}  // namespace

TEST(TurnedPicture, QuarterAndHalfTurnsMoveEveryPixelExactly) {
    struct Case {
        int centidegrees;
        int w, h;  // of an upright picture whose sides share their parity
    } cases[] = {{0, 5, 3}, {9000, 5, 3}, {18000, 5, 3}, {27000, 5, 3}, {9000, 4, 6}, {18000, 4, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centidegrees << " on " << c.w << "x" << c.h);
        const PixelImage up = Numbered(c.w, c.h);
        const PixelImage out = turned::Turn(up, c.centidegrees);
        const bool swap = c.centidegrees == 9000 || c.centidegrees == 27000;
        ASSERT_EQ(out.width, swap ? c.h : c.w);
        ASSERT_EQ(out.height, swap ? c.w : c.h);
        for (int j = 0; j < c.h; ++j) {
            for (int i = 0; i < c.w; ++i) {
                // Counter-clockwise as seen (rows run down): a quarter turn takes the top right
                // corner to the top left.
                int x = i, y = j;
                if (c.centidegrees == 9000) x = j, y = c.w - 1 - i;
                if (c.centidegrees == 18000) x = c.w - 1 - i, y = c.h - 1 - j;
                if (c.centidegrees == 27000) x = c.h - 1 - j, y = i;
                for (int k = 0; k < 4; ++k) ASSERT_EQ(out.At(x, y)[k], up.At(i, j)[k]) << "pixel " << i << "," << j << " channel " << k;
            }
        }
    }
}

// One opaque pixel 15 pixels right of the centre of a 41 x 41 picture lands, turned, 15 pixels
// from the centre at the angle: the alpha-weighted middle of what shows is within a tenth of
// a pixel of it, and nothing shows far from it.
TEST(TurnedPicture, APixelMovesWhereTheAngleTakesIt) {
    for (int cd : {50, 1000, 3000, 4500, 17950, 33333}) {
        SCOPED_TRACE(testing::Message() << cd << " hundredths");
        PixelImage up = Clear(41, 41);
        std::uint8_t* p = up.At(35, 20);
        p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
        const PixelImage out = turned::Turn(up, cd);
        const double a = cd / 100.0 * 3.14159265358979 / 180;
        const double wantX = out.width / 2.0 + 15 * std::cos(a), wantY = out.height / 2.0 - 15 * std::sin(a);
        double sum = 0, sx = 0, sy = 0, far = 0;
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                const double alpha = out.At(x, y)[3];
                sum += alpha;
                sx += alpha * (x + 0.5);
                sy += alpha * (y + 0.5);
                if (alpha > 0 && std::hypot(x + 0.5 - wantX, y + 0.5 - wantY) > 2) ++far;
                if (alpha > 0) {
                    EXPECT_NEAR(out.At(x, y)[0], 200, 1) << "a lone pixel keeps its colour at " << x << "," << y;
                    EXPECT_NEAR(out.At(x, y)[2], 50, 1);
                }
            }
        }
        ASSERT_GT(sum, 200) << "most of the pixel's coverage is kept";
        EXPECT_LT(sum, 300);
        EXPECT_NEAR(sx / sum, wantX, 0.1);
        EXPECT_NEAR(sy / sum, wantY, 0.1);
        EXPECT_EQ(far, 0);
    }
}

// The box holds the whole turned picture (and its half-pixel sampling edge), has the parity of
// the upright size on each axis (so its centre stays put within a pixel as the angle steps),
// and outside the turned rectangle it is transparent.
TEST(TurnedPicture, TheBoxHoldsThePictureWithATransparentMarginAndKeepsItsParity) {
    struct Case {
        int w, h, cd;
    } cases[] = {{20, 10, 3000}, {7, 4, 100}, {8, 5, 8950}, {1, 1, 4500}, {56, 57, 35600}, {9, 9, 12345}, {6, 3, 9000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.cd);
        PixelImage up = Numbered(c.w, c.h);
        const PixelImage out = turned::Turn(up, c.cd);
        int sw = 0, sh = 0;
        turned::SizeOf(c.w, c.h, c.cd, sw, sh);
        EXPECT_EQ(out.width, sw);
        EXPECT_EQ(out.height, sh);
        EXPECT_EQ(out.width % 2, c.w % 2);
        EXPECT_EQ(out.height % 2, c.h % 2);
        const double a = c.cd / 100.0 * 3.14159265358979 / 180, cs = std::cos(a), sn = std::sin(a);
        EXPECT_GE(out.width, std::abs(c.w * cs) + std::abs(c.h * sn) - 1e-6);
        EXPECT_GE(out.height, std::abs(c.w * sn) + std::abs(c.h * cs) - 1e-6);
        long alphaSum = 0;
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                // Back into the upright picture's frame (y down, counter-clockwise as seen).
                const double px = x + 0.5 - out.width / 2.0, py = y + 0.5 - out.height / 2.0;
                const double u = px * cs - py * sn, v = px * sn + py * cs;
                const bool outside = std::abs(u) > c.w / 2.0 + 1 || std::abs(v) > c.h / 2.0 + 1;
                const bool inside = std::abs(u) < c.w / 2.0 - 0.5 && std::abs(v) < c.h / 2.0 - 0.5;
                if (outside) {
                    EXPECT_EQ(out.At(x, y)[3], 0) << "margin at " << x << "," << y;
                }
                if (inside) {
                    EXPECT_EQ(out.At(x, y)[3], 255) << "inside at " << x << "," << y;
                }
                alphaSum += out.At(x, y)[3];
            }
        }
        // Turning keeps the picture's coverage (its area) within the rounding at the edges.
        EXPECT_NEAR(alphaSum / 255.0, c.w * c.h, 0.25 * (c.w + c.h) + 1);
    }
}

// A white square on transparent black: sampled on straight pixels its turned edges would mix
// in the black of the transparent ones (a dark fringe); premultiplied, they stay white.
TEST(TurnedPicture, EdgesKeepTheirColourWithoutADarkFringe) {
    PixelImage up = Clear(30, 30);
    for (int y = 8; y < 22; ++y) {
        for (int x = 8; x < 22; ++x) {
            std::uint8_t* p = up.At(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = (x == 8 || y == 8) ? 100 : 255;  // a soft edge of its own too
        }
    }
    for (int cd : {700, 2250, 4500, 31000}) {
        SCOPED_TRACE(cd);
        const PixelImage out = turned::Turn(up, cd);
        int edge = 0;
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                const std::uint8_t* p = out.At(x, y);
                if (p[3] == 0) continue;
                if (p[3] < 255) ++edge;
                for (int k = 0; k < 3; ++k) ASSERT_GE(p[k], 254) << "at " << x << "," << y << " alpha " << int(p[3]);
            }
        }
        EXPECT_GT(edge, 20) << "the turned edges are soft";
    }
}

TEST(TurnedPicture, StepsAreTheLargestThatKeepTheCornersWithinTheirShift) {
    for (auto [w, h] : {std::pair{56, 57}, {56, 56}, {10, 10}, {1, 1}, {300, 120}, {540, 960}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const int step = turned::StepOf(w, h);
        ASSERT_GE(step, 1);
        EXPECT_EQ(9000 % step, 0) << "quarter turns are steps";
        const double corner = 0.5 * std::hypot(w, h);
        const auto shift = [&](int s) { return corner * (s / 2.0 / 100 * 3.14159265358979 / 180); };
        EXPECT_LE(shift(step), turned::kMaxShift);
        int next = step + 1;
        while (next < 9000 && 9000 % next != 0) ++next;
        if (step < 9000) {
            EXPECT_GT(shift(next), turned::kMaxShift) << "the largest such step";
        }
    }
    // A cat's tail on the game's board (56 x 57 pixels): half a degree, its corners within 0.2 px.
    EXPECT_EQ(turned::StepOf(56, 57), 50);

    struct Case {
        float degrees;
        int step, want;
    } cases[] = {{0, 50, 0},        {0.2f, 50, 0},       {0.3f, 50, 50},   {-4, 50, 35600}, {-0.3f, 50, 35950},
                 {359.8f, 50, 0},   {90.1f, 50, 9000},   {725, 50, 500},   {-725, 50, 35500}, {12.34f, 1, 1234},
                 {45, 9000, 9000},  {44, 9000, 0},       {271, 9000, 27000}};
    for (const Case& c : cases) EXPECT_EQ(turned::Snap(c.degrees, c.step), c.want) << c.degrees << " by " << c.step;
}

TEST(TurnedPicture, CropKeepsWhatShowsAndSaysWhereItWas) {
    PixelImage img = Clear(10, 8);
    img.At(3, 2)[3] = 9;
    img.At(6, 5)[0] = 77;
    img.At(6, 5)[3] = 255;
    turned::InBox box = turned::Crop(img);
    EXPECT_EQ(box.x, 3);
    EXPECT_EQ(box.y, 2);
    EXPECT_EQ(box.boxWidth, 10);
    EXPECT_EQ(box.boxHeight, 8);
    ASSERT_EQ(img.width, 4);
    ASSERT_EQ(img.height, 4);
    EXPECT_EQ(img.At(0, 0)[3], 9);
    EXPECT_EQ(img.At(3, 3)[0], 77);

    PixelImage full = Numbered(5, 3);
    box = turned::Crop(full);
    EXPECT_EQ(full.width, 5) << "nothing to trim";
    EXPECT_EQ(box.x, 0);

    PixelImage empty = Clear(6, 6);
    turned::Crop(empty);
    EXPECT_TRUE(empty.empty()) << "nothing shows: nothing kept";
}
