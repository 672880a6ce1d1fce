// Small drawing helpers shared by every screen.
#pragma once

#include <SDL.h>

// Pixel size of a texture; (0, 0) for an empty texture.
SDL_Point textureSize(SDL_Texture* texture);

// Draws a texture at `scale` times its size, centred at (cx, cy): left = cx - (w * scale) / 2,
// top = cy - (h * scale) / 2 with integer halves. An empty texture draws nothing.
void drawTextureCentred(SDL_Renderer* renderer, SDL_Texture* texture, int cx, int cy, int scale);

// Draws a texture stretched to w by h, centred at (cx, cy) with integer halves.
void drawTextureStretched(SDL_Renderer* renderer, SDL_Texture* texture, int cx, int cy, int w, int h);

// Single-precision window fraction rounded half away from zero: R(v * f).
int windowFraction(int v, float f);
