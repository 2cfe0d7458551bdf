#include "render/SvgRasterizer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/Log.h"
#include "platform/TaskRun.h"
#include "render/SvgModule.h"

#ifndef CATTERY_SVG_LIBRARIES
#define CATTERY_SVG_LIBRARIES "unknown"
#endif

namespace engine {

struct SvgRasterizer::Document {
    const CatterySvgApi* api = nullptr;
    CatterySvgDocument* handle = nullptr;  // null: the picture could not be read (logged once)
    std::uint64_t lastUse = 0;
    ~Document() {
        if (handle) api->close(handle);
    }
};

SvgRasterizer::SvgRasterizer() = default;
SvgRasterizer::SvgRasterizer(const SvgModule& module) : module_(&module) {}
SvgRasterizer::~SvgRasterizer() = default;

std::string SvgRasterizer::Version() { return CATTERY_SVG_LIBRARIES; }

const CatterySvgApi* SvgRasterizer::Api() {
    if (!module_) module_ = &SvgModule::Shared();
    return module_->Use();
}

namespace {

// Pictures made in code have no path; their name and a hash of their text tell them apart.
std::string KeyOf(const SpriteAsset& sprite) {
    return sprite.svgText.empty() ? "file:" + sprite.path
                                  : "code:" + sprite.name + ":" + std::to_string(std::hash<std::string>{}(sprite.svgText));
}

// Null, and the log line in `error`, when the picture cannot be read. Without a module the
// line is the module's own, said once.
CatterySvgDocument* Parse(const CatterySvgApi* api, const SpriteAsset& sprite, std::string& error) {
    if (!api) return nullptr;
    char why[512] = "no SVG source";
    CatterySvgDocument* handle = nullptr;
    if (!sprite.svgText.empty()) {
        handle = api->open(sprite.svgText.data(), sprite.svgText.size(), nullptr, why, sizeof why);
    } else if (!sprite.path.empty()) {
        handle = api->open(nullptr, 0, sprite.path.c_str(), why, sizeof why);
    }
    if (!handle) error = "Picture " + (sprite.path.empty() ? sprite.name : sprite.path) + " cannot be read: " + why;
    return handle;
}

// Draws into `out` (left empty if no surface can be made). False, with the log line in
// `error`, when librsvg fails on the picture: the handle is then of no further use.
bool Draw(const CatterySvgApi* api, CatterySvgDocument* handle, const SpriteAsset& sprite, int width, int height,
          PixelImage& out, std::string& error) {
    const int stride = width * 4;
    std::vector<unsigned char> argb;
    try {
        argb.assign(static_cast<std::size_t>(stride) * height, 0);
    } catch (const std::bad_alloc&) {
        return true;  // as cairo without a surface
    }
    char why[512] = "unknown error";
    const int drawn = api->draw(handle, sprite.size.x, sprite.size.y, width, height, argb.data(), stride, why, sizeof why);
    if (drawn == 0) {
        error = "Picture " + sprite.name + " cannot be drawn: " + why;
        return false;
    }
    if (drawn > 0) SvgRasterizer::FromCairo(argb.data(), stride, width, height, out);
    return true;
}

}  // namespace

SvgRasterizer::Document* SvgRasterizer::Open(const SpriteAsset& sprite) {
    std::string key = KeyOf(sprite);
    auto it = documents_.find(key);
    if (it != documents_.end()) {
        it->second->lastUse = now_;
        return it->second.get();
    }
    auto doc = std::make_unique<Document>();
    doc->lastUse = now_;
    doc->api = Api();
    std::string error;
    doc->handle = Parse(doc->api, sprite, error);
    if (!error.empty()) Log::Error(error);
    Document* raw = doc.get();
    documents_.emplace(std::move(key), std::move(doc));
    return raw;
}

PixelImage SvgRasterizer::Rasterize(const SpriteAsset& sprite, int width, int height) {
    PixelImage out;
    if (width <= 0 || height <= 0) return out;
    Document* doc = Open(sprite);
    if (!doc || !doc->handle) return out;
    std::string error;
    if (!Draw(doc->api, doc->handle, sprite, width, height, out, error)) {
        Log::Error(error);
        doc->api->close(doc->handle);  // do not retry (and log) every frame
        doc->handle = nullptr;
    }
    return out;
}

namespace {

// One picture's jobs, drawn on one thread with one handle.
struct Task {
    std::string key;
    CatterySvgDocument* handle = nullptr;  // the parsed document's, or the one this task parses
    bool parse = false;            // not parsed before: the worker parses it
    std::string readError;
    std::vector<std::size_t> jobs;
    double pixels = 0;
    bool settled = false;
    std::string failure;  // what its drawing threw, said once
};

void RunTask(const CatterySvgApi* api, Task& task, std::vector<SvgRasterizer::Job>& jobs) {
    if (task.parse) task.handle = Parse(api, *jobs[task.jobs.front()].sprite, task.readError);
    for (std::size_t i : task.jobs) {
        if (!task.handle) return;
        SvgRasterizer::Job& job = jobs[i];
        if (!Draw(api, task.handle, *job.sprite, job.width, job.height, job.image, job.error)) {
            api->close(task.handle);
            task.handle = nullptr;
            return;
        }
        if (job.image.empty()) continue;
        if (job.finish == SvgRasterizer::Finish::Grey) SvgRasterizer::Grey(job.image);
        if (job.finish == SvgRasterizer::Finish::OutlineMask) job.image = SvgRasterizer::OutlineMask(job.image, job.radius);
    }
}

}  // namespace

void SvgRasterizer::RasterizeAll(std::vector<Job>& jobs, int threads) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<Task> tasks;
    std::vector<std::size_t> taskOf(jobs.size(), kNone);
    std::map<std::string, std::size_t> byKey;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Job& job = jobs[i];
        job.image = {};
        job.error.clear();
        if (!job.sprite || job.width <= 0 || job.height <= 0) continue;
        std::string key = KeyOf(*job.sprite);
        auto [it, added] = byKey.emplace(key, tasks.size());
        if (added) {
            Task t;
            if (auto doc = documents_.find(key); doc != documents_.end()) {
                t.handle = doc->second->handle;
            } else {
                t.parse = true;
            }
            t.key = std::move(key);
            tasks.push_back(std::move(t));
        }
        Task& t = tasks[it->second];
        t.jobs.push_back(i);
        t.pixels += double(job.width) * job.height;
        taskOf[i] = it->second;
    }

    if (tasks.empty()) return;
    const CatterySvgApi* api = Api();  // before any thread: the module is opened here

    // The biggest pictures first, so that no long one is left to start last.
    std::vector<std::size_t> order(tasks.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return tasks[a].pixels > tasks[b].pixels; });
    const TaskRun run = RunTasks(order.size(), threads, [&](std::size_t n) { RunTask(api, tasks[order[n]], jobs); });
    threadsStarted_ += run.threadsStarted;
    // A picture whose drawing threw (out of memory) stays empty, as one librsvg fails on does,
    // every look of it: the job that threw may hold half its finish.
    for (std::size_t n = 0; n < order.size(); ++n) {
        if (!run.Failed(n)) continue;
        Task& t = tasks[order[n]];
        const SpriteAsset& sprite = *jobs[t.jobs.front()].sprite;
        t.failure = "Picture " + (sprite.path.empty() ? sprite.name : sprite.path) + " cannot be drawn: " + run.What(n);
        for (std::size_t i : t.jobs) jobs[i].image = {};
    }

    // Back on this thread: keep the documents, and log in the order of the jobs, as drawing
    // them one by one would have.
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (taskOf[i] == kNone) continue;
        Task& t = tasks[taskOf[i]];
        if (!t.settled) {
            t.settled = true;
            if (t.parse) {
                auto doc = std::make_unique<Document>();
                doc->api = api;
                doc->handle = t.handle;
                doc->lastUse = now_;
                documents_.emplace(t.key, std::move(doc));
                if (!t.readError.empty()) Log::Error(t.readError);
            } else {
                Document& doc = *documents_[t.key];
                doc.handle = t.handle;  // null if drawing it failed
                doc.lastUse = now_;
            }
            if (!t.failure.empty()) Log::Error(t.failure);
        }
        if (!jobs[i].error.empty()) Log::Error(jobs[i].error);
    }
}

void SvgRasterizer::ForgetUnusedSince(std::uint64_t before) {
    for (auto it = documents_.begin(); it != documents_.end();) {
        if (it->second->handle && it->second->lastUse < before) {
            it = documents_.erase(it);
        } else {
            ++it;
        }
    }
}

void SvgRasterizer::FromCairo(const unsigned char* data, int stride, int width, int height, PixelImage& out) {
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t px = row[x];
            std::uint32_t a = px >> 24;
            std::uint8_t* o = out.At(x, y);
            if (a == 0) continue;  // fully transparent stays (0, 0, 0, 0)
            std::uint32_t r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
            // Rounded division; premultiplied channels never exceed alpha, but clamp anyway.
            o[0] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (r * 255 + a / 2) / a));
            o[1] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (g * 255 + a / 2) / a));
            o[2] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (b * 255 + a / 2) / a));
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
}

namespace {

// One dimension of the exact squared Euclidean distance transform (Felzenszwalb and
// Huttenlocher): d[i] = min_j (i - j)^2 + f[j].
void Distance1D(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    v.resize(n);
    z.resize(n + 1);
    int k = 0;
    int first = -1;
    for (int q = 0; q < n; ++q) {
        if (f[q] < kInf) {
            first = q;
            break;
        }
    }
    if (first < 0) {
        for (int q = 0; q < n; ++q) d[q] = kInf;
        return;
    }
    v[0] = first;
    z[0] = -kInf;
    z[1] = kInf;
    for (int q = first + 1; q < n; ++q) {
        if (!(f[q] < kInf)) continue;
        float s;
        while (true) {
            int p = v[k];
            s = ((f[q] + float(q) * q) - (f[p] + float(p) * p)) / (2.f * (q - p));
            if (s <= z[k] && k > 0) {
                --k;
                continue;
            }
            break;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        float dq = float(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

}  // namespace

PixelImage SvgRasterizer::OutlineMask(const PixelImage& src, int radius) {
    radius = std::max(radius, 0);
    PixelImage out;
    out.width = src.width + 2 * radius;
    out.height = src.height + 2 * radius;
    if (out.width <= 0 || out.height <= 0) return out;
    const int W = out.width, H = out.height;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::vector<float> grid(static_cast<std::size_t>(W) * H, kInf);
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width; ++x) {
            if (src.At(x, y)[3] >= 128) grid[static_cast<std::size_t>(y + radius) * W + x + radius] = 0;
        }
    }
    std::vector<float> f(std::max(W, H)), d(std::max(W, H));
    std::vector<int> v;
    std::vector<float> z;
    for (int x = 0; x < W; ++x) {
        for (int y = 0; y < H; ++y) f[y] = grid[static_cast<std::size_t>(y) * W + x];
        Distance1D(f.data(), d.data(), H, v, z);
        for (int y = 0; y < H; ++y) grid[static_cast<std::size_t>(y) * W + x] = d[y];
    }
    for (int y = 0; y < H; ++y) {
        float* row = grid.data() + static_cast<std::size_t>(y) * W;
        std::copy(row, row + W, f.begin());
        Distance1D(f.data(), row, W, v, z);
    }
    out.rgba.assign(static_cast<std::size_t>(W) * H * 4, 255);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            float dist = std::sqrt(grid[static_cast<std::size_t>(y) * W + x]);
            // Distances run between pixel centres; the shape ends half a pixel past its last one.
            float cover = std::clamp(radius + 1.f - dist, 0.f, 1.f);
            int sx = x - radius, sy = y - radius;
            float own = (sx >= 0 && sy >= 0 && sx < src.width && sy < src.height) ? src.At(sx, sy)[3] / 255.f : 0.f;
            out.At(x, y)[3] = static_cast<std::uint8_t>(std::lround(std::max(cover, own) * 255));
        }
    }
    return out;
}

void SvgRasterizer::Grey(PixelImage& img) {
    for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        float l = 0.299f * img.rgba[i] + 0.587f * img.rgba[i + 1] + 0.114f * img.rgba[i + 2];
        auto v = static_cast<std::uint8_t>(std::clamp(l * 0.6f, 0.f, 255.f));
        img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = v;
    }
}

}  // namespace engine
