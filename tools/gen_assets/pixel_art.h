// Pixel art for the asset generator: the game's 24-colour palette, an RGBA image, and the
// drawing primitives every picture is made of (shapes lit from the top left, darkest outlines).
// Shared by every picture of the generator.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <vector>

namespace pixel_art {

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

constexpr Colour hex(uint32_t v) {
    return Colour{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
}

// The 24 colours of the game; nothing else is ever drawn (apart from full transparency and
// the partial opacity of the darkness and its light).
namespace pal {
constexpr Colour D0 = hex(0x0b0d14), D1 = hex(0x1b1f2e), D2 = hex(0x2c3347), D3 = hex(0x46506b);
constexpr Colour G0 = hex(0x6b7590), G1 = hex(0x9aa3b8), G2 = hex(0xc8cede), G3 = hex(0xf2f4f8);
constexpr Colour W0 = hex(0x0e2a47), W1 = hex(0x17456e), W2 = hex(0x2573a1), W3 = hex(0x4fa3c7);
constexpr Colour K0 = hex(0x3d2414), K1 = hex(0x6b3f1f), K2 = hex(0x9c6230), K3 = hex(0xc98f4a);
constexpr Colour B0 = hex(0x4a1f1f), B1 = hex(0x7a3328), B2 = hex(0xa8503a);
constexpr Colour Gold = hex(0xe8c547), Green = hex(0x59b35f), Red = hex(0xd9483b);
constexpr Colour Purple = hex(0x8f5fbf), Lamp = hex(0xf0e6c8);
constexpr Colour Clear = {0, 0, 0, 0};
}  // namespace pal

// A lit surface: the top and left get `hi`, the bottom and right `shade`.
struct Ramp {
    Colour hi, base, shade;
};

struct Image {
    int w = 0, h = 0;
    std::vector<Colour> px;

    Image() = default;
    Image(int width, int height, Colour fill = pal::Clear)
        : w(width), h(height), px(size_t(width) * size_t(height), fill) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Colour get(int x, int y) const { return inside(x, y) ? px[size_t(y) * w + x] : pal::Clear; }
    bool opaque(int x, int y) const { return get(x, y).a != 0; }
    void set(int x, int y, Colour c) {
        if (inside(x, y)) px[size_t(y) * w + x] = c;
    }
    void fill(int x, int y, int fw, int fh, Colour c) {
        for (int j = y; j < y + fh; ++j)
            for (int i = x; i < x + fw; ++i) set(i, j, c);
    }
    void hline(int x0, int x1, int y, Colour c) { fill(x0, y, x1 - x0 + 1, 1, c); }
    void vline(int x, int y0, int y1, Colour c) { fill(x, y0, 1, y1 - y0 + 1, c); }
    // A one-pixel rectangle outline.
    void frame(int x, int y, int fw, int fh, Colour c) {
        hline(x, x + fw - 1, y, c);
        hline(x, x + fw - 1, y + fh - 1, c);
        vline(x, y, y + fh - 1, c);
        vline(x + fw - 1, y, y + fh - 1, c);
    }
};

// Copies the visible pixels of src with its top-left corner at (x, y).
inline void blit(Image& dst, const Image& src, int x, int y) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i)
            if (src.opaque(i, j)) dst.set(x + i, y + j, src.get(i, j));
}

inline Image scaled(const Image& src, int s) {
    Image out(src.w * s, src.h * s);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.set(x, y, src.get(x / s, y / s));
    return out;
}

// Puts a one-pixel outline of colour c around every visible shape of img.
inline void outline(Image& img, Colour c) {
    const Image src = img;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (!src.opaque(x, y) && (src.opaque(x - 1, y) || src.opaque(x + 1, y) ||
                                      src.opaque(x, y - 1) || src.opaque(x, y + 1)))
                img.set(x, y, c);
}

// An ellipse (pixel centres inside), shaded as a rounded body lit from the top left.
inline void ellipse(Image& img, double cx, double cy, double rx, double ry, const Ramp& ramp,
             double hiAt = 0.42, double shadeAt = -0.38) {
    for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
        for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy > 1.0) continue;
            const double lit = -(dx + dy) * 0.7071;
            img.set(x, y, lit > hiAt ? ramp.hi : lit < shadeAt ? ramp.shade : ramp.base);
        }
}

// A rectangle with a one-pixel lit top and left edge and a shaded bottom and right edge.
inline void bevel(Image& img, int x, int y, int w, int h, const Ramp& ramp) {
    img.fill(x, y, w, h, ramp.base);
    img.hline(x, x + w - 1, y, ramp.hi);
    img.vline(x, y, y + h - 1, ramp.hi);
    img.hline(x, x + w - 1, y + h - 1, ramp.shade);
    img.vline(x + w - 1, y, y + h - 1, ramp.shade);
}

// A filled convex polygon (pixel centres inside).
inline void polygon(Image& img, const std::vector<std::array<double, 2>>& pts, Colour c) {
    double minY = 1e9, maxY = -1e9;
    for (const auto& p : pts) { minY = std::min(minY, p[1]); maxY = std::max(maxY, p[1]); }
    for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); ++y) {
        const double py = y + 0.5;
        double lo = 1e9, hi = -1e9;
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto& a = pts[i];
            const auto& b = pts[(i + 1) % pts.size()];
            if ((a[1] <= py && b[1] > py) || (b[1] <= py && a[1] > py)) {
                const double x = a[0] + (py - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        for (int x = int(std::ceil(lo - 0.5)); x + 0.5 < hi; ++x) img.set(x, y, c);
    }
}

// Recolours the visible pixels of a shape: those whose upper or left neighbour is empty get
// hi, those whose lower or right neighbour is empty get shade (light from the top left).
inline void shadeEdges(Image& img, const Ramp& ramp) {
    const Image src = img;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            if (!src.opaque(x, y)) continue;
            const bool topLeft = !src.opaque(x - 1, y) || !src.opaque(x, y - 1);
            const bool bottomRight = !src.opaque(x + 1, y) || !src.opaque(x, y + 1);
            img.set(x, y, bottomRight ? ramp.shade : topLeft ? ramp.hi : ramp.base);
        }
}

// Replaces one colour by another.
inline void recolour(Image& img, Colour from, Colour to) {
    for (Colour& c : img.px)
        if (c == from) c = to;
}

// The light-on-dark look of every icon: face G3, lit G3, shaded G1, darkest outline.
inline const Ramp kIconRamp = {pal::G3, pal::G2, pal::G0};

inline Image finishIcon(Image shape, const Ramp& ramp = kIconRamp) {
    shadeEdges(shape, ramp);
    outline(shape, pal::D0);
    return shape;
}

inline const Ramp kGreenRamp = {pal::Lamp, pal::Green, pal::W1};
inline const Ramp kRedRamp = {pal::Lamp, pal::Red, pal::B1};
inline const Ramp kGoldRamp = {pal::Lamp, pal::Gold, pal::K3};
inline const Ramp kWaterRamp = {pal::W3, pal::W2, pal::W1};

}  // namespace pixel_art
