// The marks of a hint, each the size of one tile and drawn over the darkness, so they read
// in the lamp's light and beyond it alike: gold with a darkest outline.
#include "solver_pictures.h"

namespace pixel_art {

namespace {

const Ramp kMarkRamp = {pal::Lamp, pal::Gold, pal::K3};

Image finishMark(Image shape) {
    shadeEdges(shape, kMarkRamp);
    outline(shape, pal::D0);
    return shape;
}

}  // namespace

Image hintBoxMark() {
    // A whole frame, two pixels wide, one pixel in from the tile's edge: unlike the corner
    // marks of a target, it reads as "this box".
    Image a(32, 32);
    a.fill(1, 1, 30, 30, pal::Gold);
    a.fill(3, 3, 26, 26, pal::Clear);
    return finishMark(a);
}

Image hintStandMark() {
    Image a(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
            if (d >= 6.5 && d <= 10.0) a.set(x, y, pal::Gold);
        }
    return finishMark(a);
}

Image hintArrowMark() {
    Image a(32, 32);
    polygon(a, {{16, 3}, {27, 15}, {20, 15}, {20, 28}, {12, 28}, {12, 15}, {5, 15}}, pal::Gold);
    return finishMark(a);
}

}  // namespace pixel_art
