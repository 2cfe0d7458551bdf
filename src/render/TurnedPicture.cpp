#include "render/TurnedPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::turned {
namespace {

constexpr double kPi = 3.14159265358979323846;

bool Quarter(int centidegrees) { return centidegrees % 9000 == 0; }

// The exact sines of quarter turns, so that 90 degrees is a pixel move and not a blur.
void CosSin(int centidegrees, double& c, double& s) {
    switch (Quarter(centidegrees) ? centidegrees / 9000 : -1) {
        case 0: c = 1, s = 0; return;
        case 1: c = 0, s = 1; return;
        case 2: c = -1, s = 0; return;
        case 3: c = 0, s = -1; return;
        default: break;
    }
    const double a = centidegrees / 100.0 * kPi / 180;
    c = std::cos(a);
    s = std::sin(a);
}

}  // namespace

int StepOf(int width, int height) {
    const double corner = 0.5 * std::hypot(std::max(width, 1), std::max(height, 1));
    // Snapping is off by at most half a step; at the corner that moves corner * step / 2.
    const double most = 2 * kMaxShift / corner * 18000 / kPi;
    // The divisors of 9000, ascending.
    static const std::vector<int> steps = [] {
        std::vector<int> v;
        for (int d = 1; d <= 9000; ++d) {
            if (9000 % d == 0) v.push_back(d);
        }
        return v;
    }();
    auto it = std::upper_bound(steps.begin(), steps.end(), most);
    return it == steps.begin() ? 1 : *std::prev(it);
}

int Snap(float degrees, int step) {
    step = std::max(step, 1);
    double d = std::fmod(static_cast<double>(degrees), 360.0);
    if (d < 0) d += 360;
    int cd = static_cast<int>(std::lround(d * 100 / step)) * step;
    return cd >= 36000 ? cd - 36000 : cd;
}

void SizeOf(int width, int height, int centidegrees, int& outWidth, int& outHeight) {
    double c, s;
    CosSin(centidegrees, c, s);
    if (Quarter(centidegrees) && (width - height) % 2 == 0) {
        const bool swap = centidegrees % 18000 != 0;
        outWidth = swap ? height : width;
        outHeight = swap ? width : height;
        return;
    }
    if (centidegrees == 18000) {
        outWidth = width;
        outHeight = height;
        return;
    }
    // Bilinear samples reach half a pixel beyond the upright picture on each side.
    const double w = width + 1.0, h = height + 1.0;
    outWidth = static_cast<int>(std::ceil(std::abs(w * c) + std::abs(h * s) - 1e-6));
    outHeight = static_cast<int>(std::ceil(std::abs(w * s) + std::abs(h * c) - 1e-6));
    outWidth += (outWidth - width) & 1;
    outHeight += (outHeight - height) & 1;
}

PixelImage Turn(const PixelImage& upright, int centidegrees) {
    PixelImage out;
    if (upright.empty()) return out;
    const int w = upright.width, h = upright.height;
    SizeOf(w, h, centidegrees, out.width, out.height);
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    double c, s;
    CosSin(centidegrees, c, s);

    // Premultiplied, with a transparent border of one pixel so every sample reads inside.
    const int pw = w + 2, ph = h + 2;
    std::vector<float> pre(static_cast<std::size_t>(pw) * ph * 4, 0.f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = upright.At(x, y);
            float* q = &pre[(static_cast<std::size_t>(y + 1) * pw + x + 1) * 4];
            const float a = p[3] / 255.f;
            q[0] = p[0] * a;
            q[1] = p[1] * a;
            q[2] = p[2] * a;
            q[3] = p[3];
        }
    }
    // A pixel of the turned box at (px, py) from its centre shows the upright picture at
    // (px c - py s, px s + py c) from its centre (y down; counter-clockwise as seen).
    const double ocx = out.width / 2.0, ocy = out.height / 2.0;
    const double icx = w / 2.0 - 0.5 + 1, icy = h / 2.0 - 0.5 + 1;  // padded index of the centre
    for (int y = 0; y < out.height; ++y) {
        const double py = y + 0.5 - ocy;
        for (int x = 0; x < out.width; ++x) {
            const double px = x + 0.5 - ocx;
            const double u = px * c - py * s + icx, v = px * s + py * c + icy;
            // Exact moves land on pixel centres; keep them there against rounding.
            const double fu = std::floor(u + 1e-9), fv = std::floor(v + 1e-9);
            if (fu < 0 || fv < 0 || fu > pw - 2 || fv > ph - 2) continue;
            const int x0 = static_cast<int>(fu), y0 = static_cast<int>(fv);
            const float ax = static_cast<float>(std::max(u - fu, 0.0)), ay = static_cast<float>(std::max(v - fv, 0.0));
            const float* r0 = &pre[(static_cast<std::size_t>(y0) * pw + x0) * 4];
            const float* r1 = r0 + static_cast<std::size_t>(pw) * 4;
            float sum[4];
            for (int k = 0; k < 4; ++k) {
                const float top = r0[k] + (r0[k + 4] - r0[k]) * ax;
                const float bottom = r1[k] + (r1[k + 4] - r1[k]) * ax;
                sum[k] = top + (bottom - top) * ay;
            }
            if (sum[3] < 0.5f) continue;
            std::uint8_t* o = out.At(x, y);
            for (int k = 0; k < 3; ++k) o[k] = static_cast<std::uint8_t>(std::min(255.f, sum[k] * 255.f / sum[3] + 0.5f));
            o[3] = static_cast<std::uint8_t>(std::min(255.f, sum[3] + 0.5f));
        }
    }
    return out;
}

InBox Crop(PixelImage& img) {
    InBox box{0, 0, img.width, img.height};
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (img.At(x, y)[3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {
        img = PixelImage{};
        return box;
    }
    if (x0 == 0 && y0 == 0 && x1 == img.width - 1 && y1 == img.height - 1) return box;
    PixelImage out;
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) std::copy_n(img.At(x0, y0 + y), out.width * 4, out.At(0, y));
    img = std::move(out);
    box.x = x0;
    box.y = y0;
    return box;
}

}  // namespace engine::turned
