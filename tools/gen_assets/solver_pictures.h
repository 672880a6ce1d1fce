// The pictures of the solver's places in the game: the icons of the hint button and of the
// editor's check button, and the marks a hint lays over the level.
#pragma once

#include "pixel_art.h"

namespace pixel_art {

// Icons, 20 by 20, drawn over the 32-pixel button like the other side icons.
Image hintIcon();    // a lit bulb
Image checkIcon();   // a tick

// Marks, one tile (32 by 32) each, drawn over the darkness.
Image hintBoxMark();     // a frame round the box to push
Image hintStandMark();   // a ring on the square the player walks to
Image hintArrowMark();   // the push, pointing up; the game turns it to the push's direction

}  // namespace pixel_art
