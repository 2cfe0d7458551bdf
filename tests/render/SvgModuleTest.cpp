// The SVG module (cattery-svg.so): the build's own is found beside the executable and draws;
// one that is missing, broken or of another version is refused with one log line and leaves
// the pictures undrawn; and a start whose pictures are all in the disk cache never loads it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "render/SvgModule.h"
#include "render/SvgRasterizer.h"
#include "support/RunProgram.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

SpriteAsset Disc(const std::string& name) {
    SpriteAsset s;
    s.name = name;
    s.svgText = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle cx="5" cy="5" r="4"/></svg>)";
    s.size = {10, 10};
    return s;
}

struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("cattery-svgmodule-" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

TEST(SvgModule, TheBuildsOwnIsFoundBesideTheExecutableAndDraws) {
    const SvgModule& shared = SvgModule::Shared();
    ASSERT_NE(shared.api(), nullptr) << shared.path();
    EXPECT_EQ(fs::path(shared.path()), fs::path(CATTERY_BINARY_DIR) / SvgModule::kFileName);
    EXPECT_EQ(shared.api()->libraries, SvgRasterizer::Version()) << "the cache keys name the libraries that draw";
    const auto candidates = SvgModule::Candidates();
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(fs::path(candidates[1]), fs::path(CATTERY_BINARY_DIR).parent_path() / "lib/games/cattery" / SvgModule::kFileName)
        << "installed: <prefix>/games finds <prefix>/lib/games/cattery";

    SvgRasterizer r(shared);
    const PixelImage img = r.Rasterize(Disc("disc"), 10, 10);
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(img.At(5, 5)[3], 255);
    EXPECT_EQ(img.At(0, 0)[3], 0);
}

TEST(SvgModule, OneThatCannotBeUsedIsRefusedWithOneLineAndThePicturesStayUndrawn) {
    Log::SetEcho(false);
    TempFolder tmp;
    std::ofstream(tmp.path / "not-a-module.so") << std::string(200, '#') << " a text file, not a shared object";
    struct Case {
        const char* what;
        fs::path path;
        const char* says;  // in the line, besides the path
    };
    const Case cases[] = {
        {"missing", tmp.path / "cattery-svg.so", "No such file"},
        {"not a shared object", tmp.path / "not-a-module.so", "invalid ELF header"},
        {"of another version", fs::path(CATTERY_BINARY_DIR) / "other-svg-module" / SvgModule::kFileName, "version 999, not 1"},
    };
    for (const Case& c : cases) {
        Log::Clear();
        SvgModule module(c.path.string());
        EXPECT_EQ(module.api(), nullptr) << c.what;
        const SpriteAsset a = Disc("a"), b = Disc("b");
        SvgRasterizer r(module);
        EXPECT_TRUE(r.Rasterize(a, 16, 16).empty()) << c.what;
        EXPECT_TRUE(r.Rasterize(a, 24, 24).empty()) << c.what;
        std::vector<SvgRasterizer::Job> jobs(2);
        jobs[0] = {.sprite = &a, .width = 32, .height = 32};
        jobs[1] = {.sprite = &b, .width = 32, .height = 32, .finish = SvgRasterizer::Finish::OutlineMask, .radius = 2};
        r.RasterizeAll(jobs);
        EXPECT_TRUE(jobs[0].image.empty() && jobs[1].image.empty()) << c.what;
        EXPECT_EQ(Log::Count(LogLevel::Error), 1u) << c.what << ": one line for the module, none per picture";
        EXPECT_EQ(Log::Count(LogLevel::Error, c.path.string()), 1u) << c.what << ": the line names the file";
        EXPECT_EQ(Log::Count(LogLevel::Error, c.says), 1u) << c.what << ": and says why";
    }
    Log::Clear();
}

// The whole program: the first start rasterises (and loads the module), a second one with the
// same board reads every picture from the cache and never loads the module or librsvg.
TEST(SvgModule, AWarmStartNeverLoadsTheModule) {
    if (!fs::exists(fs::path(CATTERY_BINARY_DIR) / "cattery")) GTEST_SKIP() << "the game executable is not built";
    TempFolder tmp;
    const std::string args = "--headless --frames 2 --seed 7 --data-dir " + (tmp.path / "player").string();
    ::setenv("LD_DEBUG", "files", 1);  // the dynamic loader notes each library it opens
    // One start with the loader's notes in their own files: what it opened, shell's and game's.
    auto start = [&](const std::string& name) {
        fs::create_directories(tmp.path / name);
        ::setenv("LD_DEBUG_OUTPUT", (tmp.path / name / "ld").c_str(), 1);
        ProgramRun run = RunProgram("cattery", args, ProgramStderr::Drop, (tmp.path / "cache").string());
        fs::remove_all(tmp.path / "player");
        for (const auto& e : fs::directory_iterator(tmp.path / name)) {
            std::ifstream in(e.path());
            run.out.append(std::istreambuf_iterator<char>(in), {});
        }
        return run;
    };
    const ProgramRun cold = start("cold"), warm = start("warm");
    for (const char* name : {"LD_DEBUG", "LD_DEBUG_OUTPUT"}) ::unsetenv(name);
    ASSERT_EQ(cold.status, 0) << cold.out;
    ASSERT_EQ(warm.status, 0) << warm.out;
    EXPECT_NE(cold.out.find(SvgModule::kFileName), std::string::npos) << "the first start rasterises with the module";
    EXPECT_NE(cold.out.find("librsvg"), std::string::npos);
    EXPECT_NE(warm.out.find("libSDL2"), std::string::npos) << "the notes were read";
    EXPECT_EQ(warm.out.find(SvgModule::kFileName), std::string::npos) << warm.out;
    EXPECT_EQ(warm.out.find("librsvg"), std::string::npos);
    EXPECT_EQ(warm.out.find("libcairo"), std::string::npos);
}
