// The game's font rendered into the generator's pictures: solid rendering (one colour, no
// smoothing), so letters stay crisp pixel art at every scale the game draws them.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "generator.h"

namespace pixel_art {

TTF_Font* Fonts::get(int size, bool bold) {
    const int key = size * 2 + (bold ? 1 : 0);
    for (auto& [k, f] : open)
        if (k == key) return f;
    TTF_Font* font = TTF_OpenFont(bold ? kFontBold : kFontRegular, size);
    if (font == nullptr) {
        std::fprintf(stderr, "gen-assets: cannot open the font: %s\n", TTF_GetError());
        std::exit(1);
    }
    // Light hinting keeps small bold letters apart ("i" keeps its dot) in solid rendering.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open.emplace_back(key, font);
    return font;
}

Fonts::~Fonts() {
    for (auto& [k, f] : open) TTF_CloseFont(f);
}

Fonts* fonts = nullptr;

Image textImage(const std::string& polish, int size, bool bold, Colour c) {
    const std::string text = words(polish);
    SDL_Surface* s = TTF_RenderUTF8_Solid(fonts->get(size, bold), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (s == nullptr) {
        std::fprintf(stderr, "gen-assets: cannot render \"%s\": %s\n", text.c_str(), TTF_GetError());
        std::exit(1);
    }
    Image img(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x] != 0) img.set(x, y, c);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

int text(Image& img, int x, int y, const std::string& str, int size, bool bold, Colour c,
         Align align) {
    const Image t = textImage(str, size, bold, c);
    const int left = align == Align::Left ? x : align == Align::Centre ? x - t.w / 2 : x - t.w;
    blit(img, t, left, y);
    return t.w;
}

void outlinedText(Image& img, int x, int y, const std::string& str, int size, bool bold,
                  Colour c, Colour edge, Align align) {
    const Image t = textImage(str, size, bold, c);
    Image o(t.w + 2, t.h + 2);
    blit(o, t, 1, 1);
    outline(o, edge);
    const int left = align == Align::Left ? x : align == Align::Centre ? x - t.w / 2 : x - t.w;
    blit(img, o, left - 1, y - 1);
}

}  // namespace pixel_art
