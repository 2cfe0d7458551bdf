#pragma once
// Turns SVG pictures into pixels with librsvg and cairo, through the SVG module (SvgModule,
// opened at the first picture that is drawn, not before), and derives the material looks
// (outline mask, greyed) from those pixels. Parsed documents are kept per picture, so a
// picture needed at a new size is only drawn again, not parsed again, until the caller
// forgets those it has not asked for lately (ForgetUnusedSince).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "render/PixelImage.h"
#include "render/SvgModuleApi.h"

namespace engine {

class SvgModule;

class SvgRasterizer {
public:
    SvgRasterizer();  // with the process's module (SvgModule::Shared)
    explicit SvgRasterizer(const SvgModule& module);
    ~SvgRasterizer();
    SvgRasterizer(const SvgRasterizer&) = delete;
    SvgRasterizer& operator=(const SvgRasterizer&) = delete;

    // The picture stretched to width x height pixels; empty (and one log line per picture)
    // when it cannot be read.
    PixelImage Rasterize(const SpriteAsset& sprite, int width, int height);

    // What is made of a job's pixels once drawn.
    enum class Finish { None, Grey, OutlineMask };
    struct Job {
        const SpriteAsset* sprite = nullptr;
        int width = 0, height = 0;
        Finish finish = Finish::None;
        int radius = 0;    // of the outline mask
        PixelImage image;  // the result: empty when the picture cannot be drawn
        std::string error; // why not, logged by RasterizeAll in the order of the jobs
    };
    // The same pixels and log lines as Rasterize (then the finish) on each job in turn, but
    // the pictures are drawn at once on up to `threads` threads, the caller's among them
    // (all on the caller's when no thread can be started). Each picture's jobs stay on one
    // thread: a librsvg handle is never used by two threads at a time.
    void RasterizeAll(std::vector<Job>& jobs, int threads = 4);

    // Cairo's ARGB32 (native-endian words, premultiplied) to straight RGBA.
    static void FromCairo(const unsigned char* data, int stride, int width, int height, PixelImage& out);
    // A white mask of the picture's shape grown by `radius` pixels, `radius` larger on each
    // side than the source; its alpha is the outline's coverage with a soft one-pixel edge.
    static PixelImage OutlineMask(const PixelImage& src, int radius);
    // Desaturated and darkened, alpha kept: the look of an unavailable item.
    static void Grey(PixelImage& img);

    // The libraries that draw the pixels, with their versions (those the build found; the
    // module is built with them): pixels kept from another version are not used. Known
    // without opening the module.
    static std::string Version();

    std::size_t parsedCount() const { return documents_.size(); }
    // The caller's clock (its frame): each document remembers when it was last drawn from.
    void SetNow(std::uint64_t now) { now_ = now; }
    // Closes the parsed documents not drawn from since `before` (a skin, cage or background
    // no longer shown holds its whole parsed tree); one that could not be read stays, so that
    // it is not read and reported again.
    void ForgetUnusedSince(std::uint64_t before);
    std::uint64_t threadsStarted() const { return threadsStarted_; }

private:
    struct Document;
    Document* Open(const SpriteAsset& sprite);
    const CatterySvgApi* Api();  // opens the module on first use; null when it cannot be
    const SvgModule* module_ = nullptr;
    std::map<std::string, std::unique_ptr<Document>> documents_;
    std::uint64_t threadsStarted_ = 0;
    std::uint64_t now_ = 0;
};

}  // namespace engine
