// The player figures: one sheet per difficulty level, cells of 32 by 32, row 0 pushing and
// row 1 walking, 8 columns per row, drawn facing up (the game turns the cell for the other
// directions). Seen from above: helmet with a headlamp at the front, shoulders, arms, a small
// pack on the back; the walking row swings the feet and arms, the pushing row leans forward
// with both arms stretched out to the crate ahead.
#include <cmath>
#include <functional>

#include "generator.h"
#include "pictures.h"

namespace pixel_art {

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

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

namespace {

const FigureColours kFigureMarker = {Ramp{pal::G2, pal::G1, pal::G0}, Ramp{pal::G3, pal::G2, pal::G1}};

}  // namespace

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


}  // namespace pixel_art
