// The icons of the two buttons that ask the solver: the hint (a lit bulb, the lamp's colours)
// and the editor's solvability check (a green tick).
#include "solver_pictures.h"

namespace pixel_art {

Image hintIcon() {
    using namespace pal;
    Image a(20, 20);
    // The glass, lit from the top left, and the screw base below it.
    ellipse(a, 10, 8, 6.2, 6.4, kGoldRamp);
    a.fill(7, 13, 6, 2, Gold);
    a.fill(7, 15, 6, 1, G1);
    a.fill(7, 16, 6, 1, G0);
    a.fill(8, 17, 4, 1, G1);
    // The filament.
    a.set(9, 9, K2);
    a.set(10, 10, K2);
    a.set(11, 9, K2);
    a.set(8, 10, K2);
    a.set(12, 10, K2);
    outline(a, D0);
    // A glint on the glass.
    a.set(7, 5, G3);
    a.set(7, 6, G3);
    a.set(8, 4, G3);
    return a;
}

Image checkIcon() {
    Image a(20, 20);
    polygon(a, {{1.5, 10.5}, {5, 7}, {8, 10}, {15, 2.5}, {18.5, 6}, {8, 17}}, pal::Green);
    return finishIcon(a, kGreenRamp);
}

}  // namespace pixel_art
