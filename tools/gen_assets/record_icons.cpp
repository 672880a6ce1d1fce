// The records' pictures: the replay icon (the green of "go", as the other play marks) and the
// solved mark (gold, the colour of targets and medals).
#include "records_pictures.h"

namespace pixel_art {

Image replayIcon() {
    Image a(20, 20);
    polygon(a, {{4.5, 2.5}, {17.5, 10}, {4.5, 17.5}}, pal::Green);
    return finishIcon(a, kGreenRamp);
}

Image solvedMark() {
    Image a(12, 12);
    polygon(a, {{0.5, 6.5}, {2.5, 4.5}, {4.5, 6.5}, {9.5, 1.5}, {11.5, 3.5}, {4.5, 10.5}}, pal::Gold);
    return finishIcon(a, kGoldRamp);
}

}  // namespace pixel_art
