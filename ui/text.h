// Text drawing. drawText is the game's display style (light blue with a white copy one scale
// unit up and left); drawPlainText draws once in one colour at the font's size.
// `centred` == 1 makes x the horizontal centre; y is always the top edge.
#pragma once

#include "app/app_context.h"
#include <SDL_ttf.h>
#include <string>

void drawText(const AppContext& app, TTF_Font* font, const std::string& text, int x, int y,
              int centred, int scale);
void drawPlainText(const AppContext& app, TTF_Font* font, const std::string& text,
                   SDL_Color colour, int x, int y, int centred);

// How many rendered texts are kept for drawing again (at most 512; a text not drawn for 60
// frames is dropped).
size_t keptTextCount();
