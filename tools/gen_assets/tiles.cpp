// Map tiles (32 by 32, drawn unscaled on a grid of 32-pixel squares; water is 64 by 64 and
// covers blocks of 2 by 2 squares). Floor, water and bricks repeat without seams. Also the
// darkness over a level and the lamp's light in it.
#include <algorithm>
#include <cmath>

#include "generator.h"
#include "pictures.h"

namespace pixel_art {

// Cracked concrete: a few specks and one hairline crack, nothing that touches the edges in a
// way that would show a seam.
Image concreteTile() {
    using namespace pal;
    Image img(32, 32, G0);
    Rng rng(0xC0C0);
    for (int i = 0; i < 16; ++i) img.set(rng.below(32), rng.below(32), G1);
    for (int i = 0; i < 12; ++i) img.set(rng.below(32), rng.below(32), D3);
    // Two small pits, dark on their upper left inside, lit at the lower right rim.
    const int pits[2][2] = {{22, 7}, {8, 23}};
    for (const auto& p : pits) {
        img.set(p[0], p[1], D3);
        img.set(p[0] + 1, p[1], D3);
        img.set(p[0] + 1, p[1] + 1, G1);
        img.set(p[0] + 2, p[1] + 1, G1);
    }
    // Hairline crack.
    const int crack[][2] = {{14, 13}, {15, 13}, {16, 14}, {17, 15}, {18, 15}, {19, 16}};
    for (const auto& c : crack) img.set(c[0], c[1], D3);
    img.set(16, 15, G1);
    return img;
}

// A 64 by 32 brick wall in running bond: the left half is "bricks", the right half "bricks2".
// The game puts them on even and odd columns, so a row of walls shows the whole 64-pixel
// pattern again and again, and each half continues the other at both sides.
Image brickWall() {
    using namespace pal;
    Image img(64, 32, D2);   // the mortar
    Rng rng(0xB71C);
    for (int course = 0; course < 4; ++course) {
        const int y0 = course * 8;
        const int offset = (course % 2) * 8;
        for (int k = 0; k < 4; ++k) {
            const int x0 = offset + 16 * k;
            // Most bricks are plain; a few are darker or lighter, so the wall does not repeat
            // every brick.
            const int pick = rng.below(10);
            Ramp ramp = {B2, B1, B0};
            if (pick == 0) ramp = {B1, B0, D1};
            if (pick == 1) ramp = {B2, B2, B1};
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 15; ++x) {
                    Colour c = ramp.base;
                    if (y == 0 || x == 0) c = ramp.hi;
                    if (y == 6 || x == 14) c = ramp.shade;
                    img.set((x0 + x) % 64, y0 + y, c);
                }
            // A chip or two of texture on some bricks.
            if (rng.below(3) == 0) {
                const int cx = 3 + rng.below(9), cy = 2 + rng.below(3);
                img.set((x0 + cx) % 64, y0 + cy, ramp.shade);
                img.set((x0 + cx + 1) % 64, y0 + cy, ramp.shade);
            }
            if (rng.below(4) == 0) img.set((x0 + 2 + rng.below(10)) % 64, y0 + 1 + rng.below(4), ramp.hi);
        }
    }
    return img;
}

Image halfOf(const Image& wall, int left) {
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) img.set(x, y, wall.get(left + x, y));
    return img;
}

// Black water, 64 by 64, seamless: dark patches, short ripples and a few glints, all placed
// with wrap-around so the picture joins itself on every side.
Image waterTile() {
    using namespace pal;
    Image img(64, 64, W1);
    Rng rng(0x3A7E);
    auto wrapSet = [&](int x, int y, Colour c) { img.set(((x % 64) + 64) % 64, ((y % 64) + 64) % 64, c); };
    // Deep streaks: long flat lenses of the darkest blue, as the water drifts.
    for (int i = 0; i < 10; ++i) {
        const int cx = rng.below(64), cy = rng.below(64);
        const int half = 5 + rng.below(8);
        for (int x = -half; x <= half; ++x) wrapSet(cx + x, cy, W0);
        for (int x = -half + 3; x <= half - 3; ++x) wrapSet(cx + x + 1, cy + 1, W0);
    }
    // Ripples: long low crests, lit on top, with a glint on some.
    for (int i = 0; i < 16; ++i) {
        const int cx = rng.below(64), cy = rng.below(64);
        const int len = 5 + rng.below(6);
        for (int x = 0; x < len; ++x) {
            const bool crest = x >= len / 3 && x < len - len / 3;
            wrapSet(cx + x, cy - (crest ? 1 : 0), W2);
        }
        if (rng.below(3) == 0) wrapSet(cx + len / 2, cy - 1, W3);
    }
    for (int i = 0; i < 6; ++i) wrapSet(rng.below(64), rng.below(64), W3);
    return img;
}

// A wooden crate lit from the top left, inside a 3-pixel margin: on a target the gold
// corners of the target show around it.
void drawCrate(Image& img, int x0, int y0, int size, const Ramp& frameRamp, const Ramp& panelRamp,
               Colour seam, Colour nail) {
    using namespace pal;
    const int x1 = x0 + size - 1, y1 = y0 + size - 1;
    img.fill(x0, y0, size, size, D0);
    // Outer frame boards, 3 pixels wide.
    bevel(img, x0 + 1, y0 + 1, size - 2, size - 2, frameRamp);
    img.fill(x0 + 2, y0 + 2, size - 4, size - 4, frameRamp.base);
    // Inner panel of vertical planks.
    const int px0 = x0 + 4, py0 = y0 + 4, pw = size - 8;
    img.fill(px0 - 1, py0 - 1, pw + 2, pw + 2, D0);
    img.fill(px0, py0, pw, pw, panelRamp.base);
    img.hline(px0, px0 + pw - 1, py0, panelRamp.shade);   // shadow under the top board
    img.vline(px0, py0, py0 + pw - 1, panelRamp.shade);    // shadow beside the left board
    for (int x = px0 + 5; x < px0 + pw - 1; x += 6) img.vline(x, py0 + 1, py0 + pw - 1, seam);
    // Diagonal brace from the lower left to the upper right.
    for (int i = 0; i < pw; ++i) {
        const int x = px0 + i, y = py0 + pw - 1 - i;
        img.set(x, y, frameRamp.base);
        img.set(x, y - 1, frameRamp.hi);
        img.set(x + 1, y, frameRamp.base);
        img.set(x + 1, y + 1, frameRamp.shade);
    }
    // Nails in the corners of the frame.
    img.set(x0 + 2, y0 + 2, nail);
    img.set(x1 - 2, y0 + 2, nail);
    img.set(x0 + 2, y1 - 2, nail);
    img.set(x1 - 2, y1 - 2, nail);
}

Image boxTile() {
    using namespace pal;
    Image img(32, 32);
    drawCrate(img, 3, 3, 26, Ramp{K3, K2, K1}, Ramp{K2, K1, K0}, K0, G1);
    return img;
}

// A crate that sank: its top lies just under the surface, dark and washed over by ripples.
// Around it the water background shows, so it sits in any water without a seam.
Image waterboxTile() {
    using namespace pal;
    Image img(32, 32);
    drawCrate(img, 4, 4, 24, Ramp{K1, K0, D1}, Ramp{K1, K0, D1}, D1, K1);
    recolour(img, D0, W0);
    // Water over the crate: ripple lines across it.
    const int ripples[][3] = {{6, 9, 8}, {15, 12, 9}, {7, 17, 7}, {17, 21, 8}, {9, 25, 6}};
    for (const auto& r : ripples) {
        img.hline(r[0], r[0] + r[2] - 1, r[1], W1);
        img.hline(r[0] + 1, r[0] + r[2] - 2, r[1] - 1, W2);
    }
    // Foam where the water meets the crate's edges.
    const int foam[][2] = {{3, 6}, {3, 7}, {6, 3}, {7, 3}, {20, 3}, {21, 3}, {22, 3},
                           {28, 12}, {28, 13}, {11, 28}, {12, 28}, {25, 28}, {3, 19}};
    for (const auto& f : foam) img.set(f[0], f[1], W3);
    return img;
}

Image blackTile() {
    using namespace pal;
    Image img(32, 32, D0);
    const int specks[][2] = {{5, 7}, {21, 4}, {27, 19}, {12, 25}, {17, 15}};
    for (const auto& s : specks) img.set(s[0], s[1], D1);
    return img;
}

// The target: gold corner brackets in the crate's margin (still visible when a crate stands
// on it) and a gold diamond in the middle.
Image targetTile() {
    using namespace pal;
    Image img = concreteTile();
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = corner & 1, bottom = corner & 2;
        // Horizontal arm (rows 1..2) and vertical arm (columns 1..2), 8 pixels long.
        const int hx = right ? 23 : 1, hy = bottom ? 29 : 1;
        const int vx = right ? 29 : 1, vy = bottom ? 23 : 1;
        img.fill(hx, hy, 8, 2, Gold);
        img.fill(vx, vy, 2, 8, Gold);
        // Lit top edges, shaded lower edges.
        img.hline(hx, hx + 7, hy, Lamp);
        img.vline(vx, vy, vy + 7, Lamp);
        img.hline(hx, hx + 7, hy + 1, bottom ? K3 : Gold);
        img.vline(vx + 1, vy, vy + 7, right ? K3 : Gold);
    }
    // The diamond, outlined.
    Image diamond(32, 32);
    polygon(diamond, {{16, 9.5}, {22.5, 16}, {16, 22.5}, {9.5, 16}}, Gold);
    shadeEdges(diamond, Ramp{Lamp, Gold, K3});
    diamond.set(15, 15, K3);
    diamond.set(16, 15, K3);
    diamond.set(15, 16, K3);
    diamond.set(16, 16, K2);
    outline(diamond, D0);
    blit(img, diamond, 0, 0);
    return img;
}


// Light and darkness. The darkness is one pixel of the darkest colour at partial opacity,
// stretched over the whole window except a 256-pixel square around the player; the light
// fills that square, clear in the middle and exactly the darkness at its edge.

// 216 of 255 (85 %): under it the brightest tiles keep about 15 % of their light (a
// concrete floor comes out near 25 to 30 of 255 over a black window), so the walls, the water
// and the crates beyond the lamp still read as shapes, while the lit square around the
// player stays by far the brightest part of the screen.
constexpr int kDarknessAlpha = 216;

Image darknessPicture() {
    Image img(1, 1);
    Colour c = pal::D0;
    c.a = kDarknessAlpha;
    img.set(0, 0, c);
    return img;
}

Image lightPicture() {
    Image img(256, 256);
    const double clearRadius = 40.0, fullRadius = 126.0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const double r = std::hypot(x + 0.5 - 128.0, y + 0.5 - 128.0);
            double t = (r - clearRadius) / (fullRadius - clearRadius);
            t = std::clamp(t, 0.0, 1.0);
            const double s = t * t * (3.0 - 2.0 * t);   // smooth start and end of the falloff
            Colour c = pal::D0;
            c.a = uint8_t(std::lround(s * kDarknessAlpha));
            img.set(x, y, c);
        }
    return img;
}


}  // namespace pixel_art
