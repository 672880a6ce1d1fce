// A question card over a screen: its picture (title, question and the labels of its buttons
// are drawn in the picture) at twice its size centred on the window, and the overlays' result
// buttons in one row 64 pixels below the centre. The game's "save before leaving?" and the
// editor's "save the changes?" are both drawn this way.
#pragma once

#include "app/app_context.h"
#include "ui/button.h"

#include <SDL.h>

// Draws the card and runs the buttons, moved up into the card's row, where they stay while the
// card is shown. Returns the index in `buttons` of the one clicked in this frame, or -1.
int runPromptCard(const AppContext& app, SDL_Texture* card, Button* const buttons[], int count);

// Puts the buttons back in the result cards' row once the card is answered.
void endPromptCard(const AppContext& app, Button* const buttons[], int count);
