// Text drawing. drawText is the game's display style (light blue with a white copy one scale
// unit up and left); drawPlainText draws once in one colour at the font's size.
// `centred` == 1 makes x the horizontal centre; y is always the top edge. Positions are in the
// layout's units; the letters are rendered at the interface scale, from a font that many times
// larger, so they are as sharp on a large window as on a small one.
#pragma once

#include "app/app_context.h"
#include <SDL_ttf.h>
#include <string>
#include <vector>

void drawText(const AppContext& app, TTF_Font* font, const std::string& text, int x, int y,
              int centred, int scale);
void drawPlainText(const AppContext& app, TTF_Font* font, const std::string& text,
                   SDL_Color colour, int x, int y, int centred);

// Where a font was opened from, so that texts can be rendered at the interface scale from the
// same face at that many times its size (sharp letters, not magnified pixels). Noted at load.
void noteFontSource(TTF_Font* font, const std::string& path, int pointSize);
// The font's face at `scale` times its size (the font itself at 1, or when it has no source).
TTF_Font* fontAtScale(TTF_Font* font, int scale);
// The texts drawn, with where they landed in layout units (window pixels at the interface
// scale 1), kept while textLogKept is set (the tests read what a screen wrote and whether it
// fits its place).
struct DrawnText {
    std::string text;
    SDL_Rect rect{};
    int32_t frame = 0;   // AppContext::frames when it was drawn
};
extern bool textLogKept;
extern std::vector<DrawnText> textLog;

// How many rendered texts are kept for drawing again (at most 512; a text not drawn for 60
// frames is dropped).
size_t keptTextCount();
