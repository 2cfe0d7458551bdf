// The shipped art on the shipped levels: boards of levels 1, 20, 100, 1000 and the level with
// the most cages (found by reading the levels; also with the extra cage and the skins whose
// pillars hang from the first cages) drawn headless, written to <build>/screenshots/ (docs/
// keeps copies) and held to the references in tests/screens/reference/
// (support/ReferencePicture.h); and the cats told apart without colour.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "board/TYPE_CAT.h"
#include "render/HeadlessBackend.h"
#include "render/PngCodec.h"
#include "render/SvgRasterizer.h"
#include "board/LevelLoader.h"
#include "progress/Facade.h"
#include "screens/pfb_GamePlay.h"
#include "support/GameWorld.h"
#include "support/ReferencePicture.h"
#include "support/Screenshots.h"

using namespace engine;

namespace {

// Luminance of each pixel over a mid-grey ground, as a greyscale print would show it.
std::vector<float> Greyscale(const PixelImage& img) {
    std::vector<float> out(static_cast<std::size_t>(img.width) * img.height);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.At(x, y);
            float a = p[3] / 255.f;
            float lum = 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
            out[static_cast<std::size_t>(y) * img.width + x] = lum * a + 128 * (1 - a);
        }
    }
    return out;
}

PixelImage ToGreyImage(const PixelImage& img) {
    PixelImage grey = img;
    auto lum = Greyscale(img);
    for (std::size_t i = 0; i < lum.size(); ++i) {
        auto v = static_cast<std::uint8_t>(std::lround(std::clamp(lum[i], 0.f, 255.f)));
        grey.rgba[i * 4] = grey.rgba[i * 4 + 1] = grey.rgba[i * 4 + 2] = v;
        grey.rgba[i * 4 + 3] = 255;
    }
    return grey;
}

}  // namespace

// The shipped level with the most cages (the first of them).
int LargestLevel() {
    int best = 1;
    std::size_t most = 0;
    for (int n = 1;; ++n) {
        auto text = Files::ReadAllText(std::string(CATTERY_SOURCE_ASSETS) + "/NewLevels/Level_" + std::to_string(n) + ".json");
        if (!text) break;
        auto level = LevelLoader::Parse(*text);
        if (!level) continue;
        const std::size_t cages = level->LEFT_WALL.listCages.size() + level->RIGHT_WALL.listCages.size();
        if (cages > most) most = cages, best = n;
    }
    return best;
}

TEST(ArtContent, BoardsOfLevels1_20_100_1000AndTheLargestWithTheExtraCage) {
    const auto dir = ScreenshotDir();
    const int largest = LargestLevel();
    for (int level : {1, 20, 100, 1000, largest}) {
        SCOPED_TRACE(level);
        GameWorld g({.level = level, .drawing = true, .shippedLevels = true});
        auto& backend = dynamic_cast<HeadlessBackend&>(g.engine().backend());
        auto shot = [&](const std::string& name) {
            EXPECT_TRUE(g.world().Screenshot((dir / name).string())) << name;
            PixelImage img = backend.Capture(g.engine());
            reference::ExpectLooksLike(img, name, dir);
            return img;
        };
        g.Step(0.5f);
        const std::string board = "level" + std::to_string(level);
        const PixelImage plain = shot(board + ".png");
        if (level == largest) {  // eight cages in each column with the extra one
            g.game()->AddCage();
            g.Step(0.1f);
            shot(board + "_extra.png");
            for (int skin : {2, 4}) {  // the skins whose pillars hang from the first cages
                for (auto& e : Facade::Instance()->_DataCages) e->isUsed = e->Index == skin;
                g.game()->LoadDecor();
                g.game()->LoadDecorCages();
                g.Step(0.1f);
                shot(board + "_extra_cage" + std::to_string(skin) + ".png");
            }
        }
        if (level == 100) {  // for a look at the board as a greyscale print shows it
            ASSERT_TRUE(PngCodec::Write((dir / "level100_grey.png").string(), ToGreyImage(plain)));
        }
    }
}

// Only one look of each skin pair is in use at a time, so every two cats that can share a
// board belong to different pairs: those must differ in greyscale, not only in colour.
TEST(ArtContent, CatsThatCanShareABoardDifferInGreyscale) {
    GameWorld g({.shippedLevels = true});
    SvgRasterizer raster;
    constexpr int kSize = 64;  // about the size a cat has on a full board
    struct Cat {
        std::string name;
        int skinId;
        std::vector<float> grey;
    };
    std::vector<Cat> cats;
    for (const auto& entry : Facade::Instance()->_DataCats) {
        ASSERT_TRUE(entry->sprite);
        PixelImage img = raster.Rasterize(*entry->sprite, kSize, kSize);
        ASSERT_EQ(img.width, kSize);
        cats.push_back({entry->sprite->name, entry->SkinID, Greyscale(img)});
    }
    ASSERT_EQ(cats.size(), 24u);
    double closest = 1e9;
    std::string pair;
    for (std::size_t a = 0; a < cats.size(); ++a) {
        for (std::size_t b = a + 1; b < cats.size(); ++b) {
            if (cats[a].skinId == cats[b].skinId) continue;
            double sum = 0;
            for (std::size_t i = 0; i < cats[a].grey.size(); ++i) sum += std::abs(cats[a].grey[i] - cats[b].grey[i]);
            double mean = sum / static_cast<double>(cats[a].grey.size());
            if (mean < closest) closest = mean, pair = cats[a].name + " / " + cats[b].name;
        }
    }
    // Mean difference of grey levels (0..255) between the closest two such cats.
    std::printf("closest cats in greyscale: %s, mean difference %.1f\n", pair.c_str(), closest);
    EXPECT_GT(closest, 13.0) << "closest pair: " << pair;
}

namespace {

// A thin thing across an edge of the picture: a run of at most kThin pixels along the edge
// whose colour differs from the pixels either side, which match each other (a star, a leaf,
// a sprinkle, a stroke). Positions are the runs' middles.
std::vector<int> ThinThingsAlong(const PixelImage& img, bool column, int at) {
    constexpr int kThin = 16, kStep = 24;
    const int n = column ? img.height : img.width;
    auto px = [&](int i) { return column ? img.At(at, i) : img.At(i, at); };
    auto differ = [](const std::uint8_t* a, const std::uint8_t* b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > kStep;
    };
    std::vector<int> out;
    for (int i = 1; i < n; ++i) {
        if (!differ(px(i), px(i - 1))) continue;
        for (int j = i + 1; j < std::min(n, i + kThin + 1); ++j) {
            if (!differ(px(j), px(i - 1))) {
                out.push_back((i + j) / 2);
                i = j;
                break;
            }
        }
    }
    return out;
}

}  // namespace

// Beside the canvas a screen of another shape shows the canvas' edge rows and columns
// stretched, so a thin thing that touches a side of a background becomes a line across the
// whole band. Only what runs across the picture (a shelf's edge, a rail, the grass) may touch
// the sides: it shows the same way a little further in. The corners are left to the art.
TEST(ArtContent, OnlyThingsAcrossTheBackgroundTouchItsSides) {
    GameWorld g({.shippedLevels = true});
    SvgRasterizer raster;
    constexpr int kW = 540, kH = 960, kCorner = 16, kSlope = 24;
    constexpr int kIn[] = {20, 40};  // two, in case the first lands on something in front
    ASSERT_FALSE(Facade::Instance()->_DataBackgrounds.empty());
    for (const auto& entry : Facade::Instance()->_DataBackgrounds) {
        ASSERT_TRUE(entry->spriteMain);
        const PixelImage img = raster.Rasterize(*entry->spriteMain, kW, kH);
        ASSERT_EQ(img.width, kW);
        struct Side {
            const char* name;
            bool column;
            int edge, inward;
        };
        for (const Side& s : {Side{"left", true, 0, 1}, Side{"right", true, kW - 1, -1}, Side{"top", false, 0, 1},
                              Side{"bottom", false, kH - 1, -1}}) {
            const int n = s.column ? kH : kW;
            std::vector<int> inner;
            for (int in : kIn) {
                for (int i : ThinThingsAlong(img, s.column, s.edge + s.inward * in)) inner.push_back(i);
            }
            for (int at : ThinThingsAlong(img, s.column, s.edge)) {
                if (at < kCorner || at >= n - kCorner) continue;
                const bool across = std::any_of(inner.begin(), inner.end(), [&](int i) { return std::abs(i - at) <= kSlope; });
                EXPECT_TRUE(across) << entry->spriteMain->name << ": something thin touches the " << s.name
                                    << " side at pixel " << at << " and is not there further in";
            }
        }
    }
}
