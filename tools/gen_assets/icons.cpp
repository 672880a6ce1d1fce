// Icons: the light-on-dark signs drawn over the buttons, the action icons of the map cards and
// of the editor, and the game's own icon for the window and the desktop.
#include <cmath>

#include "generator.h"
#include "pictures.h"

namespace pixel_art {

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

}  // namespace pixel_art
