// The cards that ask the player what to do when something could not be done for them.
#include "overlay_cards.h"

namespace pixel_art {

Image saveFailedCard() {
    CardSpec c;
    c.height = 128;
    c.title = "Nie udało się zapisać gry!";
    c.titleColour = pal::Red;
    c.question = "Sprawdź miejsce na dysku i prawa do zapisu.";
    // Long labels: wider buttons, closer to the middle.
    c.buttons = {{0, "Spróbuj ponownie", kWideCardButton, 160}, {2, "Wyjdź bez zapisu", kWideCardButton, 160}};
    c.buttonDy = 64;
    return overlayCard(c);
}

}  // namespace pixel_art
