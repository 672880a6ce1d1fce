// Small drawing helpers shared by every screen.
#pragma once

#include <SDL.h>

// Pixel size of a texture; (0, 0) for an empty texture.
SDL_Point textureSize(SDL_Texture* texture);

// The size of the renderer's viewport (the window) in the units drawing is given in: window
// pixels divided by the interface scale.
SDL_Point viewportSize(SDL_Renderer* renderer);

// Draws a texture at `scale` times its size, centred at (cx, cy): left = cx - (w * scale) / 2,
// top = cy - (h * scale) / 2 with integer halves. An empty texture draws nothing.
void drawTextureCentred(SDL_Renderer* renderer, SDL_Texture* texture, int cx, int cy, int scale);

// Draws a texture stretched to w by h, centred at (cx, cy) with integer halves.
void drawTextureStretched(SDL_Renderer* renderer, SDL_Texture* texture, int cx, int cy, int w, int h);

// Single-precision window fraction rounded half away from zero: R(v * f).
int windowFraction(int v, float f);

// Notes that a texture's picture is one pixel of this colour (done at load). A stretched copy
// of such a texture is then drawn as a filled rectangle of the colour with the texture's blend
// mode: the same pixels at a fraction of the cost. The note lives in the texture's user data,
// so it goes away with the texture.
void noteSinglePixelColour(SDL_Texture* texture, SDL_Color colour);
// The colour noted for a texture; false when it has none.
bool singlePixelColour(SDL_Texture* texture, SDL_Color* colour);

// Notes that every pixel of a texture's picture is fully transparent or fully opaque (done at
// load). Drawn at a magnification, such a texture is copied from a copy kept at that
// magnification: the same pixels as stretching it every time, at a fraction of the cost.
void noteSharpEdges(SDL_Texture* texture);

// Notes that a texture's picture has translucent pixels (done at load), which SDL's software
// renderer blends with a rounding of its own when it stretches the copy and another when it
// does not. A copy drawn magnified by the interface scale alone is then drawn unstretched from
// keptInterfaceCopy, blended as the unmagnified copy is.
void noteTranslucent(SDL_Texture* texture);
// The copy of a texture noted translucent kept at `scale` times its size, unblended,
// unmodulated; nullptr for any other texture, at scale 1, or where no copies are kept.
SDL_Texture* keptInterfaceCopy(SDL_Renderer* renderer, SDL_Texture* texture, int scale);

// Whether magnified copies are kept for this renderer: only where stretching costs the CPU (the
// software renderer). A renderer on a graphics driver samples a stretched texture as cheaply as
// an unstretched one, and a copy would only take scale x scale times the picture's memory.
bool keepsMagnifiedCopies(SDL_Renderer* renderer);

// A new texture holding `texture` at `scale` times its size, sampled as a stretched copy
// samples it, with the same blend mode; nullptr when the renderer cannot make one.
SDL_Texture* makeScaledCopy(SDL_Renderer* renderer, SDL_Texture* texture, int scale);
