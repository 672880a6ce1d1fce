// gen-assets: draws every picture, synthesises every sound and copies the font of the game
// into <outdir>/Assets. Pictures are pixel art in the game's 24-colour palette, lit from the
// top left, with the texts rendered from the game's own font by the solid renderer; sounds are
// 44.1 kHz 16-bit WAV files. All randomness comes from fixed seeds, so the tree is the same
// bit for bit on every run.
//
//   gen-assets <outdir>                       writes the whole tree
//   gen-assets <outdir> --stamp <file>        the same, but only when a file is missing or the
//                                             stamp was written by another build of this tool
//
// The sizes follow from where the game draws each picture; the comments at each picture say
// which window positions they were fitted to (at 1280 by 720).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "gen_assets/overlay_cards.h"
#include "gen_assets/pixel_art.h"
#include "gen_assets/solver_pictures.h"

using namespace pixel_art;

namespace {

namespace fs = std::filesystem;

const char* const kFontRegular = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";
const char* const kFontBold = "/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf";
const char* const kFontLicence = "/usr/share/doc/fonts-crosextra-carlito/copyright";

constexpr double kPi = 3.14159265358979323846;

// Deterministic generator (xorshift32) for textures and noise.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 1u) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int below(int n) { return int(next() % uint32_t(n)); }
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }       // [0, 1)
    double signedUnit() { return unit() * 2.0 - 1.0; }                 // [-1, 1)
};

// ---------------------------------------------------------------------------------------------
// Text from the game's font, rendered solid (one colour, no smoothing)

struct Fonts {
    std::vector<std::pair<int, TTF_Font*>> open;   // key: size * 2 + bold

    TTF_Font* get(int size, bool bold) {
        const int key = size * 2 + (bold ? 1 : 0);
        for (auto& [k, f] : open)
            if (k == key) return f;
        TTF_Font* font = TTF_OpenFont(bold ? kFontBold : kFontRegular, size);
        if (font == nullptr) {
            std::fprintf(stderr, "gen-assets: cannot open the font: %s\n", TTF_GetError());
            std::exit(1);
        }
        // Light hinting keeps small bold letters apart ("i" keeps its dot) in solid rendering.
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        open.emplace_back(key, font);
        return font;
    }
    ~Fonts() {
        for (auto& [k, f] : open) TTF_CloseFont(f);
    }
};

Fonts* fonts = nullptr;

// The text as an image of the renderer's size (ink in colour c, the rest transparent).
Image textImage(const std::string& text, int size, bool bold, Colour c) {
    SDL_Surface* s = TTF_RenderUTF8_Solid(fonts->get(size, bold), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (s == nullptr) {
        std::fprintf(stderr, "gen-assets: cannot render \"%s\": %s\n", text.c_str(), TTF_GetError());
        std::exit(1);
    }
    Image img(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x] != 0) img.set(x, y, c);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

enum class Align { Left, Centre, Right };

// Draws text with its renderer box's top edge at y; x is the left edge, centre or right edge.
// Returns the box width.
int text(Image& img, int x, int y, const std::string& str, int size, bool bold, Colour c,
         Align align = Align::Left) {
    const Image t = textImage(str, size, bold, c);
    const int left = align == Align::Left ? x : align == Align::Centre ? x - t.w / 2 : x - t.w;
    blit(img, t, left, y);
    return t.w;
}

// Text with a darkest outline around every letter (for titles over busy backgrounds).
void outlinedText(Image& img, int x, int y, const std::string& str, int size, bool bold,
                  Colour c, Colour edge, Align align = Align::Left) {
    const Image t = textImage(str, size, bold, c);
    Image o(t.w + 2, t.h + 2);
    blit(o, t, 1, 1);
    outline(o, edge);
    const int left = align == Align::Left ? x : align == Align::Centre ? x - t.w / 2 : x - t.w;
    blit(img, o, left - 1, y - 1);
}

// ---------------------------------------------------------------------------------------------
// Output: every file goes to a temporary name first and is renamed into place, so a tree
// being rewritten by another build never shows a half-written file.

fs::path outRoot;

void ensureParent(const fs::path& p) { fs::create_directories(p.parent_path()); }

fs::path tempFor(const fs::path& p) {
    return p.parent_path() / (p.filename().string() + ".tmp" + std::to_string(getpid()));
}

void commit(const fs::path& tmp, const fs::path& p) {
    std::error_code ec;
    fs::rename(tmp, p, ec);
    if (ec) {
        std::fprintf(stderr, "gen-assets: cannot write %s: %s\n", p.c_str(), ec.message().c_str());
        std::exit(1);
    }
}

void savePng(const Image& img, const std::string& relative) {
    const fs::path p = outRoot / relative;
    ensureParent(p);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_LockSurface(s);
    for (int y = 0; y < img.h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < img.w; ++x) {
            const Colour c = img.get(x, y);
            // Fully transparent pixels are stored as 0,0,0,0 so equal pictures give equal files.
            const Colour v = c.a == 0 ? pal::Clear : c;
            row[x * 4 + 0] = v.r;
            row[x * 4 + 1] = v.g;
            row[x * 4 + 2] = v.b;
            row[x * 4 + 3] = v.a;
        }
    }
    SDL_UnlockSurface(s);
    const fs::path tmp = tempFor(p);
    if (IMG_SavePNG(s, tmp.c_str()) != 0) {
        std::fprintf(stderr, "gen-assets: cannot write %s: %s\n", p.c_str(), IMG_GetError());
        std::exit(1);
    }
    SDL_FreeSurface(s);
    commit(tmp, p);
}

void saveBytes(const std::string& bytes, const std::string& relative) {
    const fs::path p = outRoot / relative;
    ensureParent(p);
    const fs::path tmp = tempFor(p);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "gen-assets: cannot write %s\n", p.c_str());
            std::exit(1);
        }
    }
    commit(tmp, p);
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Map tiles (32 by 32, drawn unscaled on a grid of 32-pixel squares; water is 64 by 64 and
// covers blocks of 2 by 2 squares). Floor, water and bricks repeat without seams.

namespace {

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

}  // namespace

// ---------------------------------------------------------------------------------------------
// The player figures: one sheet per difficulty level, cells of 32 by 32, row 0 pushing and
// row 1 walking, 8 columns per row, drawn facing up (the game turns the cell for the other
// directions). Seen from above: helmet with a headlamp at the front, shoulders, arms, a small
// pack on the back; the walking row swings the feet and arms, the pushing row leans forward
// with both arms stretched out to the crate ahead.

namespace {

struct FigureColours {
    Ramp jacket;
    Ramp helmet;
};

struct Pose {
    double bodyDy = 0, headDy = 0;
    double leftFoot = 0, rightFoot = 0;   // forward is negative y
    double leftArm = 0, rightArm = 0;
    bool push = false;
};

const Ramp kSkin = {pal::Lamp, pal::K3, pal::K2};
const Ramp kShoe = {pal::K2, pal::K1, pal::K0};
const Ramp kPack = {pal::G0, pal::D3, pal::D2};

// One part of the figure: a flat shape given by `shape`, rim-lit from the top left and
// outlined in the darkest colour, laid over what is already drawn.
void part(Image& img, const Ramp& ramp, const std::function<void(Image&)>& shape) {
    Image layer(img.w, img.h);
    shape(layer);
    for (Colour& c : layer.px)
        if (c.a) c = ramp.base;
    shadeEdges(layer, ramp);
    outline(layer, pal::D0);
    blit(img, layer, 0, 0);
}

void disc(Image& img, double cx, double cy, double rx, double ry) {
    ellipse(img, cx, cy, rx, ry, Ramp{pal::G1, pal::G1, pal::G1});
}

Image figure(const Pose& p, const FigureColours& c) {
    using namespace pal;
    Image img(32, 32);
    // Feet first: the body hides them unless a step carries them out in front or behind.
    part(img, kShoe, [&](Image& l) { disc(l, 11.0, 17.0 + p.leftFoot, 2.1, 3.1); });
    part(img, kShoe, [&](Image& l) { disc(l, 21.0, 17.0 + p.rightFoot, 2.1, 3.1); });
    const Ramp sleeve = {c.jacket.base, c.jacket.base, c.jacket.shade};
    if (p.push) {
        // Both arms stretched forward to the edge of the cell, hands on the crate.
        for (int side = 0; side < 2; ++side) {
            const double x = side == 0 ? 9.5 : 22.5;
            const double reach = side == 0 ? p.leftArm : p.rightArm;
            part(img, sleeve, [&](Image& l) { l.fill(int(x - 1.5), int(5 + reach), 3, 10, G1); });
            part(img, kSkin, [&](Image& l) { disc(l, x, 3.5 + reach, 2.0, 1.8); });
        }
    } else {
        for (int side = 0; side < 2; ++side) {
            const double x = side == 0 ? 7.0 : 25.0;
            const double swing = side == 0 ? p.leftArm : p.rightArm;
            part(img, sleeve, [&](Image& l) { disc(l, x, 16.5 + swing, 2.2, 3.6); });
            part(img, kSkin, [&](Image& l) { disc(l, x, 20.3 + swing, 1.6, 1.5); });
        }
    }
    // The pack on the back (the lower side of the cell).
    part(img, kPack, [&](Image& l) { l.fill(13, int(19.5 + p.bodyDy), 6, 5, G1); });
    // Shoulders and back.
    part(img, c.jacket, [&](Image& l) { disc(l, 16, 16.0 + p.bodyDy, 8.6, 4.9); });
    // Helmet with its ridge and the lamp at the front.
    const double hy = 14.5 + p.headDy;
    part(img, c.helmet, [&](Image& l) { disc(l, 16, hy, 4.6, 4.8); });
    img.set(14, int(hy - 2), c.helmet.hi);
    img.set(14, int(hy - 1), c.helmet.hi);
    img.vline(16, int(hy - 2), int(hy + 2), c.helmet.shade);
    img.fill(15, int(hy - 5), 2, 1, Lamp);
    img.set(14, int(hy - 5), Gold);
    img.set(17, int(hy - 5), Gold);
    return img;
}

Pose walkPose(int column) {
    const double s = std::sin(2.0 * kPi * column / 8.0);
    Pose p;
    p.leftFoot = -6.0 * s;
    p.rightFoot = 6.0 * s;
    p.leftArm = 2.5 * s;
    p.rightArm = -2.5 * s;
    return p;
}

Pose pushPose(int column) {
    const double s = std::sin(2.0 * kPi * column / 8.0);
    Pose p;
    p.push = true;
    p.bodyDy = -1.5;
    p.headDy = -2.5;
    p.leftFoot = 4.0 + 3.0 * s;
    p.rightFoot = 4.0 - 3.0 * s;
    p.leftArm = 0.8 * s;
    p.rightArm = -0.8 * s;
    return p;
}

constexpr int kFigureColumns = 8;

Image playerSheet(const FigureColours& c) {
    Image sheet(32 * kFigureColumns, 64);
    for (int col = 0; col < kFigureColumns; ++col) {
        blit(sheet, figure(pushPose(col), c), col * 32, 0);
        blit(sheet, figure(walkPose(col), c), col * 32, 32);
    }
    return sheet;
}

const FigureColours kFigureEasy = {Ramp{pal::Lamp, pal::Green, pal::W1}, Ramp{pal::Lamp, pal::Green, pal::W1}};
const FigureColours kFigureHard = {Ramp{pal::Lamp, pal::Gold, pal::K2}, Ramp{pal::Lamp, pal::Gold, pal::K2}};
const FigureColours kFigureExpert = {Ramp{pal::G2, pal::Purple, pal::D3}, Ramp{pal::G2, pal::Purple, pal::D3}};
const FigureColours kFigureMarker = {Ramp{pal::G2, pal::G1, pal::G0}, Ramp{pal::G3, pal::G2, pal::G1}};

// The editor's start marker: concrete with the figure in plain greys on a green ring.
Image dummyPlayerTile() {
    using namespace pal;
    Image img = concreteTile();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
            if (d >= 12.6 && d < 14.4 && ((x + y) / 3) % 2 == 0) img.set(x, y, Green);
        }
    blit(img, figure(walkPose(0), kFigureMarker), 0, 0);
    return img;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buttons. Every button has four looks: idle (_d) the plain frame, hover (_u) one shade
// brighter, pressed (_p) the face one pixel lower and darker, disabled (_g) grey and flat.
// A raised button stands on a one-pixel dark lip along its bottom; pressed, it sits on it.

namespace {

enum Look { Idle = 0, Hover = 1, Pressed = 2, Disabled = 3 };
const char* const kLookSuffix[4] = {"_d", "_u", "_p", "_g"};

struct Style {
    Colour outline, hi, face, shade, inner, lip, label;
    int dy = 0;        // 1 when pressed
    bool raised = true;
};

// Frames with a see-through inside (the icon or picture below shows through).
Style frameStyle(Look look) {
    using namespace pal;
    switch (look) {
        case Idle: return {D0, G1, G0, D3, D1, D1, G3, 0, true};
        case Hover: return {D0, G2, G1, G0, D1, D1, G3, 0, true};
        case Pressed: return {D0, G0, D3, D2, D0, D1, G2, 1, false};
        case Disabled: return {D1, D2, D2, D2, D1, D1, D3, 0, false};
    }
    return {};
}

// Solid buttons with a label on their face.
Style faceStyle(Look look) {
    using namespace pal;
    switch (look) {
        case Idle: return {D0, G0, D3, D2, D1, D1, G3, 0, true};
        case Hover: return {D0, G1, G0, D3, D1, D1, G3, 0, true};
        case Pressed: return {D0, D3, D2, D1, D0, D1, G2, 1, false};
        case Disabled: return {D2, D1, D1, D1, D1, D1, D3, 0, false};
    }
    return {};
}

// Paints a button body of w by (h - 1) pixels at (x, y + dy): an outline with cut corners,
// a lit and shaded bevel, `band` - 1 more rings of face colour and, if asked, an inner dark
// ring. Returns the inside rectangle (x, y, w, h) which is left untouched.
SDL_Rect buttonBody(Image& img, int x, int y, int w, int h, int band, bool innerRing, const Style& s) {
    const int left = x, top = y + s.dy, right = x + w - 1, bottom = y + s.dy + h - 2;
    auto ring = [&](int k, Colour topLeft, Colour bottomRight, Colour corner) {
        const int l = left + k, t = top + k, r = right - k, b = bottom - k;
        img.hline(l, r, t, topLeft);
        img.vline(l, t, b, topLeft);
        img.hline(l, r, b, bottomRight);
        img.vline(r, t, b, bottomRight);
        img.set(r, t, corner);
        img.set(l, b, corner);
    };
    ring(0, s.outline, s.outline, s.outline);
    img.set(left, top, pal::Clear);
    img.set(right, top, pal::Clear);
    img.set(left, bottom, pal::Clear);
    img.set(right, bottom, pal::Clear);
    ring(1, s.hi, s.shade, s.face);
    img.set(left + 1, top + 1, s.outline);
    img.set(right - 1, top + 1, s.outline);
    img.set(left + 1, bottom - 1, s.outline);
    img.set(right - 1, bottom - 1, s.outline);
    for (int k = 2; k <= band; ++k) ring(k, s.face, s.face, s.face);
    int k = band + 1;
    if (innerRing) ring(k++, s.inner, s.inner, s.inner);
    if (s.raised) img.hline(left + 1, right - 1, y + h - 1, s.lip);
    return SDL_Rect{left + k, top + k, w - 2 * k, h - 1 - 2 * k};
}

// A frame button with a transparent inside.
Image frameButton(int w, int h, int band, bool innerRing, Look look) {
    Image img(w, h);
    buttonBody(img, 0, 0, w, h, band, innerRing, frameStyle(look));
    return img;
}

// A solid button with a small icon at its left end and its label centred on the face.
Image labelButton(int w, int h, const std::string& label, const Image& icon, Look look) {
    const Style s = faceStyle(look);
    Image img(w, h);
    const SDL_Rect in = buttonBody(img, 0, 0, w, h, 1, false, s);
    img.fill(in.x, in.y, in.w, in.h, s.face);
    Image mark = icon;
    if (look == Disabled)
        for (Colour& c : mark.px)
            if (c.a) c = c == pal::D0 ? pal::D2 : pal::D3;
    blit(img, mark, 5, s.dy + (h - 1 - mark.h) / 2);
    const Image t = textImage(label, 16, false, s.label);
    blit(img, t, (w + 14 - t.w) / 2, s.dy + (h - 1 - t.h) / 2);
    return img;
}

// An arrow button for paging: a solid arrow head pointing left or right.
Image arrowButton(bool right, Look look) {
    using namespace pal;
    const Style s = faceStyle(look);
    const int w = 16, h = 28;
    Image img(w, h);
    auto shape = [&](int dy) {
        Image a(w, h);
        const double top = 1.0 + dy, bottom = h - 2.0 + dy;
        const double mid = (top + bottom) / 2.0;
        if (right)
            polygon(a, {{1, top}, {w - 1.0, mid}, {1, bottom}}, s.face);
        else
            polygon(a, {{w - 1.0, top}, {1, mid}, {w - 1.0, bottom}}, s.face);
        return a;
    };
    if (s.raised) {
        Image lip = shape(1);
        for (Colour& c : lip.px)
            if (c.a) c = s.lip;
        blit(img, lip, 0, 0);
    }
    Image a = shape(s.dy);
    // Inner bevel: shade the arrow's own edges, then a darkest outline.
    shadeEdges(a, Ramp{s.hi, s.face, s.shade});
    Image o(w, h);
    blit(o, a, 0, 0);
    outline(o, s.outline);
    // Keep the lip below the outline.
    blit(img, o, 0, 0);
    // A lighter chevron in the middle so the direction reads at once.
    const Colour mark = look == Disabled ? D2 : look == Pressed ? G0 : G2;
    const int cy = 13 + s.dy;
    for (int i = 0; i < 4; ++i) {
        const int x = right ? 5 + i : 10 - i;
        img.set(x, cy - 3 + i, mark);
        img.set(x, cy + 4 - i, mark);
    }
    return img;
}

// The continue list's load button: a floppy disk, 18 by 18, fitting a 40-pixel column at
// scale 2. No disabled look (the game gives it none).
Image floppyButton(Look look) {
    using namespace pal;
    Ramp body = {W3, W2, W1};
    Colour labelC = Lamp, shutter = G1, shutterHi = G2;
    int dy = 0;
    if (look == Hover) { body = {G2, W3, W2}; labelC = G3; shutter = G2; shutterHi = G3; }
    if (look == Pressed) { body = {W2, W1, W0}; labelC = G1; shutter = G0; shutterHi = G1; dy = 1; }
    Image img(18, 18);
    if (look != Pressed) img.hline(1, 16, 17, D1);   // the lip
    Image disk(18, 18);
    // Body with one clipped corner (top right), as floppies have.
    polygon(disk, {{0, 0.0 + dy}, {15, 0.0 + dy}, {18, 3.0 + dy}, {18, 17.0 + dy}, {0, 17.0 + dy}}, body.base);
    shadeEdges(disk, body);
    // Metal shutter at the top with its slot.
    disk.fill(4, 1 + dy, 9, 6, shutter);
    disk.hline(4, 12, 1 + dy, shutterHi);
    disk.fill(9, 2 + dy, 2, 4, D2);
    // Paper label at the bottom.
    disk.fill(3, 10 + dy, 12, 6, labelC);
    disk.hline(4, 13, 12 + dy, G1);
    disk.hline(4, 11, 14 + dy, G1);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x)
            if (disk.opaque(x, y) && (x == 0 || y == dy || x == 17 || y == 16 + dy ||
                                      !disk.opaque(x + 1, y - 1)))
                disk.set(x, y, D0);
    blit(img, disk, 0, 0);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Icons

// "Back": an arrow pointing left. 20 by 20, drawn over the 32-pixel corner button.
Image backIcon() {
    Image a(20, 20);
    polygon(a, {{2, 10}, {10, 2.5}, {10, 7}, {17.5, 7}, {17.5, 13}, {10, 13}, {10, 17.5}}, pal::G2);
    return finishIcon(a);
}

Image pauseIcon() {
    Image a(20, 20);
    a.fill(4, 3, 4, 14, pal::G2);
    a.fill(12, 3, 4, 14, pal::G2);
    return finishIcon(a);
}

// "Restart": a circular arrow, three quarters of a ring with an arrow head.
Image restartIcon() {
    Image a(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const double dx = x + 0.5 - 10, dy = y + 0.5 - 10.5;
            const double r = std::hypot(dx, dy);
            const double angle = std::atan2(dy, dx) * 180.0 / kPi;   // 0 right, 90 down
            if (r >= 4.4 && r <= 7.6 && !(angle > -95 && angle < -25)) a.set(x, y, pal::G2);
        }
    polygon(a, {{12.0, 0.5}, {18.5, 4.8}, {11.5, 9.0}}, pal::G2);
    return finishIcon(a);
}

// Small play triangle (resume, play).
Image playIcon(int size, const Ramp& ramp) {
    Image a(size, size);
    polygon(a, {{size * 0.2, size * 0.1}, {size * 0.92, size * 0.5}, {size * 0.2, size * 0.9}}, ramp.base);
    return finishIcon(a, ramp);
}

// A floppy disk icon, 18 by 18, for the editor's save buttons.
Image diskIcon() {
    using namespace pal;
    Image a(18, 18);
    polygon(a, {{1, 1}, {14, 1}, {17, 4}, {17, 17}, {1, 17}}, W2);
    shadeEdges(a, kWaterRamp);
    a.fill(4, 2, 9, 5, G1);
    a.hline(4, 12, 2, G2);
    a.fill(9, 3, 2, 3, D2);
    a.fill(3, 10, 12, 6, Lamp);
    a.hline(4, 13, 12, G1);
    a.hline(4, 10, 14, G1);
    outline(a, D0);
    return a;
}

// A plus sign (add, enlarge).
Image plusIcon(int size, int thick, const Ramp& ramp) {
    Image a(size, size);
    const int m = (size - thick) / 2;
    a.fill(m, 1, thick, size - 2, ramp.base);
    a.fill(1, m, size - 2, thick, ramp.base);
    return finishIcon(a, ramp);
}

// Two arrow heads, pointing apart (grow) or together (shrink), along x or y.
Image resizeIcon(bool grow, bool vertical) {
    Image a(20, 20);
    auto head = [&](double tipX, double baseX, double cy) {
        polygon(a, {{tipX, cy}, {baseX, cy - 5.5}, {baseX, cy + 5.5}}, pal::G2);
    };
    if (grow) {
        head(0.5, 7.5, 10);
        head(19.5, 12.5, 10);
        a.fill(7, 8, 6, 4, pal::G2);
    } else {
        head(8.5, 1.5, 10);
        head(11.5, 18.5, 10);
    }
    if (vertical) {
        Image r(20, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) r.set(x, y, a.get(y, x));
        a = r;
    }
    return finishIcon(a);
}

// An arrow head pointing left or right (previous and next figure).
Image stepIcon(bool right) {
    Image a(20, 20);
    if (right)
        polygon(a, {{5, 2.5}, {16.5, 10}, {5, 17.5}}, pal::G2);
    else
        polygon(a, {{15, 2.5}, {3.5, 10}, {15, 17.5}}, pal::G2);
    return finishIcon(a);
}

// A red cross (close, delete).
Image crossIcon(int size) {
    Image a(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = x + 0.5, v = y + 0.5;
            const double d1 = std::fabs(u - v) / 1.4142, d2 = std::fabs(u + v - size) / 1.4142;
            const bool inBox = u > 2 && u < size - 2 && v > 2 && v < size - 2;
            if (inBox && (d1 < 1.9 || d2 < 1.9)) a.set(x, y, pal::Red);
        }
    return finishIcon(a, kRedRamp);
}

// A pencil (edit), drawn diagonally from the lower left to the upper right.
Image pencilIcon() {
    using namespace pal;
    Image a(22, 22);
    for (int i = 0; i < 22; ++i)
        for (int j = 0; j < 22; ++j) {
            // Coordinates along (t) and across (n) the pencil's axis.
            const double u = i + 0.5, v = j + 0.5;
            const double along = (u + (22 - v)) / 1.4142;   // 0 at the lower left
            const double across = (u - (22 - v)) / 1.4142;
            if (std::fabs(across) > 3.0 || along < 2.5 || along > 28.5) continue;
            Colour c = Gold;
            if (along < 7.5) c = std::fabs(across) < along * 0.42 - 0.6 ? K3 : Clear;   // sharpened wood
            if (along < 4.2 && std::fabs(across) < 1.2) c = D2;                        // lead tip
            if (along > 22.0) c = along > 25.0 ? Red : G1;                              // ferrule, eraser
            if (c.a == 0) continue;
            if (c == Gold && across < -1.2) c = Lamp;
            if (c == Gold && across > 1.2) c = K3;
            a.set(i, j, c);
        }
    outline(a, D0);
    return a;
}

// Two sheets (copy).
Image copyIcon() {
    using namespace pal;
    Image a(22, 22);
    Image back(22, 22), front(22, 22);
    back.fill(7, 2, 12, 14, G1);
    front.fill(3, 6, 12, 14, G3);
    shadeEdges(back, Ramp{G2, G1, G0});
    shadeEdges(front, Ramp{G3, G2, G1});
    outline(back, D0);
    blit(a, back, 0, 0);
    for (int y = 5; y <= 20; ++y)
        for (int x = 2; x <= 15; ++x) a.set(x, y, D0);
    blit(a, front, 0, 0);
    for (int y = 9; y <= 17; y += 3) a.hline(5, 12, y, G0);
    return a;
}

// Trash can (delete a level).
Image binIcon() {
    using namespace pal;
    Image a(22, 22);
    a.fill(4, 4, 14, 2, Red);     // lid
    a.fill(9, 2, 4, 2, Red);      // handle
    polygon(a, {{5, 7}, {17, 7}, {16, 20}, {6, 20}}, Red);
    shadeEdges(a, kRedRamp);
    for (int x = 8; x <= 14; x += 3) a.vline(x, 9, 18, B1);
    outline(a, D0);
    return a;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Panels and the pictures of the screens

namespace {

// A dark panel: darkest outline with cut corners, a lit and shaded bevel, `rings` - 1 more
// rings of border colour, a darkest inner line and the dark inside. Returns the inside.
SDL_Rect panel(Image& img, int x, int y, int w, int h, int rings = 2, Colour inside = pal::D1) {
    using namespace pal;
    Style s = {D0, G0, D3, D2, D0, D0, G3, 0, false};
    // buttonBody leaves room for a lip row below; panels have none, so give it h + 1.
    const SDL_Rect in = buttonBody(img, x, y, w, h + 1, rings, true, s);
    img.fill(in.x, in.y, in.w, in.h, inside);
    if (rings >= 2) {
        // Rivets in the corners of the border.
        img.set(x + 2, y + 2, G1);
        img.set(x + w - 3, y + 2, G1);
        img.set(x + 2, y + h - 3, G1);
        img.set(x + w - 3, y + h - 3, G1);
    }
    return in;
}

// A recessed slot (for values the game prints over a picture).
void slot(Image& img, int x, int y, int w, int h) {
    img.fill(x, y, w, h, pal::D0);
    img.hline(x + 1, x + w - 1, y + h - 1, pal::D2);   // lit lower lip of the recess
    img.vline(x + w - 1, y + 1, y + h - 1, pal::D2);
}

// The game's title: "varkel." in heavy letters lit by the lamp, standing on black water that
// mirrors them. Shown at scale 2 centred at (640, 180).
Image logoPicture() {
    using namespace pal;
    const Image letters = textImage("varkel.", 72, true, Gold);
    int inkTop = letters.h, inkBottom = 0;
    for (int y = 0; y < letters.h; ++y)
        for (int x = 0; x < letters.w; ++x)
            if (letters.opaque(x, y)) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    const int inkH = inkBottom - inkTop + 1;
    const int reflection = inkH * 2 / 5;
    Image img(letters.w + 16, inkH + reflection + 8);
    const int lx = 7, baseline = 2 + inkH;   // first row below the letters
    // Gold letters, amber toward the foot, lit by the lamp on their upper left edges and
    // shaded on the lower right ones.
    Image body(img.w, img.h);
    for (int y = inkTop; y <= inkBottom; ++y)
        for (int x = 0; x < letters.w; ++x)
            if (letters.opaque(x, y))
                body.set(lx + x, 2 + y - inkTop, double(y - inkTop) / inkH < 0.78 ? Gold : K3);
    {
        const Image src = body;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                if (!src.opaque(x, y)) continue;
                if (!src.opaque(x + 1, y) || !src.opaque(x, y + 1)) body.set(x, y, K2);
                else if (!src.opaque(x - 1, y) || !src.opaque(x, y - 1)) body.set(x, y, Lamp);
            }
    }
    // Reflection in the water: the letters mirrored, broken into ripples, fading with depth.
    for (int k = 1; k <= reflection; ++k) {
        const int y = baseline + k;
        const int srcY = baseline - k;
        if (k % 3 == 0 || (k > reflection / 2 && k % 2 == 0)) continue;
        const int shift = int(std::lround(std::sin(k * 1.7) * 1.0));
        for (int x = 0; x < img.w; ++x)
            if (body.opaque(x, srcY)) body.set(x + shift, y, k < reflection / 2 ? W2 : W1);
    }
    Image out(img.w, img.h);
    blit(out, body, 0, 0);
    outline(out, D0);
    // Remove the outline from the reflection so it stays soft.
    for (int y = baseline + 1; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (out.get(x, y) == D0 && !body.opaque(x, y)) out.set(x, y, Clear);
    // The water surface along the foot of the letters.
    for (int x = 2; x < img.w - 2; ++x) {
        const bool underLetter = body.opaque(x, baseline - 1);
        out.set(x, baseline, underLetter ? W3 : ((x / 4) % 2 == 0 ? W2 : Clear));
    }
    return out;
}

// The icon: a crate standing at the water's edge, drawn at 32 by 32. The window shows it at
// 64 by 64; the desktop gets it at the sizes whole-number scaling gives.
Image iconArt() {
    using namespace pal;
    Image art(32, 32);
    const Image water = waterTile();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) art.set(x, y, water.get(x, y + 20));
    Image crate(32, 32);
    drawCrate(crate, 4, 2, 24, Ramp{K3, K2, K1}, Ramp{K2, K1, K0}, K0, G1);
    blit(art, crate, 0, 0);
    art.hline(0, 31, 27, W3);
    art.fill(0, 28, 32, 4, W2);
    return art;
}

Image iconPicture() { return scaled(iconArt(), 2); }

// The three difficulty pictures: drawn at scale 1 inside the map cards (whose inside is 216 by
// 264 at 6x) and on the difficulty-up screen at (448, 360) and (832, 360). Art of 68 by 80
// shown tripled: 204 by 240.
Image difficultyPicture(int level) {
    using namespace pal;
    const char* const names[3] = {"Łatwy", "Trudny", "Ekspert"};
    const FigureColours* figures[3] = {&kFigureEasy, &kFigureHard, &kFigureExpert};
    const Ramp& ramp = figures[level - 1]->jacket;
    Image art(68, 80);
    panel(art, 0, 0, 68, 80, 2);
    // A coloured band at the top with the name.
    art.fill(4, 4, 60, 20, D0);
    bevel(art, 5, 5, 58, 18, Ramp{ramp.hi, ramp.base, ramp.shade});
    art.fill(6, 6, 56, 16, ramp.base);
    outlinedText(art, 34, 5, names[level - 1], 16, true, G3, D0, Align::Centre);
    // The figure in its pool of lamp light.
    for (int y = 24; y < 64; ++y)
        for (int x = 4; x < 64; ++x) {
            const double d = std::hypot((x + 0.5 - 34) / 1.15, y + 0.5 - 44);
            if (d < 13) art.set(x, y, D3);
            else if (d < 17) art.set(x, y, D2);
            else if (d < 19 && (x + y) % 2 == 0) art.set(x, y, D2);
        }
    blit(art, figure(walkPose(0), *figures[level - 1]), 18, 28);
    // Speed and score factor: one, two or three stars.
    for (int k = 0; k < level; ++k) {
        Image star(9, 9);
        polygon(star, {{4.5, 0}, {6, 3}, {9, 3.5}, {6.8, 5.6}, {7.6, 9}, {4.5, 7.2}, {1.4, 9},
                       {2.2, 5.6}, {0, 3.5}, {3, 3}},
                Gold);
        shadeEdges(star, kGoldRamp);
        outline(star, D0);
        const int x = 34 - (level * 11) / 2 + k * 11;
        blit(art, star, x, 64);
    }
    return scaled(art, 3);
}

// Training heading, drawn at scale 2 centred at (384, 364): a plate of 120 by 18 that sits
// just above the left card (whose frame starts at y 348); the rows below it are empty.
Image difficultyBannerPicture() {
    using namespace pal;
    Image img(120, 56);
    panel(img, 0, 0, 120, 18, 1);
    text(img, 60, 1, "Wybierz trudność", 13, true, Gold, Align::Centre);
    return img;
}

// Difficulty-up heading, scale 2 centred at (640, 108).
Image congratulationsHeaderPicture() {
    using namespace pal;
    Image img(260, 52);
    outlinedText(img, 130, 1, "Gratulacje!", 24, true, Gold, D0, Align::Centre);
    text(img, 130, 30, "Czas na wyższy poziom trudności", 16, false, G2, Align::Centre);
    return img;
}

// The arrow between the two difficulty pictures (scale 1 at (640, 360), between x 550 and 730).
Image congratulationsArrowPicture() {
    using namespace pal;
    Image art(72, 40);
    polygon(art, {{2, 13}, {42, 13}, {42, 3}, {70, 20}, {42, 37}, {42, 27}, {2, 27}}, Gold);
    shadeEdges(art, kGoldRamp);
    art.hline(4, 40, 19, K3);
    outline(art, D0);
    return scaled(art, 2);
}

// Under the continue button of the difficulty-up screen (scale 1 at (640, 612)); the
// 96 by 26 result button frame is drawn over it at scale 2, so this is 192 by 52.
Image congratulationsButtonPicture() {
    using namespace pal;
    Image art(96, 26);
    art.fill(1, 0, 94, 26, D0);
    art.fill(0, 1, 96, 24, D0);
    art.fill(4, 4, 88, 17, D2);
    text(art, 48, 4, "Dalej", 16, false, G3, Align::Centre);
    return scaled(art, 2);
}

// The two black dots of the overlay transition, stretched up to 38 times.
Image blackDotPicture() {
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (std::hypot(x + 0.5 - 16, y + 0.5 - 16) <= 16.0) img.set(x, y, pal::D0);
    return img;
}

// Medals for the three best totals: drawn at scale 2 centred 530 pixels left of a row's
// centre and 4 above it.
Image medalPicture(int place) {
    using namespace pal;
    const Ramp discs[3] = {{Lamp, Gold, K3}, {G3, G2, G0}, {K3, K2, K1}};
    const Colour ribbons[3] = {Red, W2, Green};
    Image img(16, 16);
    Image ribbon(16, 16);
    polygon(ribbon, {{3, 0}, {7.5, 0}, {9, 6}, {5.5, 7}}, ribbons[place]);
    polygon(ribbon, {{8.5, 0}, {13, 0}, {10.5, 7}, {7, 6}}, ribbons[place]);
    shadeEdges(ribbon, Ramp{ribbons[place], ribbons[place], D2});
    blit(img, ribbon, 0, 0);
    Image disc(16, 16);
    ellipse(disc, 8, 10, 5.4, 5.4, discs[place], 0.3, -0.3);
    const Image digit = textImage(std::to_string(place + 1), 9, true, discs[place].shade);
    blit(disc, digit, 8 - digit.w / 2, 10 - digit.h / 2);
    outline(disc, D0);
    blit(img, disc, 0, 0);
    outline(img, D0);
    return img;
}

// The editor's cell highlight: gold brackets around the 32-pixel cell under the mouse.
Image tileOverlayPicture() {
    using namespace pal;
    Image img(36, 36);
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = corner & 1, bottom = corner & 2;
        const int x = right ? 26 : 1, y = bottom ? 33 : 1;
        img.fill(x, y, 9, 2, Gold);
        img.fill(right ? 33 : 1, bottom ? 26 : 1, 2, 9, Gold);
    }
    outline(img, D0);
    return img;
}

// The "Nowa mapa" card's picture, scale 2 at the card's centre: a blank plan with a plus.
Image usermapsPlusPicture() {
    using namespace pal;
    Image img(48, 48);
    Image sheet(48, 48);
    polygon(sheet, {{8, 4}, {32, 4}, {40, 12}, {40, 44}, {8, 44}}, G2);
    shadeEdges(sheet, Ramp{G3, G2, G0});
    // Folded corner.
    polygon(sheet, {{32, 4}, {32, 12}, {40, 12}}, G1);
    // Faint grid of the plan.
    for (int y = 16; y < 42; y += 6) sheet.hline(11, 37, y, G1);
    for (int x = 13; x < 38; x += 6) sheet.vline(x, 14, 41, G1);
    outline(sheet, D0);
    blit(img, sheet, 0, 0);
    const Image plus = plusIcon(22, 6, kGreenRamp);
    blit(img, plus, 24 - 11, 24 - 9);
    return img;
}

// The four action icons of a hovered user map card, drawn at scale 2 centred on the card over
// the four 64-pixel action buttons at (-48, -48), (48, -48), (-48, 48), (48, 48): edit,
// delete, play and copy.
Image usermapsOverlayPicture() {
    Image img(80, 80);
    blit(img, pencilIcon(), 16 - 11, 16 - 11);
    blit(img, binIcon(), 64 - 11, 16 - 11);
    blit(img, playIcon(22, kGreenRamp), 16 - 11, 64 - 11);
    blit(img, copyIcon(), 64 - 11, 64 - 11);
    return img;
}

// ---------------------------------------------------------------------------------------------
// The nine overlay cards: drawn at scale 2 centred on the window, 352 by 232 (704 by 464 on
// screen, from (cx - 352, cy - 232)). The game prints its values with the left edge at the
// centre line (card x 176) in rows 39 pixels apart from 122 above the centre, a second column
// 150 to the right (card x 251), and puts the three result buttons 196 below the centre at
// 220-pixel steps (card x 18, 128, 238 to +95, rows 201 to 226) and, on pause cards, the
// corner button at (+325, -206) (card x 330 to 346, rows 5 to 21).

constexpr int kCardW = 352;

// Card pixel of a window offset from the centre, for a card of height h.
int cardX(int dx) { return (dx + kCardW) / 2; }
int cardY(int dy, int h) { return (dy + h + 1) / 2; }   // rounds half rows down the card

}  // namespace

Image pixel_art::overlayCard(const CardSpec& layout) {
    using namespace pal;
    const int h = layout.height;
    Image img(kCardW, h);
    panel(img, 0, 0, kCardW, h, 2);
    // Title.
    outlinedText(img, kCardW / 2, 7, layout.title, 24, true, layout.titleColour, D0, Align::Centre);
    img.hline(12, kCardW - 13, 38, D2);
    img.hline(12, kCardW - 13, 39, D0);
    if (!layout.question.empty()) text(img, kCardW / 2, 46, layout.question, 16, false, G2, Align::Centre);
    if (!layout.mode.empty()) text(img, 12, 6, layout.mode, 13, false, G0);
    if (!layout.hint.empty()) text(img, kCardW / 2, 140, layout.hint, 13, false, G0, Align::Centre);
    // Value rows: the label right-aligned before the centre line, a dark slot behind the values.
    for (const auto& [k, label] : layout.rows) {
        const int top = cardY(-122 + 39 * k, h);
        slot(img, cardX(-8), top, kCardW - 12 - cardX(-8), 17);
        text(img, cardX(-16), top, label, 16, false, G1, Align::Right);
    }
    if (layout.separatorRow >= 0) {
        const int y = cardY(-122 + 39 * layout.separatorRow, h) - 6;
        img.hline(24, kCardW - 25, y, D2);
        img.hline(24, kCardW - 25, y + 1, D0);
    }
    // The plates under the result buttons: a dark socket and the label on the face.
    for (const CardButton& b : layout.buttons) {
        const int centre = cardX(-b.spread + b.spread * b.index);
        const int left = centre - b.width / 2, top = cardY(layout.buttonDy - 26, h);
        img.fill(left + 1, top, b.width - 2, 26, D0);
        img.fill(left, top + 1, b.width, 24, D0);
        img.fill(left + 4, top + 4, b.width - 8, 17, D2);
        text(img, centre, top + 4, b.label, 16, false, G3, Align::Centre);
    }
    if (layout.resume) {
        const int left = cardX(325 - 16), top = cardY(-206 - 16, h);
        img.fill(left, top, 17, 17, D0);
        img.fill(left + 2, top + 2, 13, 12, D2);
        blit(img, playIcon(10, kGreenRamp), cardX(325) - 5, cardY(-206, h) - 5);
        text(img, left - 4, top, "Wznów", 16, false, G1, Align::Right);
    }
    return img;
}

namespace {

// ---------------------------------------------------------------------------------------------
// The score table (continue screen): header and row, both at scale 2 centred on the window's
// centre line; rows are 40 pixels apart. Offsets from the row centre (window pixels): medal
// at -530, name centred at -454, score n centred at -332 + 40n (n = 0..19), total from +460.
// The pictures are 568 pixels wide (1136 on screen, from -568 to +568).

constexpr int kTableW = 568;
int tableX(int dx) { return (dx + kTableW) / 2; }

Image tableEntryPicture() {
    using namespace pal;
    Image img(kTableW, 20);
    panel(img, 0, 0, kTableW, 20, 1, D1);
    // Medal socket.
    ellipse(img, tableX(-530) + 0.5, 8.5, 6.5, 6.5, Ramp{D0, D0, D0});
    ellipse(img, tableX(-530) + 0.5, 8.5, 5.5, 5.5, Ramp{D1, D2, D2});
    // Name field.
    slot(img, tableX(-454) - 26, 3, 74, 14);
    // Score columns, alternately shaded.
    for (int n = 0; n < 20; ++n) {
        const int x = tableX(-332 + 40 * n) - 10;
        img.fill(x, 3, 20, 14, n % 2 == 0 ? D2 : D1);
        img.vline(x, 3, 16, D0);
    }
    img.vline(tableX(-332 + 40 * 20) - 10, 3, 16, D0);
    // Total field.
    slot(img, tableX(460) - 4, 3, kTableW - 4 - (tableX(460) - 4), 14);
    return img;
}

Image tableHeaderPicture() {
    using namespace pal;
    Image img(kTableW, 40);
    panel(img, 0, 0, kTableW, 40, 1, D1);
    text(img, 12, 2, "Zapisane gry", 16, true, Gold);
    text(img, kTableW - 12, 4, "Poziomy i punkty", 13, false, G0, Align::Right);
    img.hline(4, kTableW - 5, 20, D2);
    text(img, tableX(-454), 22, "Zapis", 13, true, G2, Align::Centre);
    for (int n = 0; n < 20; ++n)
        text(img, tableX(-332 + 40 * n), 22, std::to_string(n + 1), 13, false, G1, Align::Centre);
    text(img, tableX(460), 22, "Suma", 13, true, G2);
    return img;
}

// ---------------------------------------------------------------------------------------------
// The editor panel: 320 by 240 at the window's top-left corner (drawn centred at (160, 120)),
// under the corner button at (48, 48) and the action buttons at (96, 48), (144, 48),
// (192, 48), (48, 96), (144, 96), (48, 144), (144, 144), (48, 192), (144, 192). Each button's
// icon sits in a socket exactly under it; the game prints the width, height and difficulty
// level centred at x 96 from y 88, 136 and 184, in the three slots.

Image editorOverlayPicture() {
    using namespace pal;
    Image img(320, 240);
    panel(img, 0, 0, 320, 240, 2);
    auto socket = [&](int cx, int cy, const Image& icon) {
        img.fill(cx - 15, cy - 16, 30, 32, D0);
        img.fill(cx - 16, cy - 15, 32, 30, D0);
        img.fill(cx - 12, cy - 12, 24, 23, D2);
        blit(img, icon, cx - icon.w / 2, cy - icon.h / 2);
    };
    socket(48, 48, crossIcon(20));
    socket(96, 48, diskIcon());
    Image saveNew(22, 22);
    blit(saveNew, diskIcon(), 0, 0);
    blit(saveNew, plusIcon(11, 3, kGreenRamp), 11, 11);
    socket(144, 48, saveNew);
    Image savePlay(22, 22);
    blit(savePlay, diskIcon(), 0, 0);
    blit(savePlay, playIcon(12, kGreenRamp), 10, 10);
    socket(192, 48, savePlay);
    socket(48, 96, resizeIcon(false, false));
    socket(144, 96, resizeIcon(true, false));
    socket(48, 144, resizeIcon(false, true));
    socket(144, 144, resizeIcon(true, true));
    socket(48, 192, stepIcon(false));
    socket(144, 192, stepIcon(true));
    // Value slots between the two buttons of each row.
    for (int row = 0; row < 3; ++row) slot(img, 70, 84 + 48 * row, 52, 28);
    text(img, 218, 40, "Edytor", 16, true, Gold);
    text(img, 168, 88, "Szerokość", 16, false, G1);
    text(img, 168, 136, "Wysokość", 16, false, G1);
    text(img, 168, 184, "Postać", 16, false, G1);
    return img;
}

// ---------------------------------------------------------------------------------------------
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

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sound: 44.1 kHz, 16 bits. Effects are mono with a few milliseconds of fade at both ends.
// The music is stereo, a whole number of bars long and rendered around a circle: every note
// and the reverb that rings past the end continue at the start, so the loop point is just
// another sample; both ends are then faded over a few milliseconds to exact silence where
// the music is at its quietest.

namespace {

constexpr int kRate = 44100;

using Samples = std::vector<double>;

double midiFreq(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// Equal-power pan: -1 left, 0 centre, +1 right.
void panGains(double pan, double& gl, double& gr) {
    const double a = (pan + 1.0) * kPi / 4.0;
    gl = std::cos(a);
    gr = std::sin(a);
}

void fadeEnds(Samples& s, double seconds) {
    const size_t n = std::min(s.size() / 2, size_t(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const double g = 0.5 - 0.5 * std::cos(kPi * double(i) / double(n));
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
    if (!s.empty()) {
        s.front() = 0.0;
        s.back() = 0.0;
    }
}

void normalise(std::vector<Samples*> channels, double peak) {
    double m = 0.0;
    for (const Samples* c : channels)
        for (double v : *c) m = std::max(m, std::fabs(v));
    if (m <= 0.0) return;
    for (Samples* c : channels)
        for (double& v : *c) v *= peak / m;
}

void put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}

// A PCM WAV file, mono (right empty) or stereo.
std::string wavBytes(const Samples& left, const Samples& right) {
    const uint16_t channels = right.empty() ? 1 : 2;
    const uint32_t frames = uint32_t(left.size());
    const uint32_t dataBytes = frames * channels * 2;
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);   // PCM
    put16(out, channels);
    put32(out, kRate);
    put32(out, kRate * channels * 2);
    put16(out, uint16_t(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    auto sample = [](double v) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        return uint16_t(int16_t(q));
    };
    for (uint32_t i = 0; i < frames; ++i) {
        put16(out, sample(left[i]));
        if (channels == 2) put16(out, sample(right[i]));
    }
    return out;
}

// Second-order state-variable filter (Chamberlin), band-pass or low-pass output.
struct Svf {
    double low = 0, band = 0;
    void step(double in, double freq, double q) {
        const double f = 2.0 * std::sin(kPi * std::min(freq, kRate / 6.0) / kRate);
        low += f * band;
        const double high = in - low - band / q;
        band += f * high;
    }
};

// Effects ------------------------------------------------------------------------------------

// A crate falling into water: a falling "plop", a burst of filtered noise whose pitch sinks,
// and a few late droplets.
Samples splashEffect() {
    const int n = int(0.75 * kRate);
    Samples s(n, 0.0);
    Rng rng(0x5B1A);
    Svf svf;
    double plopPhase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double centre = 2600.0 * std::exp(-t * 4.5) + 260.0;
        svf.step(rng.signedUnit(), centre, 1.6);
        const double attack = std::min(1.0, t / 0.006);
        double v = svf.band * attack * std::exp(-t * 5.5) * 0.9;
        plopPhase += 2.0 * kPi * (650.0 * std::exp(-t * 22.0) + 110.0) / kRate;
        v += std::sin(plopPhase) * attack * std::exp(-t * 26.0) * 0.55;
        s[i] = v;
    }
    // Droplets falling back: short rising chirps.
    const double drops[][3] = {{0.20, 1100, 0.10}, {0.29, 1450, 0.07}, {0.41, 1250, 0.05}};
    for (const auto& d : drops) {
        double phase = 0;
        const int start = int(d[0] * kRate);
        for (int i = 0; i < int(0.05 * kRate) && start + i < n; ++i) {
            const double t = double(i) / kRate;
            phase += 2.0 * kPi * d[1] * (1.0 + t * 14.0) / kRate;
            s[start + i] += std::sin(phase) * d[2] * std::min(1.0, t / 0.002) * std::exp(-t * 70.0);
        }
    }
    normalise({&s}, 0.6);
    fadeEnds(s, 0.004);
    return s;
}

// A crate scraped over concrete: low noise with a stick-slip grain, under 300 ms.
Samples slideEffect() {
    const int n = int(0.26 * kRate);
    Samples s(n, 0.0);
    Rng rng(0x511D);
    Svf a, b;
    double grainPhase = 0, thumpPhase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        a.step(rng.signedUnit(), 420.0, 0.8);
        b.step(a.low, 300.0, 0.9);
        grainPhase += 2.0 * kPi * (31.0 + 6.0 * std::sin(t * 23.0)) / kRate;
        const double grain = 0.45 + 0.55 * std::pow(std::fabs(std::sin(grainPhase)), 3.0);
        const double env = std::min(1.0, t / 0.008) * std::min(1.0, (0.26 - t) / 0.07);
        double v = b.low * grain * env * 2.2;
        thumpPhase += 2.0 * kPi * 85.0 / kRate;
        v += std::sin(thumpPhase) * std::exp(-t * 30.0) * std::min(1.0, t / 0.003) * 0.25;
        s[i] = v;
    }
    normalise({&s}, 0.5);
    fadeEnds(s, 0.004);
    return s;
}

// A rising three-note arpeggio (C, E, G), the last note held, with a soft echo.
Samples winEffect() {
    const int n = int(1.1 * kRate);
    Samples s(n, 0.0);
    const double notes[3][2] = {{72, 0.0}, {76, 0.12}, {79, 0.24}};
    for (int k = 0; k < 3; ++k) {
        const double f = midiFreq(notes[k][0]);
        const int start = int(notes[k][1] * kRate);
        const double decay = k == 2 ? 2.6 : 6.0;
        for (int i = start; i < n; ++i) {
            const double t = double(i - start) / kRate;
            const double ph = 2.0 * kPi * f * t + (k == 2 ? 0.004 * std::sin(2.0 * kPi * 5.5 * t) * f / 5.5 : 0.0);
            const double tone = std::sin(ph) + 0.32 * std::sin(2.0 * ph) + 0.12 * std::sin(3.0 * ph);
            s[i] += tone * std::min(1.0, t / 0.005) * std::exp(-t * decay) * 0.3;
        }
    }
    // Echo 150 ms later.
    const int delay = int(0.15 * kRate);
    for (int i = n - 1; i >= delay; --i) s[i] += s[i - delay] * 0.28;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        if (t > 0.9) s[i] *= std::max(0.0, (1.1 - t) / 0.2);
    }
    normalise({&s}, 0.5);
    fadeEnds(s, 0.005);
    return s;
}

// A dry click of about 30 ms for the last seconds of the clock.
Samples tickEffect() {
    const int n = int(0.03 * kRate);
    Samples s(n, 0.0);
    Rng rng(0x71C4);
    Svf hp;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        hp.step(rng.signedUnit(), 5000.0, 0.7);
        const double noise = (hp.band) * std::exp(-t * 900.0);
        const double body = std::sin(2.0 * kPi * 2100.0 * t) * std::exp(-t * 170.0) +
                            0.4 * std::sin(2.0 * kPi * 3300.0 * t) * std::exp(-t * 260.0);
        s[i] = body * 0.8 + noise * 0.6;
    }
    normalise({&s}, 0.55);
    fadeEnds(s, 0.002);
    return s;
}

// Music ----------------------------------------------------------------------------------------

// A loop of stereo music: notes are added with wrap-around.
struct Loop {
    Samples l, r;
    explicit Loop(size_t frames) : l(frames, 0.0), r(frames, 0.0) {}
    size_t size() const { return l.size(); }
    void add(size_t i, double v, double gl, double gr) {
        i %= l.size();
        l[i] += v * gl;
        r[i] += v * gr;
    }
};

// The longest a note starting at `start` may be held so that it and its release are over a
// little before the loop's end: the loop point then only carries the quiet reverb tail.
double fitLength(double start, double length, double release, double loopSeconds) {
    return std::max(0.05, std::min(length, loopSeconds - 0.2 - release - start));
}

// An electric-piano pluck: a sine carrier with a decaying frequency modulation.
void pluck(Loop& loop, double start, double midi, double length, double amp, double pan) {
    double gl, gr;
    panGains(pan, gl, gr);
    const double f = midiFreq(midi);
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t((length + 0.6) * kRate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double index = 1.3 * std::exp(-t * 5.0);
        const double v = std::sin(2.0 * kPi * f * t + index * std::sin(2.0 * kPi * f * t));
        double env = std::min(1.0, t / 0.004) * std::exp(-t * 1.6);
        if (t > length) env *= std::max(0.0, 1.0 - (t - length) / 0.6);
        loop.add(s0 + i, v * env * amp, gl, gr);
    }
}

// A soft pad voice: two slightly detuned sines with a touch of the octave, slow to swell.
void padNote(Loop& loop, double start, double midi, double length, double amp, double pan,
             double attack = 1.4, double release = 1.6) {
    double gl, gr;
    panGains(pan, gl, gr);
    const double f = midiFreq(midi);
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t((length + release) * kRate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double v = std::sin(2.0 * kPi * f * 0.9985 * t) * 0.5 + std::sin(2.0 * kPi * f * 1.0015 * t) * 0.5 +
                         0.18 * std::sin(2.0 * kPi * f * 2.0 * t);
        double env = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
        if (t > length) env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - length) / release));
        loop.add(s0 + i, v * env * amp, gl, gr);
    }
}

// A round bass note.
void bassNote(Loop& loop, double start, double midi, double length, double amp) {
    const double f = midiFreq(midi);
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t((length + 0.15) * kRate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double ph = 2.0 * kPi * f * t;
        const double v = std::sin(ph) + 0.25 * std::sin(2.0 * ph) + 0.08 * std::sin(3.0 * ph);
        double env = std::min(1.0, t / 0.02) * (0.55 + 0.45 * std::exp(-t * 1.2));
        if (t > length) env *= std::max(0.0, 1.0 - (t - length) / 0.15);
        loop.add(s0 + i, v * env * amp, 0.7071, 0.7071);
    }
}

// A short muted bass pulse: a sawtooth whose upper harmonics die away first.
void pulseNote(Loop& loop, double start, double midi, double amp) {
    const double f = midiFreq(midi);
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t(0.22 * kRate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (int h = 1; h <= 8; ++h) v += std::sin(2.0 * kPi * f * h * t) / h * std::exp(-t * (6.0 + 9.0 * h));
        const double env = std::min(1.0, t / 0.003) * std::max(0.0, 1.0 - t / 0.22);
        loop.add(s0 + i, v * env * amp, 0.7071, 0.7071);
    }
}

// A soft low thump (a heartbeat under the pulse).
void thump(Loop& loop, double start, double amp) {
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t(0.25 * kRate);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        phase += 2.0 * kPi * (42.0 + 48.0 * std::exp(-t * 30.0)) / kRate;
        const double env = std::min(1.0, t / 0.004) * std::exp(-t * 16.0);
        loop.add(s0 + i, std::sin(phase) * env * amp, 0.7071, 0.7071);
    }
}

// A drop of water falling somewhere in the dark.
void drip(Loop& loop, double start, double freq, double amp, double pan) {
    double gl, gr;
    panGains(pan, gl, gr);
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t(0.08 * kRate);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        phase += 2.0 * kPi * freq * (1.0 + 9.0 * t) / kRate;
        const double env = std::min(1.0, t / 0.0015) * std::exp(-t * 55.0);
        loop.add(s0 + i, std::sin(phase) * env * amp, gl, gr);
    }
}

// A breath of filtered noise on the off-beats.
void shaker(Loop& loop, double start, double amp, double pan, Rng& rng) {
    double gl, gr;
    panGains(pan, gl, gr);
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t(0.07 * kRate);
    Svf f;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        f.step(rng.signedUnit(), 6500.0, 1.2);
        const double env = std::min(1.0, t / 0.01) * std::exp(-t * 45.0);
        loop.add(s0 + i, f.band * env * amp, gl, gr);
    }
}

// A small stereo reverb (parallel damped combs into all-passes), run twice around the loop
// so the tail of the end rings into the start.
struct Reverb {
    struct Comb {
        std::vector<double> buf;
        size_t i = 0;
        double store = 0;
        double step(double x, double feedback, double damp) {
            const double y = buf[i];
            store = y * (1.0 - damp) + store * damp;
            buf[i] = x + store * feedback;
            if (++i == buf.size()) i = 0;
            return y;
        }
    };
    struct Allpass {
        std::vector<double> buf;
        size_t i = 0;
        double step(double x) {
            const double b = buf[i];
            buf[i] = x + b * 0.5;
            if (++i == buf.size()) i = 0;
            return b - x;
        }
    };
    std::vector<Comb> combs[2];
    std::vector<Allpass> passes[2];
    Reverb() {
        const int combSizes[6] = {1116, 1188, 1277, 1356, 1422, 1557};
        const int passSizes[3] = {556, 441, 341};
        for (int c = 0; c < 2; ++c) {
            for (int sz : combSizes) combs[c].push_back(Comb{std::vector<double>(size_t(sz + 23 * c), 0.0)});
            for (int sz : passSizes) passes[c].push_back(Allpass{std::vector<double>(size_t(sz + 23 * c), 0.0)});
        }
    }
    void apply(Loop& loop, double wet, double feedback, double damp) {
        const size_t n = loop.size();
        Samples outL(n), outR(n);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                const double in = (loop.l[i] + loop.r[i]) * 0.5 * 0.05;
                double y[2];
                for (int c = 0; c < 2; ++c) {
                    double acc = 0;
                    for (Comb& comb : combs[c]) acc += comb.step(in, feedback, damp);
                    for (Allpass& ap : passes[c]) acc = ap.step(acc);
                    y[c] = acc;
                }
                outL[i] = y[0];
                outR[i] = y[1];
            }
        for (size_t i = 0; i < n; ++i) {
            loop.l[i] += outL[i] * wet;
            loop.r[i] += outR[i] * wet;
        }
    }
};

// Menu: calm and slow, A minor, 60 beats a minute, 8 bars of 4/4 (32 s). A pad, a bass note
// per bar and a simple melody on an electric piano, in a wide room.
Loop menuMusic() {
    const double beat = 1.0;
    const int bars = 8;
    Loop loop(size_t(bars * 4 * beat * kRate));
    const int chords[8][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62},
                              {57, 60, 64}, {53, 57, 62}, {52, 56, 59}, {57, 60, 64}};
    const int bass[8] = {45, 41, 48, 43, 45, 38, 40, 45};
    // Quarter notes per bar; 0 holds the previous note, -1 rests.
    const int melody[8][4] = {{76, 72, 69, 72}, {77, 76, 72, 0}, {76, 79, 76, 72}, {74, 71, 67, 0},
                              {72, 76, 81, 79}, {77, 74, 77, 81}, {80, 76, 71, 74}, {72, 71, 69, -1}};
    const double total = bars * 4 * beat;
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * 4 * beat;
        // The last bar's chord is let go after two beats, so the phrase breathes out before
        // the loop starts again.
        const double hold = bar == bars - 1 ? 2 * beat : 4 * beat - 0.2;
        for (int v = 0; v < 3; ++v)
            padNote(loop, t0, chords[bar][v], fitLength(t0, hold, 1.6, total), 0.055, -0.5 + 0.5 * v);
        bassNote(loop, t0, bass[bar], fitLength(t0, bar == bars - 1 ? 2.4 * beat : 3.6 * beat, 0.15, total), 0.16);
    }
    // Melody: each note lasts until the next one starts.
    std::vector<std::pair<double, int>> notes;
    for (int bar = 0; bar < bars; ++bar)
        for (int q = 0; q < 4; ++q) {
            const int m = melody[bar][q];
            if (m > 0 || m < 0) notes.emplace_back((bar * 4 + q) * beat, m);
        }
    for (size_t k = 0; k < notes.size(); ++k) {
        if (notes[k].second < 0) continue;
        const double end = k + 1 < notes.size() ? notes[k + 1].first : total;
        pluck(loop, notes[k].first, notes[k].second, fitLength(notes[k].first, end - notes[k].first, 0.6, total), 0.13, 0.15);
        // A quiet echo an octave lower on the first beat of each bar.
        if (std::fmod(notes[k].first, 4 * beat) == 0.0)
            pluck(loop, notes[k].first + 0.5 * beat, notes[k].second - 12, 1.2, 0.05, -0.35);
    }
    Reverb reverb;
    reverb.apply(loop, 0.9, 0.84, 0.3);
    normalise({&loop.l, &loop.r}, 0.3);
    fadeEnds(loop.l, 0.004);
    fadeEnds(loop.r, 0.004);
    return loop;
}

// Game: a quiet, tense pulse in D minor, 90 beats a minute, 12 bars of 4/4 (32 s): muted
// bass eighths, a soft heartbeat, a dark pad and water dripping in the dark.
Loop gameMusic() {
    const double beat = 60.0 / 90.0;
    const int bars = 12;
    Loop loop(size_t(std::lround(bars * 4 * beat * kRate)));
    // Dm Dm Bb A | Dm Dm Gm A | Bb Gm A A
    const int roots[12] = {38, 38, 34, 33, 38, 38, 31, 33, 34, 31, 33, 33};
    const int pads[12][3] = {{50, 53, 57}, {50, 53, 57}, {46, 50, 53}, {45, 49, 52},
                             {50, 53, 57}, {50, 53, 57}, {43, 46, 50}, {45, 49, 52},
                             {46, 50, 53}, {43, 46, 50}, {45, 49, 52}, {45, 49, 52}};
    const double total = bars * 4 * beat;
    Rng rng(0x6A3E);
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * 4 * beat;
        // The pulse drops its last two eighths at the end of the loop: a short breath in
        // which only the room rings, right where the loop starts again.
        const int eighths = bar == bars - 1 ? 6 : 8;
        for (int e = 0; e < eighths; ++e) {
            const double accent = e == 0 ? 1.0 : e == 4 ? 0.8 : e % 2 == 0 ? 0.6 : 0.45;
            pulseNote(loop, t0 + e * beat / 2, roots[bar] + 12, 0.14 * accent);
        }
        thump(loop, t0, 0.35);
        thump(loop, t0 + 0.75 * beat, 0.2);
        for (int v = 0; v < 3; ++v)
            padNote(loop, t0, pads[bar][v], fitLength(t0, 4 * beat - 0.3, 1.2, total), 0.03, -0.6 + 0.6 * v, 1.0, 1.2);
        for (int e = 1; e < eighths; e += 2) shaker(loop, t0 + e * beat / 2, 0.05 + 0.02 * (e == 7), 0.4, rng);
    }
    // A high, thin line in the second half of every four bars: the tension of the dominant.
    for (int phrase = 0; phrase < 3; ++phrase) {
        const double t0 = (phrase * 4 + 2) * 4 * beat;
        padNote(loop, t0, 81, fitLength(t0, 2 * 4 * beat - 0.5, 1.5, total), 0.012, 0.5, 2.0, 1.5);
        padNote(loop, t0 + 4 * beat, 82, fitLength(t0 + 4 * beat, 4 * beat - 0.5, 1.5, total), 0.008, -0.5, 1.5, 1.5);
    }
    for (int i = 0; i < 11; ++i) {
        const double t = rng.unit() * (total - 0.5);
        drip(loop, t, 1300.0 + 1200.0 * rng.unit(), 0.05, rng.signedUnit() * 0.8);
    }
    Reverb reverb;
    reverb.apply(loop, 1.1, 0.86, 0.35);
    normalise({&loop.l, &loop.r}, 0.4);
    fadeEnds(loop.l, 0.004);
    fadeEnds(loop.r, 0.004);
    return loop;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The small marks at the left end of the main menu buttons (12 by 12).

namespace {

Image menuMarkTraining() {
    using namespace pal;
    Image a(12, 12);
    ellipse(a, 6, 6, 5.2, 5.2, Ramp{Red, Red, B1});
    ellipse(a, 6, 6, 3.4, 3.4, Ramp{G3, G3, G1});
    ellipse(a, 6, 6, 1.6, 1.6, Ramp{Red, Red, Red});
    outline(a, D0);
    return a;
}

Image menuMarkNewGame() { return playIcon(12, kGreenRamp); }

Image menuMarkContinue() {
    using namespace pal;
    Image a(12, 12);
    polygon(a, {{1, 1}, {9, 1}, {11, 3}, {11, 11}, {1, 11}}, W2);
    shadeEdges(a, kWaterRamp);
    a.fill(3, 1, 5, 3, G1);
    a.fill(3, 7, 6, 3, Lamp);
    outline(a, D0);
    return a;
}

Image menuMarkUserMaps() {
    using namespace pal;
    Image a(12, 12);
    drawCrate(a, 0, 0, 12, Ramp{K3, K2, K1}, Ramp{K2, K1, K0}, K0, K2);
    return a;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The tree

namespace {

struct Output {
    std::string path;                 // relative to the output directory
    std::function<void(const std::string&)> make;
};

void addPicture(std::vector<Output>& list, const std::string& path, std::function<Image()> draw) {
    list.push_back({path, [draw](const std::string& p) { savePng(draw(), p); }});
}

// The four looks of a button (three when the game loads no disabled look).
void addButton(std::vector<Output>& list, const std::string& stem, std::function<Image(Look)> draw,
               bool withDisabled = true) {
    for (int look = Idle; look <= (withDisabled ? Disabled : Pressed); ++look)
        addPicture(list, "Assets/imgs/" + stem + kLookSuffix[look] + ".png",
                   [draw, look] { return draw(Look(look)); });
}

void addWav(std::vector<Output>& list, const std::string& path, std::function<Samples()> synth) {
    list.push_back({path, [synth](const std::string& p) { saveBytes(wavBytes(synth(), Samples()), p); }});
}

void addMusic(std::vector<Output>& list, const std::string& path, std::function<Loop()> synth) {
    list.push_back({path, [synth](const std::string& p) {
                         const Loop loop = synth();
                         saveBytes(wavBytes(loop.l, loop.r), p);
                     }});
}

// A copy of a file of the system; `fallback` is written instead when the file is missing
// (and an empty fallback makes that an error).
void addCopy(std::vector<Output>& list, const std::string& path, const std::string& from,
             const std::string& fallback = "") {
    list.push_back({path, [from, fallback](const std::string& p) {
                         std::string bytes = readBytes(from);
                         if (bytes.empty()) bytes = fallback;
                         if (bytes.empty()) {
                             std::fprintf(stderr, "gen-assets: cannot read %s\n", from.c_str());
                             std::exit(1);
                         }
                         saveBytes(bytes, p);
                     }});
}

const char* const kMoveHint = "Ruch: W, A, S, D lub strzałki";

// A question asked on leaving: a short card, the buttons in the row 64 below the centre.
CardSpec exitCard(const std::string& mode, const std::string& question, std::vector<CardButton> buttons) {
    CardSpec c;
    c.height = 128;
    c.title = "Wyjście";
    c.mode = mode;
    c.question = question;
    c.buttons = std::move(buttons);
    c.buttonDy = 64;
    return c;
}

CardSpec campaignCard(const std::string& title, Colour colour, bool won, bool pause) {
    CardSpec c;
    c.title = title;
    c.mode = "Kampania";
    if (pause) c.hint = kMoveHint;
    c.titleColour = colour;
    c.rows = {{0, "Poziom:"}, {1, "Skrzynie:"}, {2, "Ruchy:"}, {3, "Czas:"}};
    if (won) c.rows.push_back({5, "Wynik poziomu:"});
    c.rows.push_back({6, won ? "Razem:" : "Dotąd razem:"});
    c.separatorRow = won ? 5 : 6;
    c.buttons = {{0, "Od nowa"}, {1, "Wyjdź"}};
    if (won) c.buttons.push_back({2, "Dalej"});
    c.resume = pause;
    return c;
}

CardSpec freeCard(const std::string& mode, const std::string& title, Colour colour,
                  const std::string& rightLabel, bool pause) {
    CardSpec c;
    c.title = title;
    c.mode = mode;
    if (pause) c.hint = kMoveHint;
    c.titleColour = colour;
    c.rows = {{0, "Trudność:"}, {1, "Skrzynie:"}, {2, "Ruchy:"}, {3, "Czas:"}};
    c.buttons = {{0, "Od nowa"}, {1, "Wyjdź"}, {2, rightLabel}};
    c.resume = pause;
    return c;
}

std::vector<Output> allOutputs() {
    using namespace pal;
    std::vector<Output> list;
    addCopy(list, "Assets/Calibri.ttf", kFontRegular);
    // Some minimal systems drop the package documentation; the licence is then named here.
    addCopy(list, "Assets/Calibri-LICENSE.txt", kFontLicence,
            "Calibri.ttf is the Carlito font (Carlito-Regular.ttf of Debian's fonts-crosextra-carlito).\n"
            "Copyright (c) 2010-2013 by tyPoland Lukasz Dziedzic with Reserved Font Name \"Carlito\".\n"
            "This Font Software is licensed under the SIL Open Font License (OFL), Version 1.1.\n"
            "The full text: https://openfontlicense.org/open-font-license-official-text/\n");
    addPicture(list, "Assets/icon.png", iconPicture);

    const std::string imgs = "Assets/imgs/";
    addPicture(list, imgs + "logo.png", logoPicture);
    // Main menu: scale 2, centres 48 pixels apart, so 22 pixels high (44 on screen).
    struct MenuButton {
        const char* stem;
        const char* label;
        Image (*mark)();
    };
    const MenuButton menu[4] = {{"trainingButton", "Trening", menuMarkTraining},
                                {"newgameButton", "Nowa gra", menuMarkNewGame},
                                {"continueButton", "Kontynuuj", menuMarkContinue},
                                {"usermapsButton", "Moje mapy", menuMarkUserMaps}};
    for (const MenuButton& m : menu) {
        const std::string label = m.label;
        const auto mark = m.mark;
        addButton(list, m.stem, [label, mark](Look look) { return labelButton(112, 22, label, mark(), look); });
    }
    // The corner button and its copies: 32 by 32 with a see-through inside (24 by 23).
    addButton(list, "uiButton32", [](Look look) { return frameButton(32, 32, 2, true, look); });
    addPicture(list, imgs + "backOverlay.png", backIcon);
    addPicture(list, imgs + "pauseOverlay.png", pauseIcon);
    addPicture(list, imgs + "restartOverlay.png", restartIcon);
    addPicture(list, imgs + "hintOverlay.png", hintIcon);
    addPicture(list, imgs + "checkOverlay.png", checkIcon);
    addPicture(list, imgs + "hintBox.png", hintBoxMark);
    addPicture(list, imgs + "hintStand.png", hintStandMark);
    addPicture(list, imgs + "hintArrow.png", hintArrowMark);
    // Map cards: 40 by 52 at scale 6 (240 by 312) centred at y 504: the frame runs from y 348
    // to 648 (above the page label), the caption "Nowa mapa" at y 364 lies inside it, and the
    // two bottom rows are left empty.
    addButton(list, "mapbg",
              [](Look look) {
                  Image img(40, 52);
                  Image body = frameButton(40, 50, 1, false, look);
                  blit(img, body, 0, 0);
                  return img;
              },
              false);
    addPicture(list, imgs + "usermapsOverlay.png", usermapsOverlayPicture);
    addPicture(list, imgs + "usermapsPlus.png", usermapsPlusPicture);
    addButton(list, "prevMapButton", [](Look look) { return arrowButton(false, look); });
    addButton(list, "nextMapButton", [](Look look) { return arrowButton(true, look); });
    addPicture(list, imgs + "congratulationsButton.png", congratulationsButtonPicture);
    addPicture(list, imgs + "congratulationsHeader.png", congratulationsHeaderPicture);
    addPicture(list, imgs + "congratulationsArrow.png", congratulationsArrowPicture);
    for (int level = 1; level <= 3; ++level)
        addPicture(list, imgs + "difficulty" + std::to_string(level) + ".png",
                   [level] { return difficultyPicture(level); });
    addPicture(list, imgs + "difficultyBanner.png", difficultyBannerPicture);
    addPicture(list, imgs + "blackDot.png", blackDotPicture);
    // Result buttons: 96 by 26 at scale 2, three in a row 220 pixels apart.
    addButton(list, "uiButtonFinished", [](Look look) { return frameButton(96, 26, 2, true, look); });
    addButton(list, "uiButtonWide", [](Look look) { return frameButton(kWideCardButton, 26, 2, true, look); });
    addPicture(list, imgs + "saveFailed.png", saveFailedCard);

    addPicture(list, imgs + "levelFinished.png", [] { return overlayCard(campaignCard("Poziom ukończony!", Gold, true, false)); });
    addPicture(list, imgs + "levelFailure.png", [] { return overlayCard(campaignCard("Koniec czasu!", Red, false, false)); });
    addPicture(list, imgs + "levelWaterFailure.png", [] { return overlayCard(campaignCard("Wpadłeś do wody!", W3, false, false)); });
    addPicture(list, imgs + "levelPause.png", [] { return overlayCard(campaignCard("Pauza", G3, false, true)); });
    addPicture(list, imgs + "trainingFinished.png", [] { return overlayCard(freeCard("Trening", "Trening ukończony!", Gold, "Nowa mapa", false)); });
    addPicture(list, imgs + "trainingPause.png", [] { return overlayCard(freeCard("Trening", "Pauza", G3, "Nowa mapa", true)); });
    addPicture(list, imgs + "customFinished.png", [] { return overlayCard(freeCard("Moja mapa", "Mapa ukończona!", Gold, "Edytor", false)); });
    addPicture(list, imgs + "customPause.png", [] { return overlayCard(freeCard("Moja mapa", "Pauza", G3, "Edytor", true)); });
    addPicture(list, imgs + "customExitSave.png", [] {
        return overlayCard(exitCard("Moja mapa", "Zapisać grę przed wyjściem?", {{0, "Zapisz"}, {2, "Nie zapisuj"}}));
    });
    // The editor asks the same way before unsaved changes would be lost, with a way back.
    addPicture(list, imgs + "editorExitSave.png", [] {
        return overlayCard(exitCard("Edytor", "Zapisać zmiany?", {{0, "Zapisz"}, {1, "Nie zapisuj"}, {2, "Anuluj"}}));
    });

    const std::string tiles = imgs + "maptextures/";
    addPicture(list, tiles + "concrete.png", concreteTile);
    addPicture(list, tiles + "bricks.png", [] { return halfOf(brickWall(), 0); });
    addPicture(list, tiles + "bricks2.png", [] { return halfOf(brickWall(), 32); });
    addPicture(list, tiles + "box.png", boxTile);
    addPicture(list, tiles + "waterbox.png", waterboxTile);
    addPicture(list, tiles + "water.png", waterTile);
    addPicture(list, tiles + "black.png", blackTile);
    addPicture(list, tiles + "target.png", targetTile);
    addPicture(list, tiles + "dummyPlayer.png", dummyPlayerTile);
    addPicture(list, imgs + "light.png", lightPicture);
    addPicture(list, imgs + "darkness.png", darknessPicture);

    addPicture(list, imgs + "scoretable/tableentry.png", tableEntryPicture);
    addPicture(list, imgs + "scoretable/tableheader.png", tableHeaderPicture);
    for (int place = 0; place < 3; ++place)
        addPicture(list, imgs + "scoretable/medal" + std::to_string(place + 1) + ".png",
                   [place] { return medalPicture(place); });
    addButton(list, "scoretable/floppy", floppyButton, false);

    addPicture(list, imgs + "editorOverlay.png", editorOverlayPicture);
    addPicture(list, imgs + "tileOverlay.png", tileOverlayPicture);
    addPicture(list, imgs + "playerTextures/1.png", [] { return playerSheet(kFigureEasy); });
    addPicture(list, imgs + "playerTextures/2.png", [] { return playerSheet(kFigureHard); });
    addPicture(list, imgs + "playerTextures/3.png", [] { return playerSheet(kFigureExpert); });

    addMusic(list, "Assets/audio/music/music_menu.wav", menuMusic);
    addMusic(list, "Assets/audio/music/music_game.wav", gameMusic);
    addWav(list, "Assets/audio/effects/effect_splash.wav", splashEffect);
    addWav(list, "Assets/audio/effects/effect_slide.wav", slideEffect);
    addWav(list, "Assets/audio/effects/effect_win.wav", winEffect);
    addWav(list, "Assets/audio/effects/effect_tick.wav", tickEffect);
    return list;
}

// Identity of this build of the generator: a hash of its own program file. A stamp holding
// it means the tree was written by exactly this generator.
std::string generatorId(const char* argv0) {
    std::string bytes = readBytes("/proc/self/exe");
    if (bytes.empty()) bytes = readBytes(argv0);
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx\n", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace

// The desktop's icon in the hicolor theme's layout under `dir`: <n>x<n>/apps/varkel.png.
static int writeDesktopIcons(const char* dir) {
    outRoot = dir;
    for (int scale : {1, 2, 4, 8}) {
        const std::string size = std::to_string(32 * scale);
        savePng(scaled(iconArt(), scale), size + "x" + size + "/apps/varkel.png");
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return writeDesktopIcons(argv[2]);
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--stamp") == 0)) {
        std::fprintf(stderr, "usage: gen-assets <outdir> [--stamp <file>]\n"
                             "       gen-assets --icons <dir>\n");
        return 2;
    }
    outRoot = argv[1];
    const std::vector<Output> outputs = allOutputs();

    std::string id;
    if (argc == 4) {
        id = generatorId(argv[0]);
        bool complete = readBytes(argv[3]) == id;
        for (const Output& o : outputs) complete = complete && fs::exists(outRoot / o.path);
        if (complete) {
            std::printf("gen-assets: %s/Assets is up to date\n", outRoot.c_str());
            return 0;
        }
    }

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "gen-assets: TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    {
        Fonts openFonts;
        fonts = &openFonts;
        for (const Output& o : outputs) o.make(o.path);
        fonts = nullptr;
    }
    TTF_Quit();

    if (argc == 4) {
        std::ofstream stamp(argv[3], std::ios::trunc);
        stamp << id;
    }
    std::printf("gen-assets: wrote %zu files under %s/Assets\n", outputs.size(), outRoot.c_str());
    return 0;
}
