// The pictures of the records: the won card's replay button icon and the mark of a solved level
// on the user maps cards.
#pragma once

#include "pixel_art.h"

namespace pixel_art {

// Icon, 20 by 20, drawn over the 32-pixel button like the side icons: a play triangle.
Image replayIcon();
// Mark, 12 by 12, on the corner of a solved level's card: a gold tick.
Image solvedMark();

}  // namespace pixel_art
