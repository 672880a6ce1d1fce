// Drawing helpers: textures centred at a scale or stretched, and window fractions.
#include "ui/draw.h"

#include "ui/draw_record.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A texture of one colour at the size of a stretched copy of a one-pixel texture.
struct SolidCopy {
    int w = 0;
    int h = 0;
    SDL_Texture* texture = nullptr;
};

// A texture drawn at a magnification, kept at that magnification.
struct ScaledCopy {
    int scale = 0;
    SDL_Texture* texture = nullptr;
};

// What the helpers know about a texture beyond what SDL keeps, hung on the texture's user
// data: a texture made later at the same address starts without notes.
struct TextureNotes {
    bool singlePixel = false;
    SDL_Color colour = {0, 0, 0, 0};
    std::vector<SolidCopy> solidCopies;
    bool sharpEdges = false;
    bool translucent = false;
    std::vector<ScaledCopy> scaledCopies;
};

// A one-pixel texture is stretched to a few sizes at most; others keep the plain copy.
constexpr size_t kMaxSolidCopies = 4;
// A picture is drawn at one or two magnifications; more are stretched each time.
constexpr size_t kMaxScaledCopies = 2;
// The kept magnified copies together stay below this many bytes; beyond it pictures are
// stretched each time.
constexpr size_t kScaledCopyBudget = 48u * 1024u * 1024u;
size_t scaledCopyBytes = 0;

// Every note made; textures live as long as the process, and so do their notes.
std::vector<std::unique_ptr<TextureNotes>> allNotes;

TextureNotes* notesOf(SDL_Texture* texture) {
    return static_cast<TextureNotes*>(SDL_GetTextureUserData(texture));
}

TextureNotes& notesFor(SDL_Texture* texture) {
    TextureNotes* notes = notesOf(texture);
    if (notes == nullptr) {
        allNotes.push_back(std::make_unique<TextureNotes>());
        notes = allNotes.back().get();
        SDL_SetTextureUserData(texture, notes);
    }
    return *notes;
}

// True when the texture is drawn with no blending or plain alpha blending and without colour or
// alpha modulation: the only cases the shortcuts below reproduce exactly. Gives the blend mode.
bool plainlyBlended(SDL_Texture* texture, SDL_BlendMode* mode) {
    Uint8 alphaMod = 0, redMod = 0, greenMod = 0, blueMod = 0;
    SDL_GetTextureBlendMode(texture, mode);
    SDL_GetTextureAlphaMod(texture, &alphaMod);
    SDL_GetTextureColorMod(texture, &redMod, &greenMod, &blueMod);
    if (*mode != SDL_BLENDMODE_NONE && *mode != SDL_BLENDMODE_BLEND) return false;
    return alphaMod == 255 && redMod == 255 && greenMod == 255 && blueMod == 255;
}

// The ready picture is made in the texture's own pixel format, so that copying it goes through
// the same blitter, and the same rounding, as the stretched copy would.
SDL_Texture* solidCopy(SDL_Renderer* renderer, SDL_Texture* texture, TextureNotes& notes, int w, int h) {
    for (const SolidCopy& copy : notes.solidCopies)
        if (copy.w == w && copy.h == h) return copy.texture;
    if (notes.solidCopies.size() >= kMaxSolidCopies) return nullptr;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    if (SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_FOURCC(format)) return nullptr;
    SDL_PixelFormat* pixelFormat = SDL_AllocFormat(format);
    if (pixelFormat == nullptr) return nullptr;
    const SDL_Color& c = notes.colour;
    const Uint32 pixel = SDL_MapRGBA(pixelFormat, c.r, c.g, c.b, c.a);
    SDL_FreeFormat(pixelFormat);
    SDL_Texture* solid = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
    if (solid == nullptr) return nullptr;
    const std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), pixel);
    if (SDL_UpdateTexture(solid, nullptr, pixels.data(), w * 4) != 0) {
        destroyTexture(solid);
        return nullptr;
    }
    notes.solidCopies.push_back({w, h, solid});
    return solid;
}

// A stretched one-pixel texture drawn without stretching. Returns false (drawing nothing)
// where this would not give the stretched copy's pixels: no noted colour, a colour or alpha
// modulation, or a blend mode other than none or blend.
//
// The software renderer blends a stretched copy inside the window with the exact division by
// 255 that a blended fill uses, but stretches one that crosses the window's edge into a
// scratch picture first and blends that with a rounder formula. So: a fill inside the window,
// and an unstretched copy of a ready picture of the colour across the edge.
bool drawAsSinglePixel(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& dst) {
    TextureNotes* notes = notesOf(texture);
    if (notes == nullptr || !notes->singlePixel) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    if (!plainlyBlended(texture, &mode)) return false;

    // Nothing outside the viewport is drawn, so a rectangle wholly outside costs nothing.
    const SDL_Point viewport = viewportSize(renderer);
    const SDL_Rect visible = {0, 0, viewport.x, viewport.y};
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&dst, &visible, &clipped)) return true;

    const bool crossesEdge = clipped.w != dst.w || clipped.h != dst.h;
    if (crossesEdge && mode == SDL_BLENDMODE_BLEND) {
        SDL_Texture* solid = solidCopy(renderer, texture, *notes, dst.w, dst.h);
        if (solid == nullptr) return false;
        SDL_SetTextureBlendMode(solid, mode);
        drawCopy(renderer, solid, nullptr, dst);
        return true;
    }
    drawFill(renderer, notes->colour, mode, clipped);
    return true;
}

// The copy of a texture kept at `scale` times its size: made at the first call, then kept as
// long as the texture; nullptr when the texture has as many as it may keep or the copies would
// take more than their budget.
SDL_Texture* keptCopyAt(SDL_Renderer* renderer, SDL_Texture* texture, TextureNotes& notes, int scale) {
    for (const ScaledCopy& kept : notes.scaledCopies)
        if (kept.scale == scale) return kept.texture;
    if (notes.scaledCopies.size() >= kMaxScaledCopies) return nullptr;
    const SDL_Point size = textureSize(texture);
    const size_t bytes = static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4u *
                         static_cast<size_t>(scale) * static_cast<size_t>(scale);
    if (scaledCopyBytes + bytes > kScaledCopyBudget) return nullptr;
    SDL_Texture* copy = makeScaledCopy(renderer, texture, scale);
    if (copy == nullptr) return nullptr;
    notes.scaledCopies.push_back({scale, copy});
    scaledCopyBytes += bytes;
    return copy;
}

// Copying a texture to the window goes through SDL's blending only where its alpha lies
// strictly between 0 and 255; elsewhere every blend formula gives the source or the
// destination exactly. So a picture whose pixels are all fully transparent or fully opaque can
// be drawn from a kept magnified copy with the very pixels of a stretched copy.
SDL_Texture* keptScaledCopy(SDL_Renderer* renderer, SDL_Texture* texture, int scale) {
    TextureNotes* notes = notesOf(texture);
    if (notes == nullptr || !notes->sharpEdges || !keepsMagnifiedCopies(renderer)) return nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    if (!plainlyBlended(texture, &mode)) return nullptr;
    SDL_Texture* copy = keptCopyAt(renderer, texture, *notes, scale);
    if (copy != nullptr) SDL_SetTextureBlendMode(copy, mode);
    return copy;
}

}  // namespace

bool keepsMagnifiedCopies(SDL_Renderer* renderer) {
    // Asked once per renderer: the answer is read on every magnified drawing.
    static SDL_Renderer* asked = nullptr;
    static bool keeps = false;
    if (renderer != asked) {
        SDL_RendererInfo info;
        keeps = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        asked = renderer;
    }
    return keeps;
}

SDL_Texture* makeScaledCopy(SDL_Renderer* renderer, SDL_Texture* texture, int scale) {
    if (renderer == nullptr || texture == nullptr || scale < 1 || !SDL_RenderTargetSupported(renderer)) return nullptr;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, &format, nullptr, &w, &h);
    // In the texture's own format, so that drawing the copy blends as drawing the texture would.
    SDL_Texture* copy = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w * scale, h * scale);
    if (copy == nullptr) return nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    bool made = SDL_SetRenderTarget(renderer, copy) == 0;
    if (made) {
        // Every pixel of the copy, alpha included, straight from the texture: unblended and
        // unmodulated (the copy is drawn with the modulation the texture would be drawn with).
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_GetTextureColorMod(texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(texture, &a);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        made = SDL_RenderCopy(renderer, texture, nullptr, nullptr) == 0;
        SDL_SetTextureBlendMode(texture, mode);
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
        SDL_SetRenderTarget(renderer, target);
    }
    if (!made) {
        destroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, mode);
    return copy;
}

SDL_Point viewportSize(SDL_Renderer* renderer) {
    SDL_Rect viewport = {0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &viewport);
    // Rounded up: a window not a whole number of units wide shows part of one more.
    const int32_t scale = interfaceScale();
    return {(viewport.w + scale - 1) / scale, (viewport.h + scale - 1) / scale};
}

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
    SDL_Texture* scaled = scale >= 2 ? keptScaledCopy(renderer, texture, scale) : nullptr;
    drawCopy(renderer, scaled != nullptr ? scaled : texture, nullptr, dst);
}

void drawTextureStretched(SDL_Renderer* renderer, SDL_Texture* texture, int cx, int cy, int w, int h) {
    if (texture == nullptr) return;
    const SDL_Rect dst = {cx - w / 2, cy - h / 2, w, h};
    if (drawAsSinglePixel(renderer, texture, dst)) return;
    drawCopy(renderer, texture, nullptr, dst);
}

int windowFraction(int v, float f) {
    return static_cast<int>(std::roundf(static_cast<float>(v) * f));
}

void noteSinglePixelColour(SDL_Texture* texture, SDL_Color colour) {
    if (texture == nullptr) return;
    TextureNotes& notes = notesFor(texture);
    notes.singlePixel = true;
    notes.colour = colour;
}

void noteSharpEdges(SDL_Texture* texture) {
    if (texture != nullptr) notesFor(texture).sharpEdges = true;
}

void noteTranslucent(SDL_Texture* texture) {
    if (texture != nullptr) notesFor(texture).translucent = true;
}

SDL_Texture* keptInterfaceCopy(SDL_Renderer* renderer, SDL_Texture* texture, int scale) {
    TextureNotes* notes = texture != nullptr ? notesOf(texture) : nullptr;
    if (notes == nullptr || !notes->translucent || scale < 2 || !keepsMagnifiedCopies(renderer)) return nullptr;
    return keptCopyAt(renderer, texture, *notes, scale);
}

bool singlePixelColour(SDL_Texture* texture, SDL_Color* colour) {
    const TextureNotes* notes = texture != nullptr ? notesOf(texture) : nullptr;
    if (notes == nullptr || !notes->singlePixel) return false;
    if (colour != nullptr) *colour = notes->colour;
    return true;
}
