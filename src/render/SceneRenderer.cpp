#include "render/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "render/SvgModule.h"
#include "render/TurnedPicture.h"

namespace engine {
namespace {

using Region = SceneRenderer::Region;

constexpr float kDeg = 3.14159265358979f / 180.f;

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Maps a point of a command's own rectangle to pixels: (lx, ly) in world units from the
// centre before rotation.
struct Placement {
    Vec2 center;
    float cs = 1, sn = 0;
    Vec2 camera;
    const CanvasViewport* vp = nullptr;

    SDL_FPoint Pixel(float lx, float ly) const {
        float wx = center.x + lx * cs - ly * sn;
        float wy = center.y + lx * sn + ly * cs;
        float sx = wx - camera.x + kCanvasWidth / 2, sy = wy - camera.y + kCanvasHeight / 2;
        SDL_FPoint p;
        vp->ScreenToPixel(sx, sy, p.x, p.y);
        return p;
    }
};

// The part of the unit square covered by a fill, as triangles of (u, v) points, u to the
// right and v upward.
void FillTriangles(FillMethod method, float amount, bool fromEnd, std::vector<Vec2>& tri) {
    tri.clear();
    auto quad = [&](float u0, float v0, float u1, float v1) {
        tri.insert(tri.end(), {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v0}, {u1, v1}, {u0, v1}});
    };
    amount = Clamp01(amount);
    switch (method) {
        case FillMethod::None: quad(0, 0, 1, 1); return;
        case FillMethod::Horizontal: fromEnd ? quad(1 - amount, 0, 1, 1) : quad(0, 0, amount, 1); return;
        case FillMethod::Vertical: fromEnd ? quad(0, 1 - amount, 1, 1) : quad(0, 0, 1, amount); return;
        case FillMethod::Radial360: break;
    }
    if (amount <= 0) return;
    // From twelve o'clock, clockwise (counter-clockwise from the end); split at the corners
    // so each edge of the fan lies on one side of the square.
    float start = 90, sweep = (fromEnd ? 360.f : -360.f) * amount;
    std::vector<float> angles{start};
    float dir = sweep > 0 ? 1.f : -1.f;
    for (float corner = 45; corner < 360 + 90 + 45; corner += 90) {
        for (float a : {corner - 360.f, corner, corner + 360.f}) {
            float rel = (a - start) * dir;
            if (rel > 1e-3f && rel < std::abs(sweep) - 1e-3f) angles.push_back(a);
        }
    }
    angles.push_back(start + sweep);
    std::sort(angles.begin() + 1, angles.end() - 1, [&](float a, float b) { return (a - start) * dir < (b - start) * dir; });
    auto edge = [](float deg) {
        float c = std::cos(deg * kDeg), s = std::sin(deg * kDeg);
        float t = 0.5f / std::max(std::abs(c), std::abs(s));
        return Vec2{0.5f + c * t, 0.5f + s * t};
    };
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        tri.push_back({0.5f, 0.5f});
        tri.push_back(edge(angles[i]));
        tri.push_back(edge(angles[i + 1]));
    }
}

// The textures a picture command is drawn with, at its size in pixels.
struct ImageLooks {
    int wpx = 0, hpx = 0;
    int outlineRadius = 0;  // > 0: an outline mask is drawn under the picture
    TextureCache::Look look = TextureCache::Look::Plain;
    int flip = 0;  // mirrored in the texture: an unturned mirrored picture is a plain blit
    int turn = 0;  // turned in the texture (hundredths of a degree): a turned picture is a plain blit
    bool upright = false;  // drawn unturned: not turned, or turned by less than half a step
};

ImageLooks LooksOf(const DrawCommand& c, const CanvasViewport& vp, bool turnsInPixels) {
    ImageLooks l;
    l.wpx = static_cast<int>(std::ceil(c.size.x * vp.scale));
    l.hpx = static_cast<int>(std::ceil(c.size.y * vp.scale));
    MaterialKind kind = c.material ? c.material->kind : MaterialKind::Default;
    if (kind == MaterialKind::Outline && c.fillMethod == FillMethod::None && c.material->outlineWidth > 0) {
        l.outlineRadius = std::max(1, static_cast<int>(std::lround(c.material->outlineWidth * vp.scale)));
    }
    l.look = kind == MaterialKind::Greyed ? TextureCache::Look::Greyed : TextureCache::Look::Plain;
    // A partly filled turned picture stays on triangles (a turned bar: rare).
    const bool inPixels = c.rotation == 0 || (turnsInPixels && c.fillMethod == FillMethod::None);
    if (inPixels) l.flip = (c.flipX ? TextureCache::kFlipX : 0) | (c.flipY ? TextureCache::kFlipY : 0);
    if (inPixels && c.rotation != 0) l.turn = turned::Snap(c.rotation, turned::StepOf(l.wpx, l.hpx));
    l.upright = inPixels && l.turn == 0;
    return l;
}

TextCache::Request TextRequestOf(const DrawCommand& c, const CanvasViewport& vp) {
    TextCache::Request r;
    r.text = c.text;
    r.pixelSize = static_cast<int>(std::lround(c.fontSize * vp.scale));
    r.bold = c.bold;
    r.color = c.color;
    r.outlineColor = c.outlineColor;
    r.outlinePixels = c.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(c.outlineWidth * vp.scale))) : 0;
    r.wrapWidth = c.wrap ? std::max(1, static_cast<int>(c.size.x * vp.scale)) : 0;
    r.align = c.align == TextAlign::Left ? 0 : c.align == TextAlign::Right ? 2 : 1;
    return r;
}

bool Empty(const Region& r) { return r.w <= 0 || r.h <= 0; }

Region Intersection(const Region& a, const Region& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Region Union(const Region& a, const Region& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const Region& a, const Region& b) { return !Empty(Intersection(a, b)); }

bool Contains(const Region& outer, const Region& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

long long Area(const Region& r) { return Empty(r) ? 0 : static_cast<long long>(r.w) * r.h; }

// The whole pixels a float rectangle touches, grown by `margin`.
Region PixelsOf(float x0, float y0, float x1, float y1, int margin) {
    const int l = static_cast<int>(std::floor(x0)) - margin, t = static_cast<int>(std::floor(y0)) - margin;
    return {l, t, static_cast<int>(std::ceil(x1)) + margin - l, static_cast<int>(std::ceil(y1)) + margin - t};
}

bool Whole(float v) { return v == std::floor(v); }

// Word-at-a-time mixing, as the draw list's digest does.
void Mix(std::uint64_t& h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        std::uint64_t w = 0;
        const std::size_t k = n < 8 ? n : 8;
        std::memcpy(&w, p, k);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        p += k;
        n -= k;
    }
}

// Regions that overlap, or whose union costs little more than the two, become one, until no
// two overlap: the regions are then drawn one after another, each pixel once.
void MergeRegions(std::vector<Region>& rs) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rs.size(); ++i) {
            for (std::size_t j = i + 1; j < rs.size();) {
                const Region u = Union(rs[i], rs[j]);
                // A little waste beats another pass over the commands for a region of its own.
                if (Overlap(rs[i], rs[j]) || Area(u) <= (Area(rs[i]) + Area(rs[j])) * 5 / 4 + 256) {
                    rs[i] = u;
                    rs[j] = rs.back();
                    rs.pop_back();
                    merged = true;
                } else {
                    ++j;
                }
            }
        }
    }
}

}  // namespace

CanvasViewport CanvasViewport::Fit(int pixelWidth, int pixelHeight) {
    CanvasViewport vp;
    float w = std::max(pixelWidth, 1), h = std::max(pixelHeight, 1);
    vp.scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
    vp.offsetX = (w - kCanvasWidth * vp.scale) / 2;
    vp.offsetY = (h - kCanvasHeight * vp.scale) / 2;
    return vp;
}

void CanvasViewport::ScreenToPixel(float sx, float sy, float& px, float& py) const {
    px = offsetX + sx * scale;
    py = offsetY + (kCanvasHeight - sy) * scale;
}

void CanvasViewport::PixelToScreen(float px, float py, float& sx, float& sy) const {
    sx = (px - offsetX) / scale;
    sy = kCanvasHeight - (py - offsetY) / scale;
}

// One call to the renderer.
struct SceneRenderer::Op {
    enum class Kind : std::uint8_t { Copy, Fill, Geometry, CopyTurned } kind = Kind::Copy;
    std::uint8_t blend = SDL_BLENDMODE_BLEND;  // or none
    bool exact = true;                         // clipping leaves its pixels as they are
    SDL_Texture* texture = nullptr;
    std::uint64_t serial = 0;  // the picture's or the string's, for the frames' comparison
    SDL_Rect src{};
    SDL_Rect from{};  // what the signature takes as the source: `src`, or the picture's part resampled
    SDL_FRect dst{};
    SDL_Color color{255, 255, 255, 255};
    float angle = 0;
    int firstVertex = 0, vertexCount = 0;
    Region clip{};  // pixels: the canvas, and the command's own clip
    Region box{};   // the pixels it may change, inside its clip
};

struct SceneRenderer::Frames {
    // What a command of a frame draws: its ops, and what the next frame compares.
    struct Drawn {
        const Node* node = nullptr;
        int ordinal = 0;  // among the commands of its node
        std::uint64_t signature = 0;
        Region box{};  // the union of its ops' boxes
        int firstOp = 0, opCount = 0;
    };
    struct KeyIndex {
        const Node* node;
        int ordinal;
        int index;
    };
    // All kept for their capacity: a frame allocates nothing.
    std::vector<Op> ops;
    std::vector<SDL_Vertex> vertices;
    std::vector<Drawn> drawn, previous;
    CanvasViewport previousViewport;
    int previousW = 0, previousH = 0;
    std::vector<Region> regions;
    std::vector<KeyIndex> previousKeys;
    std::vector<int> matched, tails, tailAt, parent;
    std::vector<char> kept;
    // The frame's resampled pictures: a texture, and its pixels as a surface, packed in rows.
    SDL_Texture* scratch = nullptr;
    SDL_Surface* scratchPixels = nullptr;
    int scratchX = 0, scratchY = 0, scratchRow = 0;
    Region scratchUsed{};
};

const std::vector<SceneRenderer::Region>& SceneRenderer::regions() const { return frames_->regions; }

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::string& assetsDir, const std::string& pictureCacheDir)
    : renderer_(renderer), textures_(renderer), texts_(renderer, assetsDir), frames_(std::make_unique<Frames>()) {
    SDL_RendererInfo info{};
    const bool known = renderer && SDL_GetRendererInfo(renderer, &info) == 0;
    const bool software = known && (info.flags & SDL_RENDERER_SOFTWARE);
    // The software renderer's blended triangles and modulated copies are slow, it samples a
    // clipped scaled copy differently, and it draws each copy on its own; SDL's GPU renderers
    // merge consecutive draws from one texture, which the atlas is for.
    turnsInPixels_ = software;
    tintsInPixels_ = software;
    clipsExact_ = !software;
    resamplesScaled_ = software;
    textures_.SetKeepScaledPixels(software);
    UseAtlas(known && !software);
    if (pictureCacheDir.empty()) return;
    auto disk = std::make_unique<PictureDiskCache>(pictureCacheDir);
    if (disk->Empty()) SvgModule::OpenInBackground();  // a first start: every picture is drawn
    textures_.SetDiskCache(std::move(disk));
}

void SceneRenderer::UseAtlas(bool on) {
    texts_.SetAtlas(nullptr);  // its strings leave the pages before they go
    textures_.SetAtlas(on);
    texts_.SetAtlas(textures_.atlas());
    havePrevious_ = false;  // every picture is made again
}

SceneRenderer::~SceneRenderer() {
    if (frames_->scratch) SDL_DestroyTexture(frames_->scratch);
    if (frames_->scratchPixels) SDL_FreeSurface(frames_->scratchPixels);
}

bool SceneRenderer::ScratchRoom(int w, int h, Region& at) {
    Frames& f = *frames_;
    if (!f.scratchPixels) {
        constexpr int kSide = 512;  // a frame's resampled pictures: a pulsing button or two
        f.scratchPixels = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
        f.scratch = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        if (!f.scratchPixels || !f.scratch) return false;
    }
    if (!f.scratch) return false;
    const int side = f.scratchPixels->w;
    if (w > side || h > side) return false;
    if (f.scratchX + w > side) {
        f.scratchX = 0;
        f.scratchY += f.scratchRow;
        f.scratchRow = 0;
    }
    if (f.scratchY + h > side) return false;
    at = {f.scratchX, f.scratchY, w, h};
    f.scratchX += w;
    f.scratchRow = std::max(f.scratchRow, h);
    f.scratchUsed = Union(f.scratchUsed, at);
    return true;
}

void SceneRenderer::UploadScratch() {
    Frames& f = *frames_;
    if (!Empty(f.scratchUsed)) {
        const SDL_Rect r{f.scratchUsed.x, f.scratchUsed.y, f.scratchUsed.w, f.scratchUsed.h};
        const auto* px = static_cast<const std::uint8_t*>(f.scratchPixels->pixels) + static_cast<std::size_t>(r.y) * f.scratchPixels->pitch + r.x * 4;
        SDL_UpdateTexture(f.scratch, &r, px, f.scratchPixels->pitch);
    }
    f.scratchX = f.scratchY = f.scratchRow = 0;
    f.scratchUsed = {};
}

const DrawList& SceneRenderer::Collect(Engine& engine) {
    BuildDrawList(engine.root(), list_);
    camera_ = {};
    if (Camera* cam = engine.mainCamera()) {
        Vec3 p = cam->node()->position();
        camera_ = {p.x, p.y};
    }
    return list_;
}

void SceneRenderer::Resolve(const CanvasViewport& vp) {
    textures_.BeginFrame();
    texts_.BeginFrame();
    SDL_GetRendererOutputSize(renderer_, &targetW_, &targetH_);
    const SDL_FRect canvas{vp.offsetX, vp.offsetY, kCanvasWidth * vp.scale, kCanvasHeight * vp.scale};
    bars_ = canvas.x >= 0.5f || canvas.y >= 0.5f || canvas.w + 0.5f < targetW_ || canvas.h + 0.5f < targetH_;
    PrepareTextures(vp);
    frames_->ops.clear();
    frames_->vertices.clear();
    frames_->drawn.clear();
    const Node* lastNode = nullptr;
    int ordinal = 0;
    for (const DrawCommand& c : list_.commands) {
        ordinal = c.node == lastNode ? ordinal + 1 : 0;
        lastNode = c.node;
        Frames::Drawn d;
        d.node = c.node;
        d.ordinal = ordinal;
        d.firstOp = static_cast<int>(frames_->ops.size());
        const Region clip = ClipOf(c, vp);
        if (!Empty(clip)) {
            if (c.kind == DrawCommand::Kind::Image) {
                ResolveImage(c, vp, clip);
            } else {
                ResolveText(c, vp, clip);
            }
        }
        d.opCount = static_cast<int>(frames_->ops.size()) - d.firstOp;
        std::uint64_t h = 14695981039346656037ull;
        for (int i = d.firstOp; i < d.firstOp + d.opCount; ++i) {
            const Op& op = frames_->ops[i];
            d.box = Union(d.box, op.box);
            Mix(h, &op.kind, sizeof op.kind);
            Mix(h, &op.blend, sizeof op.blend);
            Mix(h, &op.serial, sizeof op.serial);
            Mix(h, &op.from, sizeof op.from);
            Mix(h, &op.dst, sizeof op.dst);
            Mix(h, &op.color, sizeof op.color);
            Mix(h, &op.angle, sizeof op.angle);
            Mix(h, &op.clip, sizeof op.clip);
            if (op.vertexCount > 0) Mix(h, &frames_->vertices[op.firstVertex], sizeof(SDL_Vertex) * op.vertexCount);
        }
        d.signature = h;
        frames_->drawn.push_back(d);
    }
    if (resamplesScaled_) UploadScratch();
}

bool SceneRenderer::CoveredFirst(const Region& r) const {
    for (const Op& op : frames_->ops) {
        if (!Overlap(op.box, r)) continue;
        return op.kind == Op::Kind::Copy && op.blend == SDL_BLENDMODE_NONE && op.color.a == 255 && Contains(op.clip, r) &&
               op.dst.x <= r.x && op.dst.y <= r.y && op.dst.x + op.dst.w >= r.x + r.w && op.dst.y + op.dst.h >= r.y + r.h;
    }
    return false;
}

void SceneRenderer::PlayWhole(const CanvasViewport& vp) {
    ++framesDrawn_;
    batchOpen_ = false;
    clip_ = {0, 0, -1, -1};
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Opaque fills: a blend mode left on by the last frame's translucent fill would blend
    // every pixel. The canvas is filled apart only when bars show beside it, and nothing is
    // cleared that an opaque picture (the background) covers at once.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const Region target{0, 0, targetW_, targetH_};
    if (bars_ || !CoveredFirst(target)) {
        SDL_Color lb = ToSdl(bars_ ? letterbox : background);
        SDL_SetRenderDrawColor(renderer_, lb.r, lb.g, lb.b, 255);
        SDL_RenderClear(renderer_);
    }
    if (bars_) {
        const SDL_FRect canvas{vp.offsetX, vp.offsetY, kCanvasWidth * vp.scale, kCanvasHeight * vp.scale};
        const Region inside = PixelsOf(canvas.x, canvas.y, canvas.x + canvas.w, canvas.y + canvas.h, 0);
        if (!CoveredFirst(Intersection(inside, target))) {
            SDL_Color bg = ToSdl(background);
            SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRectF(renderer_, &canvas);
            CountDraw(nullptr, SDL_BLENDMODE_NONE);
        }
    }
    for (const Op& op : frames_->ops) Play(op, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_ = {0, 0, -1, -1};
    frames_->regions.clear();
    lastWhole_ = true;
}

void SceneRenderer::Draw(const CanvasViewport& vp) {
    Resolve(vp);
    PlayWhole(vp);
    KeepAsPrevious(vp);
}

bool SceneRenderer::DrawChanged(const CanvasViewport& vp) {
    Resolve(vp);
    const bool same = havePrevious_ && frames_->previousW == targetW_ && frames_->previousH == targetH_ && frames_->previousViewport.scale == vp.scale &&
                      frames_->previousViewport.offsetX == vp.offsetX && frames_->previousViewport.offsetY == vp.offsetY;
    if (!same) {
        PlayWhole(vp);
        KeepAsPrevious(vp);
        return true;
    }
    FindRegions();
    lastWhole_ = false;
    if (frames_->regions.empty()) {
        KeepAsPrevious(vp);
        return false;
    }
    long long area = 0;
    for (const Region& r : frames_->regions) area += Area(r);
    // Most of the target changes: one pass over every command costs less than a pass a region.
    if (area * 10 > static_cast<long long>(targetW_) * targetH_ * 6) {
        PlayWhole(vp);
        KeepAsPrevious(vp);
        return true;
    }
    ++framesDrawn_;
    batchOpen_ = false;
    clip_ = {0, 0, -1, -1};
    for (const Region& r : frames_->regions) {
        if (!CoveredFirst(r)) {
            SetClip(r);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_Color bg = ToSdl(background);
            SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
            const SDL_Rect fill{r.x, r.y, r.w, r.h};
            SDL_RenderFillRect(renderer_, &fill);
            CountDraw(nullptr, SDL_BLENDMODE_NONE);
        }
        for (const Op& op : frames_->ops) {
            if (Overlap(op.box, r)) Play(op, &r);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_ = {0, 0, -1, -1};
    KeepAsPrevious(vp);
    return true;
}

void SceneRenderer::KeepAsPrevious(const CanvasViewport& vp) {
    std::swap(frames_->previous, frames_->drawn);
    havePrevious_ = true;
    frames_->previousViewport = vp;
    frames_->previousW = targetW_;
    frames_->previousH = targetH_;
}

// The commands kept are those drawn the same, in the same order among themselves, as in the
// frame before (the longest such run); every other command's box, now and before, changes.
void SceneRenderer::FindRegions() {
    frames_->regions.clear();
    frames_->previousKeys.clear();
    for (int i = 0; i < static_cast<int>(frames_->previous.size()); ++i) frames_->previousKeys.push_back({frames_->previous[i].node, frames_->previous[i].ordinal, i});
    auto less = [](const Frames::KeyIndex& a, const Frames::KeyIndex& b) {
        return a.node != b.node ? std::less<const Node*>()(a.node, b.node) : a.ordinal < b.ordinal;
    };
    std::sort(frames_->previousKeys.begin(), frames_->previousKeys.end(), less);
    // For each command now, the index of the same command drawn the same before, or -1.
    frames_->matched.assign(frames_->drawn.size(), -1);
    for (std::size_t i = 0; i < frames_->drawn.size(); ++i) {
        const Frames::KeyIndex k{frames_->drawn[i].node, frames_->drawn[i].ordinal, 0};
        auto it = std::lower_bound(frames_->previousKeys.begin(), frames_->previousKeys.end(), k, less);
        if (it != frames_->previousKeys.end() && it->node == k.node && it->ordinal == k.ordinal &&
            frames_->previous[it->index].signature == frames_->drawn[i].signature) {
            frames_->matched[i] = it->index;
        }
    }
    // The longest increasing run of those indices (patience sorting).
    frames_->tails.clear();
    frames_->tailAt.clear();
    frames_->parent.assign(frames_->drawn.size(), -1);
    for (int i = 0; i < static_cast<int>(frames_->drawn.size()); ++i) {
        if (frames_->matched[i] < 0) continue;
        auto it = std::lower_bound(frames_->tails.begin(), frames_->tails.end(), frames_->matched[i]);
        const auto pos = static_cast<std::size_t>(it - frames_->tails.begin());
        frames_->parent[i] = pos > 0 ? frames_->tailAt[pos - 1] : -1;
        if (it == frames_->tails.end()) {
            frames_->tails.push_back(frames_->matched[i]);
            frames_->tailAt.push_back(i);
        } else {
            *it = frames_->matched[i];
            frames_->tailAt[pos] = i;
        }
    }
    // Kept: the commands now first, then the frame before's.
    const std::size_t before = frames_->drawn.size();
    frames_->kept.assign(frames_->drawn.size() + frames_->previous.size(), 0);
    for (int i = frames_->tailAt.empty() ? -1 : frames_->tailAt.back(); i >= 0; i = frames_->parent[i]) {
        frames_->kept[static_cast<std::size_t>(i)] = 1;
        frames_->kept[before + static_cast<std::size_t>(frames_->matched[i])] = 1;
    }
    for (std::size_t i = 0; i < frames_->drawn.size(); ++i) {
        if (!frames_->kept[i] && !Empty(frames_->drawn[i].box)) frames_->regions.push_back(frames_->drawn[i].box);
    }
    for (std::size_t i = 0; i < frames_->previous.size(); ++i) {
        if (!frames_->kept[before + i] && !Empty(frames_->previous[i].box)) frames_->regions.push_back(frames_->previous[i].box);
    }
    const Region target{0, 0, targetW_, targetH_};
    for (Region& r : frames_->regions) r = Intersection(r, target);
    std::erase_if(frames_->regions, [](const Region& r) { return Empty(r); });
    MergeRegions(frames_->regions);
    if (clipsExact_) return;
    // A clip through a copy the software renderer samples differently clipped: the region
    // takes in the whole copy, until no region cuts through one.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Op& op : frames_->ops) {
            if (op.exact) continue;
            for (Region& r : frames_->regions) {
                if (Overlap(op.box, r) && !Contains(r, op.box)) {
                    r = Intersection(Union(r, op.box), target);
                    grew = true;
                }
            }
        }
        if (grew) MergeRegions(frames_->regions);
    }
}

void SceneRenderer::PrepareTextures(const CanvasViewport& vp) {
    wants_.clear();
    for (const DrawCommand& c : list_.commands) {
        if (c.kind != DrawCommand::Kind::Image || !c.sprite || c.size.x <= 0 || c.size.y <= 0) continue;
        ImageLooks l = LooksOf(c, vp, turnsInPixels_);
        if (l.outlineRadius > 0) wants_.push_back({&c.sprite, l.wpx, l.hpx, TextureCache::Look::OutlineMask, l.outlineRadius, l.flip, l.turn});
        wants_.push_back({&c.sprite, l.wpx, l.hpx, l.look, 0, l.flip, l.turn});
    }
    textures_.Prepare(wants_);
    if (!textures_.atlasOn()) return;
    // Strings and the white pixels go to the pages before the frame's first draw: an upload to
    // a page that queued draws use has them drawn first (and llvmpipe waits for them).
    textures_.white();
    for (const DrawCommand& c : list_.commands) {
        if (c.kind == DrawCommand::Kind::Text) texts_.Get(TextRequestOf(c, vp));
    }
}

SceneRenderer::Region SceneRenderer::ClipOf(const DrawCommand& c, const CanvasViewport& vp) const {
    // Always inside the canvas, so nothing spills into the letterbox bars.
    float x0 = 0, y0 = 0, x1 = kCanvasWidth, y1 = kCanvasHeight;  // screen units
    if (c.clip) {
        float cx = c.clip->x - camera_.x + kCanvasWidth / 2, cy = c.clip->y - camera_.y + kCanvasHeight / 2;
        x0 = std::max(x0, cx);
        y0 = std::max(y0, cy);
        x1 = std::min(x1, cx + c.clip->w);
        y1 = std::min(y1, cy + c.clip->h);
    }
    float px0, py0, px1, py1;
    vp.ScreenToPixel(x0, y1, px0, py0);
    vp.ScreenToPixel(x1, y0, px1, py1);
    Region r{static_cast<int>(std::floor(px0)), static_cast<int>(std::floor(py0)), 0, 0};
    r.w = std::max(0, static_cast<int>(std::ceil(px1)) - r.x);
    r.h = std::max(0, static_cast<int>(std::ceil(py1)) - r.y);
    return r;
}

void SceneRenderer::SetClip(const Region& r) {
    if (r.x == clip_.x && r.y == clip_.y && r.w == clip_.w && r.h == clip_.h) return;
    batchOpen_ = false;  // a clip command between
    clip_ = r;
    const SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SceneRenderer::CountDraw(SDL_Texture* texture, int blend) {
    if (batchOpen_ && texture == batchTexture_ && blend == batchBlend_) return;
    ++drawCalls_;
    batchOpen_ = true;
    batchTexture_ = texture;
    batchBlend_ = blend;
}

void SceneRenderer::Push(Op& op) {
    if (op.kind == Op::Kind::Geometry) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = op.firstVertex; i < op.firstVertex + op.vertexCount; ++i) {
            x0 = std::min(x0, frames_->vertices[i].position.x);
            y0 = std::min(y0, frames_->vertices[i].position.y);
            x1 = std::max(x1, frames_->vertices[i].position.x);
            y1 = std::max(y1, frames_->vertices[i].position.y);
        }
        op.box = PixelsOf(x0, y0, x1, y1, 1);
    } else if (op.kind == Op::Kind::CopyTurned) {
        // The rotated rectangle's bounds, about its centre.
        const float r = op.angle * kDeg, cs = std::abs(std::cos(r)), sn = std::abs(std::sin(r));
        const float hw = (op.dst.w * cs + op.dst.h * sn) / 2, hh = (op.dst.w * sn + op.dst.h * cs) / 2;
        const float mx = op.dst.x + op.dst.w / 2, my = op.dst.y + op.dst.h / 2;
        op.box = PixelsOf(mx - hw, my - hh, mx + hw, my + hh, 1);
        op.exact = false;
    } else {
        const bool whole = Whole(op.dst.x) && Whole(op.dst.y) && Whole(op.dst.w) && Whole(op.dst.h);
        op.box = PixelsOf(op.dst.x, op.dst.y, op.dst.x + op.dst.w, op.dst.y + op.dst.h, whole ? 0 : 1);
        // The software renderer places a copy on whole pixels and stretches only what differs in size.
        if (op.kind == Op::Kind::Copy) op.exact = whole && static_cast<int>(op.dst.w) == op.src.w && static_cast<int>(op.dst.h) == op.src.h;
    }
    op.box = Intersection(op.box, op.clip);
    if (Empty(op.box)) return;
    frames_->ops.push_back(op);
}

void SceneRenderer::Play(const Op& op, const Region* region) {
    Region clip = region ? Intersection(op.clip, *region) : op.clip;
    if (Empty(clip)) return;
    SetClip(clip);
    const auto blend = static_cast<SDL_BlendMode>(op.blend);
    switch (op.kind) {
        case Op::Kind::Copy:
        case Op::Kind::CopyTurned:
            SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
            SDL_SetTextureAlphaMod(op.texture, op.color.a);
            SDL_SetTextureBlendMode(op.texture, blend);
            if (op.kind == Op::Kind::Copy) {
                SDL_RenderCopyF(renderer_, op.texture, &op.src, &op.dst);
            } else {
                SDL_RenderCopyExF(renderer_, op.texture, &op.src, &op.dst, op.angle, nullptr, SDL_FLIP_NONE);
            }
            CountDraw(op.texture, blend);
            break;
        case Op::Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
            SDL_RenderFillRectF(renderer_, &op.dst);
            CountDraw(nullptr, blend);
            break;
        case Op::Kind::Geometry:
            if (op.texture) {
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
                SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_BLEND);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            }
            SDL_RenderGeometry(renderer_, op.texture, &frames_->vertices[op.firstVertex], op.vertexCount, nullptr, 0);
            CountDraw(op.texture, SDL_BLENDMODE_BLEND);
            break;
    }
}

void SceneRenderer::ResolveImage(const DrawCommand& c, const CanvasViewport& vp, const Region& clip) {
    if (c.size.x <= 0 || c.size.y <= 0) return;
    Placement pl{c.center, std::cos(c.rotation * kDeg), std::sin(c.rotation * kDeg), camera_, &vp};
    const float w = c.size.x, h = c.size.y;
    const ImageLooks looks = LooksOf(c, vp, turnsInPixels_);
    const int wpx = looks.wpx, hpx = looks.hpx;
    static thread_local std::vector<Vec2> tri;

    // The picture (or the plain white texel) over the rectangle grown by (gx, gy) world units
    // a side, the texture spanning the grown rectangle. Straight fills are blits (the fast
    // path of every renderer), 1:1 on whole pixels when the texture was made at the drawn
    // size, of only the picture's visible part, mirrored pictures from mirrored textures;
    // turned pictures and the radial fill are triangles, which every renderer draws directly
    // (the software renderer's rotated or flipped blit makes temporary surfaces for each),
    // unless the texture is turned already (`box`: the software renderer's blended triangles
    // are slow), blitted in its turned box about the centre.
    // A picture on an atlas page is drawn from its rectangle of the page.
    auto emit = [&](const TextureCache::Picture* pic, Color col, float gx, float gy, bool fill, const turned::InBox* box) {
        FillMethod method = fill ? c.fillMethod : FillMethod::None;
        SDL_Color sc = ToSdl(col);
        const bool turned = !looks.upright && !box;
        SDL_Texture* tex = pic ? pic->texture : nullptr;
        Op op;
        op.clip = clip;
        if (method != FillMethod::Radial360 && !turned) {
            const int tw = pic ? pic->width : 1, th = pic ? pic->height : 1;
            SDL_FPoint mid = pl.Pixel(0, 0);
            float W = (w + 2 * gx) * vp.scale, H = (h + 2 * gy) * vp.scale;
            if (box) W = static_cast<float>(box->boxWidth), H = static_cast<float>(box->boxHeight);
            bool oneToOne = false;
            if (tex && (box || (std::abs(W - tw) < 1 && std::abs(H - th) < 1))) {
                if (!box) W = static_cast<float>(tw), H = static_cast<float>(th);
                mid = {std::round(mid.x - W / 2) + W / 2, std::round(mid.y - H / 2) + H / 2};
                oneToOne = !box;
            }
            SDL_FRect dst{mid.x - W / 2, mid.y - H / 2, W, H};
            if (box) dst = {dst.x + box->x, dst.y + box->y, static_cast<float>(tw), static_cast<float>(th)};
            float u0 = 0, u1 = 1, r0 = 0, r1 = 1;  // texture span: columns, rows (top down)
            float a = method == FillMethod::None ? 1.f : Clamp01(c.fillAmount);
            if (method == FillMethod::Horizontal) {
                dst.w = W * a;
                if (c.fillFromEnd) dst.x += W * (1 - a);
                bool right = c.fillFromEnd;  // which end of the (already mirrored) texture shows
                u0 = right ? 1 - a : 0;
                u1 = right ? 1 : a;
            } else if (method == FillMethod::Vertical) {
                dst.h = H * a;
                if (!c.fillFromEnd) dst.y += H * (1 - a);
                bool bottom = !c.fillFromEnd;
                r0 = bottom ? 1 - a : 0;
                r1 = bottom ? 1 : a;
            }
            if (dst.w <= 0 || dst.h <= 0) return;
            op.dst = dst;
            op.color = sc;
            // With the atlas, a fill is a tinted copy of white pixels of a page, so it joins the
            // merged draw of the pictures around it (the same pixels).
            if (const TextureCache::Picture* white = tex ? nullptr : textures_.white()) {
                op.kind = Op::Kind::Copy;
                op.texture = white->texture;
                op.serial = white->serial;
                op.src = op.from = {white->x, white->y, white->width, white->height};
                op.blend = SDL_BLENDMODE_BLEND;
                Push(op);
                return;
            }
            if (!tex) {
                // An opaque fill (the banner) is a plain fill: the same pixels, without blending.
                op.kind = Op::Kind::Fill;
                op.blend = sc.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
                Push(op);
                return;
            }
            SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(r0 * th)), 0, 0};
            src.w = std::max(1, static_cast<int>(std::lround(u1 * tw)) - src.x);
            src.h = std::max(1, static_cast<int>(std::lround(r1 * th)) - src.y);
            // A copy at the picture's own size is of its visible part only (its transparent
            // border would blend to nothing).
            if (oneToOne && method == FillMethod::None) {
                if (pic->cropWidth <= 0 || pic->cropHeight <= 0) return;
                src = {pic->cropX, pic->cropY, pic->cropWidth, pic->cropHeight};
                op.dst = {dst.x + pic->cropX, dst.y + pic->cropY, static_cast<float>(pic->cropWidth), static_cast<float>(pic->cropHeight)};
            }
            src.x += pic->x;
            src.y += pic->y;
            op.kind = Op::Kind::Copy;
            op.texture = tex;
            op.serial = pic->serial;
            op.src = op.from = src;
            // Drawn at another size than its own: resampled here as the software renderer
            // would, into the frame's texture, and copied from there 1:1.
            const SDL_Rect to{static_cast<int>(op.dst.x), static_cast<int>(op.dst.y), static_cast<int>(op.dst.w), static_cast<int>(op.dst.h)};
            Region at;
            if (resamplesScaled_ && pic->pixels && (to.w != src.w || to.h != src.h) && to.w > 0 && to.h > 0 && ScratchRoom(to.w, to.h, at)) {
                SDL_Rect part{src.x - pic->x, src.y - pic->y, src.w, src.h};
                SDL_Rect into{at.x, at.y, at.w, at.h};
                if (SDL_SoftStretchLinear(pic->pixels, &part, frames_->scratchPixels, &into) == 0) {
                    op.texture = frames_->scratch;
                    op.src = into;
                    op.dst = {static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.w), static_cast<float>(to.h)};
                }
            }
            // An opaque picture drawn unfaded (the background, most of all) is a plain copy.
            op.blend = sc.a == 255 && pic->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            Push(op);
            return;
        }
        FillTriangles(method, c.fillAmount, c.fillFromEnd, tri);
        if (tri.empty()) return;
        op.kind = Op::Kind::Geometry;
        op.texture = tex;
        op.serial = pic ? pic->serial : 0;
        op.firstVertex = static_cast<int>(frames_->vertices.size());
        for (Vec2 uv : tri) {
            float lx = (uv.x - 0.5f) * (w + 2 * gx), ly = (uv.y - 0.5f) * (h + 2 * gy);
            // Mirrored here unless the texture already is.
            const bool fx = c.flipX && !(looks.flip & TextureCache::kFlipX), fy = c.flipY && !(looks.flip & TextureCache::kFlipY);
            float tu = fx ? 1 - uv.x : uv.x, tv = fy ? 1 - uv.y : uv.y;
            SDL_Vertex v;
            v.position = pl.Pixel(lx, ly);
            v.color = sc;
            v.tex_coord = {tu, 1 - tv};
            if (pic) {
                v.tex_coord.x = (pic->x + v.tex_coord.x * pic->width) / pic->textureWidth;
                v.tex_coord.y = (pic->y + v.tex_coord.y * pic->height) / pic->textureHeight;
            }
            frames_->vertices.push_back(v);
        }
        op.vertexCount = static_cast<int>(frames_->vertices.size()) - op.firstVertex;
        Push(op);
    };

    if (!c.sprite) {
        emit(nullptr, c.color, 0, 0, true, nullptr);
        return;
    }
    // The colour multiplied into the pixels instead of each copy (software renderer, upright).
    auto tintOf = [&](Color col) {
        if (!tintsInPixels_ || looks.turn != 0) return TextureCache::kNoTint;
        const SDL_Color s = ToSdl(col);
        return static_cast<int>(s.r) << 16 | static_cast<int>(s.g) << 8 | s.b;
    };
    // A turned texture made at the drawn size is blitted; one made at a size bucket (the size
    // is changing) is not, and the upright one is drawn as triangles instead.
    auto get = [&](TextureCache::Look look, int radius, int tint, const turned::InBox*& box) {
        const TextureCache::Picture* pic = textures_.Get(c.sprite, wpx, hpx, look, radius, looks.flip, looks.turn, tint);
        box = nullptr;
        if (!pic || looks.turn == 0) return pic;
        int ew = 0, eh = 0;
        turned::SizeOf(wpx + 2 * radius, hpx + 2 * radius, looks.turn, ew, eh);
        if (pic->turned && pic->box.boxWidth == ew && pic->box.boxHeight == eh) {
            box = &pic->box;
            return pic;
        }
        return textures_.Get(c.sprite, wpx, hpx, look, radius, looks.flip);
    };
    const turned::InBox* box = nullptr;
    if (looks.outlineRadius > 0) {
        // The mask is the bucketed picture plus `radius` texels a side; grow the quad so
        // that its inner part lies exactly under the picture.
        int radius = looks.outlineRadius;
        Color oc = c.material->outlineColor;
        oc.a *= c.color.a;
        const int tint = tintOf(oc);
        if (const TextureCache::Picture* mask = get(TextureCache::Look::OutlineMask, radius, tint, box)) {
            const int mw = mask->width, mh = mask->height;  // the picture's made size, plus `radius` a side
            float gx = w / std::max(mw - 2 * radius, 1) * radius, gy = h / std::max(mh - 2 * radius, 1) * radius;
            if (tint != TextureCache::kNoTint) oc = {1, 1, 1, oc.a};
            emit(mask, oc, gx, gy, false, box);
        }
    }
    Color col = c.color;
    const int tint = tintOf(col);
    if (const TextureCache::Picture* pic = get(looks.look, 0, tint, box)) {
        if (tint != TextureCache::kNoTint) col = {1, 1, 1, col.a};
        emit(pic, col, 0, 0, true, box);
    }
}

void SceneRenderer::ResolveText(const DrawCommand& c, const CanvasViewport& vp, const Region& clip) {
    TextCache::Rendered t = texts_.Get(TextRequestOf(c, vp));
    if (!t.texture) return;
    const float tw = t.width / vp.scale;
    float x0 = -tw / 2;
    if (c.align == TextAlign::Left) x0 = -c.size.x / 2;
    if (c.align == TextAlign::Right) x0 = c.size.x / 2 - tw;
    Placement pl{c.center, std::cos(c.rotation * kDeg), std::sin(c.rotation * kDeg), camera_, &vp};
    // The string's own centre (its offset already rotated), then a blit rotated about it.
    SDL_FPoint mid = pl.Pixel(x0 + tw / 2, 0);
    SDL_FRect dst{mid.x - t.width / 2.f, mid.y - t.height / 2.f, static_cast<float>(t.width), static_cast<float>(t.height)};
    Op op;
    op.clip = clip;
    op.texture = t.texture;
    op.serial = t.serial;
    // The string's pixels, of its own texture or of an atlas page shared with the pictures.
    op.src = op.from = {t.x, t.y, t.width, t.height};
    op.color = {255, 255, 255, ToSdl(c.color).a};
    op.blend = SDL_BLENDMODE_BLEND;
    if (c.rotation == 0) {
        dst.x = std::round(dst.x);  // whole pixels: the software renderer's plain blit
        dst.y = std::round(dst.y);
        op.kind = Op::Kind::Copy;
    } else {
        op.kind = Op::Kind::CopyTurned;
        op.angle = -c.rotation;
    }
    op.dst = dst;
    Push(op);
}

}  // namespace engine
