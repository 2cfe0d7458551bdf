#pragma once
// Pictures compared with committed references, within a tolerance: a popup whose panel is
// missing, moved or drawn in the wrong colours fails, as does a board in the wrong skin; a few
// pixels of smoothing do not.
// The references are half-size copies in tests/screens/reference/. When the art changes on
// purpose, make them again with `make test-references` (CATTERY_UPDATE_REFERENCES=1).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "render/PixelImage.h"
#include "render/PngCodec.h"

namespace reference {

// What may differ: the mean channel difference, and the share of pixels off by more than
// kFarOff in some channel.
constexpr double kMeanTolerance = 0.5;
constexpr int kFarOff = 48;
constexpr double kFarShareTolerance = 0.0005;  // a switch flipped in the settings is 0.4 %

inline std::filesystem::path Folder() {
    return std::filesystem::path(CATTERY_SOURCE_ASSETS).parent_path() / "tests/screens/reference";
}

inline bool Updating() {
    const char* v = std::getenv("CATTERY_UPDATE_REFERENCES");
    return v && *v && std::string(v) != "0";
}

// Each 2 x 2 block averaged into one pixel.
inline engine::PixelImage HalfSize(const engine::PixelImage& img) {
    engine::PixelImage out;
    out.width = img.width / 2;
    out.height = img.height / 2;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = img.At(2 * x, 2 * y)[c] + img.At(2 * x + 1, 2 * y)[c] + img.At(2 * x, 2 * y + 1)[c] +
                          img.At(2 * x + 1, 2 * y + 1)[c];
                out.At(x, y)[c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

struct Difference {
    double mean = 0;      // mean channel difference, 0..255
    double farShare = 0;  // share of pixels off by more than kFarOff
    engine::PixelImage picture;  // the difference, brightest where they differ most
};

inline Difference Compare(const engine::PixelImage& a, const engine::PixelImage& b) {
    Difference d;
    d.picture = a;
    long long total = 0;
    long long far = 0;
    const long long pixels = static_cast<long long>(a.width) * a.height;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            int most = 0;
            for (int c = 0; c < 4; ++c) {
                int diff = std::abs(a.At(x, y)[c] - b.At(x, y)[c]);
                total += diff;
                most = std::max(most, diff);
            }
            far += most > kFarOff ? 1 : 0;
            std::uint8_t* p = d.picture.At(x, y);
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(255 - most);
            p[3] = 255;
        }
    }
    d.mean = pixels ? static_cast<double>(total) / (pixels * 4) : 0;
    d.farShare = pixels ? static_cast<double>(far) / pixels : 0;
    return d;
}

// Compares `shot` (full size) with the reference `name`; writes the half-size picture and
// the difference beside `outDir` for a look when they differ. With
// CATTERY_UPDATE_REFERENCES set, the reference is written instead.
inline void ExpectLooksLike(const engine::PixelImage& shot, const std::string& name,
                            const std::filesystem::path& outDir) {
    ASSERT_FALSE(shot.empty()) << name;
    const engine::PixelImage half = HalfSize(shot);
    const std::filesystem::path ref = Folder() / name;
    if (Updating()) {
        std::filesystem::create_directories(Folder());
        EXPECT_TRUE(engine::PngCodec::Write(ref.string(), half)) << ref;
        return;
    }
    std::optional<engine::PixelImage> want = engine::PngCodec::Read(ref.string());
    ASSERT_TRUE(want) << "no reference picture " << ref << "; make it with `make test-references`";
    ASSERT_EQ(want->width, half.width) << name;
    ASSERT_EQ(want->height, half.height) << name;
    Difference d = Compare(half, *want);
    const std::filesystem::path actual = outDir / ("actual_" + name);
    const std::filesystem::path diff = outDir / ("diff_" + name);
    if (d.mean > kMeanTolerance || d.farShare > kFarShareTolerance) {
        engine::PngCodec::Write(actual.string(), half);
        engine::PngCodec::Write(diff.string(), d.picture);
    } else {
        std::error_code ec;  // no stale pictures of an earlier failure
        std::filesystem::remove(actual, ec);
        std::filesystem::remove(diff, ec);
    }
    EXPECT_LE(d.mean, kMeanTolerance) << name << " differs from its reference (see " << outDir.string() << "/diff_" << name
                                      << "); if the art changed on purpose: make test-references";
    EXPECT_LE(d.farShare, kFarShareTolerance) << name << ": share of pixels far off";
}

}  // namespace reference
