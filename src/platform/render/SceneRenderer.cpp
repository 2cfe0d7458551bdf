#include "platform/render/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/render/SvgModule.h"
#include "platform/render/TurnedPicture.h"

namespace engine {
namespace {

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

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::string& assetsDir, const std::string& pictureCacheDir)
    : renderer_(renderer), textures_(renderer), texts_(renderer, assetsDir) {
    SDL_RendererInfo info{};
    const bool known = renderer && SDL_GetRendererInfo(renderer, &info) == 0;
    const bool software = known && (info.flags & SDL_RENDERER_SOFTWARE);
    // The software renderer's blended triangles are slow, and it draws each copy on its own;
    // SDL's GPU renderers merge consecutive draws from one texture, which the atlas is for.
    turnsInPixels_ = software;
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
}

SceneRenderer::~SceneRenderer() = default;

const DrawList& SceneRenderer::Collect(Engine& engine) {
    BuildDrawList(engine.root(), list_);
    camera_ = {};
    if (Camera* cam = engine.mainCamera()) {
        Vec3 p = cam->node()->position();
        camera_ = {p.x, p.y};
    }
    return list_;
}

void SceneRenderer::Draw(const CanvasViewport& vp) {
    textures_.BeginFrame();
    texts_.BeginFrame();
    ++framesDrawn_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Opaque fills: a blend mode left on by the last frame's translucent fill would blend
    // every pixel. The canvas is filled apart only when bars show beside it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int tw = 0, th = 0;
    SDL_GetRendererOutputSize(renderer_, &tw, &th);
    SDL_FRect canvas{vp.offsetX, vp.offsetY, kCanvasWidth * vp.scale, kCanvasHeight * vp.scale};
    const bool bars = canvas.x >= 0.5f || canvas.y >= 0.5f || canvas.w + 0.5f < tw || canvas.h + 0.5f < th;
    SDL_Color lb = ToSdl(bars ? letterbox : background);
    SDL_SetRenderDrawColor(renderer_, lb.r, lb.g, lb.b, 255);
    SDL_RenderClear(renderer_);
    batchOpen_ = false;
    if (bars) {
        SDL_Color bg = ToSdl(background);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRectF(renderer_, &canvas);
        CountDraw(nullptr, SDL_BLENDMODE_NONE);
    }
    PrepareTextures(vp);
    for (const DrawCommand& c : list_.commands) {
        SetClip(c, vp);
        if (c.kind == DrawCommand::Kind::Image) {
            DrawImage(c, vp);
        } else {
            DrawText(c, vp);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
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

void SceneRenderer::SetClip(const DrawCommand& c, const CanvasViewport& vp) {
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
    SDL_Rect r{static_cast<int>(std::floor(px0)), static_cast<int>(std::floor(py0)), 0, 0};
    r.w = std::max(0, static_cast<int>(std::ceil(px1)) - r.x);
    r.h = std::max(0, static_cast<int>(std::ceil(py1)) - r.y);
    if (r.x != clip_.x || r.y != clip_.y || r.w != clip_.w || r.h != clip_.h) batchOpen_ = false;  // a clip command between
    clip_ = {r.x, r.y, r.w, r.h};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SceneRenderer::CountDraw(SDL_Texture* texture, int blend) {
    if (batchOpen_ && texture == batchTexture_ && blend == batchBlend_) return;
    ++drawCalls_;
    batchOpen_ = true;
    batchTexture_ = texture;
    batchBlend_ = blend;
}

void SceneRenderer::DrawImage(const DrawCommand& c, const CanvasViewport& vp) {
    if (c.size.x <= 0 || c.size.y <= 0) return;
    Placement pl{c.center, std::cos(c.rotation * kDeg), std::sin(c.rotation * kDeg), camera_, &vp};
    const float w = c.size.x, h = c.size.y;
    const ImageLooks looks = LooksOf(c, vp, turnsInPixels_);
    const int wpx = looks.wpx, hpx = looks.hpx;
    static thread_local std::vector<Vec2> tri;
    static thread_local std::vector<SDL_Vertex> verts;

    // The picture (or the plain white texel) over the rectangle grown by (gx, gy) world units
    // a side, the texture spanning the grown rectangle. Straight fills are blits (the fast
    // path of every renderer), 1:1 on whole pixels when the texture was made at the drawn
    // size, mirrored pictures from mirrored textures; turned pictures and the radial fill are
    // triangles, which every renderer draws directly (the software renderer's rotated or
    // flipped blit makes temporary surfaces for each), unless the texture is turned already
    // (`box`: the software renderer's blended triangles are slow), blitted in its turned box
    // about the centre.
    // A picture on an atlas page is drawn from its rectangle of the page.
    auto emit = [&](const TextureCache::Picture* pic, Color col, float gx, float gy, bool fill, const turned::InBox* box = nullptr) {
        FillMethod method = fill ? c.fillMethod : FillMethod::None;
        SDL_Color sc = ToSdl(col);
        const bool turned = !looks.upright && !box;
        SDL_Texture* tex = pic ? pic->texture : nullptr;
        if (method != FillMethod::Radial360 && !turned) {
            const int tw = pic ? pic->width : 1, th = pic ? pic->height : 1;
            SDL_FPoint mid = pl.Pixel(0, 0);
            float W = (w + 2 * gx) * vp.scale, H = (h + 2 * gy) * vp.scale;
            if (box) W = static_cast<float>(box->boxWidth), H = static_cast<float>(box->boxHeight);
            if (tex && (box || (std::abs(W - tw) < 1 && std::abs(H - th) < 1))) {
                if (!box) W = static_cast<float>(tw), H = static_cast<float>(th);
                mid = {std::round(mid.x - W / 2) + W / 2, std::round(mid.y - H / 2) + H / 2};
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
            // With the atlas, a fill is a tinted copy of white pixels of a page, so it joins the
            // merged draw of the pictures around it (the same pixels).
            if (const TextureCache::Picture* white = tex ? nullptr : textures_.white()) {
                const SDL_Rect src{white->x, white->y, white->width, white->height};
                SDL_SetTextureColorMod(white->texture, sc.r, sc.g, sc.b);
                SDL_SetTextureAlphaMod(white->texture, sc.a);
                SDL_SetTextureBlendMode(white->texture, SDL_BLENDMODE_BLEND);
                SDL_RenderCopyF(renderer_, white->texture, &src, &dst);
                CountDraw(white->texture, SDL_BLENDMODE_BLEND);
                return;
            }
            if (!tex) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, sc.r, sc.g, sc.b, sc.a);
                SDL_RenderFillRectF(renderer_, &dst);
                CountDraw(nullptr, SDL_BLENDMODE_BLEND);
                return;
            }
            SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(r0 * th)), 0, 0};
            src.w = std::max(1, static_cast<int>(std::lround(u1 * tw)) - src.x);
            src.h = std::max(1, static_cast<int>(std::lround(r1 * th)) - src.y);
            src.x += pic->x;
            src.y += pic->y;
            SDL_SetTextureColorMod(tex, sc.r, sc.g, sc.b);
            SDL_SetTextureAlphaMod(tex, sc.a);
            // An opaque picture drawn unfaded (the background, most of all) is a plain copy.
            const bool copy = sc.a == 255 && pic->opaque;
            SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
            CountDraw(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            return;
        }
        FillTriangles(method, c.fillAmount, c.fillFromEnd, tri);
        if (tri.empty()) return;
        verts.clear();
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
            verts.push_back(v);
        }
        if (tex) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
        CountDraw(tex, SDL_BLENDMODE_BLEND);
    };

    if (!c.sprite) {
        emit(nullptr, c.color, 0, 0, true);
        return;
    }
    // A turned texture made at the drawn size is blitted; one made at a size bucket (the size
    // is changing) is not, and the upright one is drawn as triangles instead.
    auto get = [&](TextureCache::Look look, int radius, const turned::InBox*& box) {
        const TextureCache::Picture* pic = textures_.Get(c.sprite, wpx, hpx, look, radius, looks.flip, looks.turn);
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
        if (const TextureCache::Picture* mask = get(TextureCache::Look::OutlineMask, radius, box)) {
            const int mw = mask->width, mh = mask->height;  // the picture's made size, plus `radius` a side
            float gx = w / std::max(mw - 2 * radius, 1) * radius, gy = h / std::max(mh - 2 * radius, 1) * radius;
            Color oc = c.material->outlineColor;
            oc.a *= c.color.a;
            emit(mask, oc, gx, gy, false, box);
        }
    }
    if (const TextureCache::Picture* pic = get(looks.look, 0, box)) emit(pic, c.color, 0, 0, true, box);
}

void SceneRenderer::DrawText(const DrawCommand& c, const CanvasViewport& vp) {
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
    // The string's pixels, of its own texture or of an atlas page shared with the pictures.
    const SDL_Rect src{t.x, t.y, t.width, t.height};
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.texture, ToSdl(c.color).a);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    if (c.rotation == 0) {
        dst.x = std::round(dst.x);  // whole pixels: the software renderer's plain blit
        dst.y = std::round(dst.y);
        SDL_RenderCopyF(renderer_, t.texture, &src, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, t.texture, &src, &dst, -c.rotation, nullptr, SDL_FLIP_NONE);
    }
    CountDraw(t.texture, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
