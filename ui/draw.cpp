// Drawing helpers: textures centred at a scale or stretched, and window fractions.
#include "ui/draw.h"

#include <cmath>

SDL_Point textureSize(SDL_Texture* texture) {
    SDL_Point size = {0, 0};
    if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
    return size;
}

void drawTextureCentred(SDL_Renderer* renderer, SDL_Texture* texture, int cx, int cy, int scale) {
    if (texture == nullptr) return;
    const SDL_Point size = textureSize(texture);
    const int w = size.x * scale;
    const int h = size.y * scale;
    const SDL_Rect dst = {cx - w / 2, cy - h / 2, w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
}

void drawTextureStretched(SDL_Renderer* renderer, SDL_Texture* texture, int cx, int cy, int w, int h) {
    if (texture == nullptr) return;
    const SDL_Rect dst = {cx - w / 2, cy - h / 2, w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
}

int windowFraction(int v, float f) {
    return static_cast<int>(std::roundf(static_cast<float>(v) * f));
}
