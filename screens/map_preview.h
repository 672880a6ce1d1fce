// The small preview of a level on its card in the user maps browser.
#pragma once

#include "maps/game_map.h"
#include <SDL.h>

// Draws every tile as a square of 4 by 4 pixels, the whole preview centred on (centreX,
// centreY): the pixel (px, py) of the preview, counted from 0 across 4 * width by 4 * height,
// lands at (centreX - 2 * width + px, centreY - 2 * height + py) in the colour of the letter in
// row py / 4, column px / 4. Walls and water are white, boxes blue, the start yellow, targets
// red; floor, void and sunken boxes leave their pixels untouched. The draw colour is opaque
// black afterwards.
void drawMapPreview(SDL_Renderer* renderer, const GameMap& map, int centreX, int centreY);

// The preview's colour of a tile letter, as above; false for a letter whose pixels stay as they are.
bool previewColourOf(char letter, SDL_Color& colour);
