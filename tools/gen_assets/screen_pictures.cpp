// The pictures of the screens: the title, the difficulty pictures and headings, the medals and
// the score table of the continue screen, the user maps' card pictures and the editor panel.
#include <algorithm>
#include <cmath>
#include <string>

#include "generator.h"
#include "pictures.h"

namespace pixel_art {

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
// The score table (continue screen): header and row, both at scale 2 centred on the window's
// centre line; rows are 40 pixels apart. Offsets from the row centre (window pixels): medal
// at -530, name centred at -454, score n centred at -332 + 40n (n = 0..19), total from +460.
// The pictures are 568 pixels wide (1136 on screen, from -568 to +568).

namespace {

constexpr int kTableW = 568;
int tableX(int dx) { return (dx + kTableW) / 2; }

}  // namespace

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

}  // namespace pixel_art
