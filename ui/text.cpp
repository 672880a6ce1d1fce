// drawText and drawPlainText: texts rendered with the solid (one-colour) renderer as UTF-8.
#include "ui/text.h"

namespace {

struct RenderedText {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
};

RenderedText renderText(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, SDL_Color colour) {
    RenderedText result;
    if (font == nullptr || renderer == nullptr || text.empty()) return result;
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, text.c_str(), colour);
    if (surface == nullptr) return result;
    result.w = surface->w;
    result.h = surface->h;
    result.texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return result;
}

}  // namespace

void drawText(const AppContext& app, TTF_Font* font, const std::string& text, int x, int y,
              int centred, int scale) {
    const RenderedText back = renderText(app.renderer, font, text, SDL_Color{255, 255, 255, 255});
    const RenderedText front = renderText(app.renderer, font, text, SDL_Color{0, 162, 232, 255});
    if (back.texture != nullptr && front.texture != nullptr) {
        const int w = back.w * scale;
        const int h = back.h * scale;
        if (centred == 1) x -= w / 2;
        const SDL_Rect backRect = {x, y, w, h};
        const SDL_Rect frontRect = {x + scale, y + scale, w, h};
        SDL_RenderCopy(app.renderer, back.texture, nullptr, &backRect);
        SDL_RenderCopy(app.renderer, front.texture, nullptr, &frontRect);
    }
    if (back.texture != nullptr) SDL_DestroyTexture(back.texture);
    if (front.texture != nullptr) SDL_DestroyTexture(front.texture);
}

void drawPlainText(const AppContext& app, TTF_Font* font, const std::string& text,
                   SDL_Color colour, int x, int y, int centred) {
    colour.a = 255;
    const RenderedText rendered = renderText(app.renderer, font, text, colour);
    if (rendered.texture == nullptr) return;
    if (centred == 1) x -= rendered.w / 2;
    const SDL_Rect rect = {x, y, rendered.w, rendered.h};
    SDL_RenderCopy(app.renderer, rendered.texture, nullptr, &rect);
    SDL_DestroyTexture(rendered.texture);
}
