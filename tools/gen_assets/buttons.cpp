// Buttons. Every button has four looks: idle (_d) the plain frame, hover (_u) one shade
// brighter, pressed (_p) the face one pixel lower and darker, disabled (_g) grey and flat.
// A raised button stands on a one-pixel dark lip along its bottom; pressed, it sits on it.
#include <string>

#include "generator.h"
#include "pictures.h"

namespace pixel_art {

namespace {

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

}  // namespace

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

// A solid button with a short word centred on its face (the language button's "PL", "EN").
Image wordButton(int w, int h, const std::string& label, Look look) {
    const Style s = faceStyle(look);
    Image img(w, h);
    const SDL_Rect in = buttonBody(img, 0, 0, w, h, 1, false, s);
    img.fill(in.x, in.y, in.w, in.h, s.face);
    const Image t = textImage(label, 16, true, s.label);
    blit(img, t, (w - t.w) / 2, s.dy + (h - 1 - t.h) / 2);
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

// The small marks at the left end of the main menu buttons (12 by 12).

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

// Three crates stacked: a set of levels.
Image menuMarkCollections() {
    using namespace pal;
    Image a(12, 12);
    drawCrate(a, 0, 6, 6, Ramp{K3, K2, K1}, Ramp{K2, K1, K0}, K0, K2);
    drawCrate(a, 6, 6, 6, Ramp{K3, K2, K1}, Ramp{K2, K1, K0}, K0, K2);
    drawCrate(a, 3, 0, 6, Ramp{K3, K2, K1}, Ramp{K2, K1, K0}, K0, K2);
    return a;
}


}  // namespace pixel_art
