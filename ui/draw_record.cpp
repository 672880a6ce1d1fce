// Drawing to the window at once or recorded for the frame, and the decision whether a frame
// needs drawing at all (see draw_record.h).
#include "ui/draw_record.h"

#include "ui/draw.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

enum class DrawKind : uint8_t { Copy, CopyTurned, Fill };

// One drawing call. Plain values only, so that two frames compare field by field.
struct DrawOperation {
    DrawKind kind = DrawKind::Copy;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;  // the texture's, or the fill's
    SDL_Color colour = {0, 0, 0, 0};          // the texture's colour and alpha modulation, or the fill colour
    SDL_Texture* texture = nullptr;
    bool wholeTexture = true;
    SDL_Rect source = {0, 0, 0, 0};
    SDL_Rect target = {0, 0, 0, 0};
    double angle = 0.0;
    bool atPixels = false;    // a copy whose target is in window pixels
    bool unstretched = false; // a copy of its source's size, magnified by the interface scale alone
    uint32_t firstRect = 0;   // a fill's rectangles in the list's rectangle store
    uint32_t rectCount = 0;
    int32_t scale = 1;        // magnification about the window's top-left corner: the draw
                              // scale times the interface scale (1 for a copy at pixels)
};

// A frame's drawing. The vectors keep their room from frame to frame: once the longest frame
// has been seen, recording allocates nothing.
struct DrawList {
    std::vector<DrawOperation> operations;
    std::vector<SDL_Rect> rects;
    uint64_t textureEpoch = 0;   // textures destroyed before the frame began
    int32_t interfaceScale = 1;  // the interface scale the frame was recorded at
};

bool recording = false;
DrawList recorded;
DrawList presented;
bool havePresented = false;
bool alwaysDraw = false;
uint64_t texturesDestroyed = 0;
std::vector<SDL_Texture*> destroyAfterFrame;
int32_t drawScale = 1;
int32_t uiScale = 1;

// The first operations of the list last drawn, drawn once more into a texture of the window's
// size while they stay the same from frame to frame (a level whose only change is its clock):
// a frame whose list begins with them copies the texture and draws only the rest. The texture
// holds exactly what clearing the window and drawing those operations leaves there.
SDL_Texture* layerCache = nullptr;
SDL_Renderer* layerCacheRenderer = nullptr;
size_t cachedOperations = 0;   // of `presented`'s first operations; 0 when the texture holds none
// The frame's operations before its first text at 1x, when the interface is larger (see
// executeMagnifiedAtOne).
SDL_Texture* layoutLayer = nullptr;
SDL_Renderer* layoutLayerRenderer = nullptr;
// A shorter run of unchanged operations is not worth the texture's copy.
constexpr size_t kMinCachedOperations = 16;
int drawnOperations = 0;   // by the last frame, into the window or the kept layers
// The part of the window the last frame drew, when it drew only part (the rest still showed
// the same pixels); empty when it drew the whole window.
SDL_Rect changedArea = {0, 0, 0, 0};
// Textures destroyed since the list last drawn: an operation naming one may name a new texture
// at the same address, so it and the operations after it count as changed.
std::vector<SDL_Texture*> destroyedSinceDrawn;

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameColour(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool sameOperation(const DrawOperation& a, const DrawList& listA, const DrawOperation& b, const DrawList& listB) {
    if (a.kind != b.kind || a.mode != b.mode || !sameColour(a.colour, b.colour) || a.texture != b.texture ||
        a.wholeTexture != b.wholeTexture || !sameRect(a.target, b.target) || a.angle != b.angle ||
        a.rectCount != b.rectCount || a.scale != b.scale || a.atPixels != b.atPixels)
        return false;
    if (!a.wholeTexture && !sameRect(a.source, b.source)) return false;
    for (uint32_t i = 0; i < a.rectCount; ++i)
        if (!sameRect(listA.rects[a.firstRect + i], listB.rects[b.firstRect + i])) return false;
    return true;
}

bool sameDrawing(const DrawList& a, const DrawList& b) {
    if (a.textureEpoch != b.textureEpoch || a.interfaceScale != b.interfaceScale ||
        a.operations.size() != b.operations.size())
        return false;
    for (size_t i = 0; i < a.operations.size(); ++i)
        if (!sameOperation(a.operations[i], a, b.operations[i], b)) return false;
    return true;
}

// How many operations both lists begin with, up to the first that names a texture destroyed
// since `b` was drawn.
size_t samePrefix(const DrawList& a, const DrawList& b) {
    const size_t n = std::min(a.operations.size(), b.operations.size());
    size_t i = 0;
    for (; i < n; ++i) {
        const DrawOperation& op = a.operations[i];
        if (!sameOperation(op, a, b.operations[i], b)) break;
        if (op.texture != nullptr && std::find(destroyedSinceDrawn.begin(), destroyedSinceDrawn.end(), op.texture) !=
                                         destroyedSinceDrawn.end())
            break;
    }
    return i;
}

// A texture copy as the record holds it: the texture's own state at the time of the call.
DrawOperation copyOperation(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect& target) {
    DrawOperation op;
    op.kind = DrawKind::Copy;
    op.texture = texture;
    op.target = target;
    op.wholeTexture = source == nullptr;
    if (source != nullptr) op.source = *source;
    SDL_GetTextureBlendMode(texture, &op.mode);
    SDL_GetTextureColorMod(texture, &op.colour.r, &op.colour.g, &op.colour.b);
    SDL_GetTextureAlphaMod(texture, &op.colour.a);
    return op;
}

// A copy magnified by the interface scale drawn from the texture's copy kept at that scale,
// unstretched: blended pixel for pixel as the unmagnified copy is blended at 1x (a stretched
// copy of a translucent picture comes out of SDL's software renderer rounded otherwise).
bool executeFromInterfaceCopy(SDL_Renderer* renderer, const DrawOperation& op) {
    SDL_Texture* copy = keptInterfaceCopy(renderer, op.texture, op.scale);
    if (copy == nullptr) return false;
    SDL_SetTextureBlendMode(copy, op.mode);
    SDL_SetTextureColorMod(copy, op.colour.r, op.colour.g, op.colour.b);
    SDL_SetTextureAlphaMod(copy, op.colour.a);
    const int s = op.scale;
    const SDL_Rect source = {op.source.x * s, op.source.y * s, op.source.w * s, op.source.h * s};
    const SDL_Rect target = {op.target.x * s, op.target.y * s, op.target.w * s, op.target.h * s};
    SDL_RenderCopy(renderer, copy, op.wholeTexture ? nullptr : &source, &target);
    return true;
}

// The one place where the game's pictures reach the window.
void execute(SDL_Renderer* renderer, const DrawOperation& op, const SDL_Rect* rects) {
    if (op.unstretched && op.scale > 1 && executeFromInterfaceCopy(renderer, op)) return;
    // Whole scales through the renderer: every pixel becomes a square block of the same colour.
    if (op.scale != 1) SDL_RenderSetScale(renderer, static_cast<float>(op.scale), static_cast<float>(op.scale));
    switch (op.kind) {
        case DrawKind::Copy:
        case DrawKind::CopyTurned: {
            // A recorded copy is drawn with the texture's state of its time, which the texture
            // holds again afterwards.
            SDL_BlendMode mode = SDL_BLENDMODE_NONE;
            SDL_Color now = {0, 0, 0, 0};
            SDL_GetTextureBlendMode(op.texture, &mode);
            SDL_GetTextureColorMod(op.texture, &now.r, &now.g, &now.b);
            SDL_GetTextureAlphaMod(op.texture, &now.a);
            const bool restate = mode != op.mode || !sameColour(now, op.colour);
            if (restate) {
                SDL_SetTextureBlendMode(op.texture, op.mode);
                SDL_SetTextureColorMod(op.texture, op.colour.r, op.colour.g, op.colour.b);
                SDL_SetTextureAlphaMod(op.texture, op.colour.a);
            }
            const SDL_Rect* source = op.wholeTexture ? nullptr : &op.source;
            if (op.kind == DrawKind::Copy) SDL_RenderCopy(renderer, op.texture, source, &op.target);
            else SDL_RenderCopyEx(renderer, op.texture, source, &op.target, op.angle, nullptr, SDL_FLIP_NONE);
            if (restate) {
                SDL_SetTextureBlendMode(op.texture, mode);
                SDL_SetTextureColorMod(op.texture, now.r, now.g, now.b);
                SDL_SetTextureAlphaMod(op.texture, now.a);
            }
            break;
        }
        case DrawKind::Fill: {
            SDL_BlendMode oldMode = SDL_BLENDMODE_NONE;
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRenderDrawBlendMode(renderer, &oldMode);
            SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
            SDL_SetRenderDrawBlendMode(renderer, op.mode);
            SDL_SetRenderDrawColor(renderer, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
            SDL_RenderFillRects(renderer, rects, static_cast<int>(op.rectCount));
            SDL_SetRenderDrawColor(renderer, r, g, b, a);
            SDL_SetRenderDrawBlendMode(renderer, oldMode);
            break;
        }
    }
    if (op.scale != 1) SDL_RenderSetScale(renderer, 1.0f, 1.0f);
}

// A texture of the window's format at `width` by `height`, made again when the size or the
// renderer changed; nullptr when the renderer cannot make one.
SDL_Texture* windowLikeTexture(SDL_Renderer* renderer, SDL_Texture*& texture, SDL_Renderer*& owner, int width,
                               int height) {
    int haveWidth = 0, haveHeight = 0;
    if (texture != nullptr && owner == renderer) SDL_QueryTexture(texture, nullptr, nullptr, &haveWidth, &haveHeight);
    if (texture == nullptr || owner != renderer || haveWidth != width || haveHeight != height) {
        // A texture of another renderer went with that renderer.
        if (texture != nullptr && owner == renderer) SDL_DestroyTexture(texture);
        const Uint32 format = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer));
        texture = SDL_CreateTexture(renderer, format == SDL_PIXELFORMAT_UNKNOWN ? static_cast<Uint32>(SDL_PIXELFORMAT_RGB888) : format,
                                    SDL_TEXTUREACCESS_TARGET, width, height);
        owner = renderer;
        if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    return texture;
}

// A larger interface on the software renderer: the frame's operations up to its first text
// are drawn at 1x into a texture of the layout's size (layoutLayer), which one unblended copy
// magnifies into the target. That is the 1x picture magnified, pixel for pixel, for a fraction
// of the cost of blending every magnified picture (the darkness over a level alone blends the
// whole window). The texts, rendered at the window's pixels, and whatever comes after the first
// of them are drawn magnified one by one. magnifiedRun: how many operations of the first `end`
// are drawn so (0 where they are not); executeMagnifiedAtOne returns how many it drew.
size_t magnifiedRun(SDL_Renderer* renderer, const DrawList& list, size_t end) {
    if (list.interfaceScale < 2 || !keepsMagnifiedCopies(renderer)) return 0;
    size_t run = 0;
    while (run < end && !list.operations[run].atPixels) ++run;
    return run;
}

size_t executeMagnifiedAtOne(SDL_Renderer* renderer, const DrawList& list, size_t end) {
    const int32_t scale = list.interfaceScale;
    const size_t run = magnifiedRun(renderer, list, end);
    if (run == 0) return 0;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return 0;
    const int layerWidth = (width + scale - 1) / scale, layerHeight = (height + scale - 1) / scale;
    SDL_Texture* layer = windowLikeTexture(renderer, layoutLayer, layoutLayerRenderer, layerWidth, layerHeight);
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (layer == nullptr || SDL_SetRenderTarget(renderer, layer) != 0) return 0;
    SDL_RenderClear(renderer);
    for (size_t i = 0; i < run; ++i) {
        DrawOperation atOne = list.operations[i];
        atOne.scale /= scale;
        execute(renderer, atOne, atOne.kind == DrawKind::Fill ? list.rects.data() + atOne.firstRect : nullptr);
    }
    SDL_SetRenderTarget(renderer, target);
    const SDL_Rect whole = {0, 0, layerWidth * scale, layerHeight * scale};
    SDL_RenderCopy(renderer, layer, nullptr, &whole);
    return run;
}

void executeRange(SDL_Renderer* renderer, const DrawList& list, size_t first, size_t end) {
    for (size_t i = first; i < end; ++i) {
        const DrawOperation& op = list.operations[i];
        execute(renderer, op, op.kind == DrawKind::Fill ? list.rects.data() + op.firstRect : nullptr);
    }
}

// Whether the renderer draws straight into the window's own picture, which keeps every pixel
// from one present to the next: SDL's software renderer on a window. A GL renderer's back
// buffer holds nothing certain after a present.
bool windowKeepsPicture(SDL_Renderer* renderer) {
    return keepsMagnifiedCopies(renderer) && SDL_RenderGetWindow(renderer) != nullptr &&
           SDL_GetRenderTarget(renderer) == nullptr;
}

// Widens `area` to hold `box`; an empty rectangle (no width) stands for nothing.
void addToArea(SDL_Rect& area, const SDL_Rect& box) {
    if (box.w <= 0 || box.h <= 0) return;
    if (area.w == 0) area = box;
    else SDL_UnionRect(&area, &box, &area);
}

// The window pixels an operation can touch, a pixel wider on every side for the rounding of
// magnified and turned copies.
SDL_Rect operationBounds(const DrawOperation& op, const DrawList& list) {
    SDL_Rect box = op.target;
    if (op.kind == DrawKind::Fill) {
        box = {0, 0, 0, 0};
        for (uint32_t i = 0; i < op.rectCount; ++i) addToArea(box, list.rects[op.firstRect + i]);
    } else if (op.kind == DrawKind::CopyTurned) {
        // Turned about its centre, it stays within the circle through its corners.
        const int radius = static_cast<int>(std::ceil(std::hypot(op.target.w, op.target.h) / 2.0));
        const int cx = op.target.x + op.target.w / 2, cy = op.target.y + op.target.h / 2;
        box = {cx - radius, cy - radius, 2 * radius + 1, 2 * radius + 1};
    }
    if (box.w <= 0 || box.h <= 0) return {0, 0, 0, 0};
    return {box.x * op.scale - 1, box.y * op.scale - 1, box.w * op.scale + 2, box.h * op.scale + 2};
}

// The window pixels the operations of `list` from `first` on can touch; empty for none.
SDL_Rect rangeBounds(const DrawList& list, size_t first) {
    SDL_Rect area = {0, 0, 0, 0};
    for (size_t i = first; i < list.operations.size(); ++i) addToArea(area, operationBounds(list.operations[i], list));
    return area;
}

// Clears the target and draws the list's first `end` operations on it (the magnified copy of
// executeMagnifiedAtOne covers the whole target, as the clearing would).
void executeOnCleared(SDL_Renderer* renderer, const DrawList& list, size_t end) {
    const size_t first = executeMagnifiedAtOne(renderer, list, end);
    if (first == 0) SDL_RenderClear(renderer);
    executeRange(renderer, list, first, end);
}

// Draws the list's first `count` operations into the layer texture, on a cleared background as
// the window's, and returns whether the texture now holds them.
bool fillLayerCache(SDL_Renderer* renderer, const DrawList& list, size_t count) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    if (windowLikeTexture(renderer, layerCache, layerCacheRenderer, width, height) == nullptr) return false;
    if (SDL_SetRenderTarget(renderer, layerCache) != 0) return false;
    executeOnCleared(renderer, list, count);
    SDL_SetRenderTarget(renderer, nullptr);
    return true;
}

void submit(SDL_Renderer* renderer, const DrawOperation& op, const SDL_Rect* rects) {
    if (renderer == nullptr) return;
    DrawOperation kept = op;
    kept.scale = op.atPixels ? drawScale : drawScale * uiScale;
    if (op.kind == DrawKind::Copy && !op.atPixels && drawScale == 1 && uiScale > 1) {
        SDL_Point size = {op.source.w, op.source.h};
        if (op.wholeTexture) SDL_QueryTexture(op.texture, nullptr, nullptr, &size.x, &size.y);
        kept.unstretched = size.x == op.target.w && size.y == op.target.h;
    }
    if (!recording) {
        execute(renderer, kept, rects);
        return;
    }
    if (op.kind == DrawKind::Fill) {
        kept.firstRect = static_cast<uint32_t>(recorded.rects.size());
        recorded.rects.insert(recorded.rects.end(), rects, rects + op.rectCount);
    }
    recorded.operations.push_back(kept);
}

}  // namespace

void drawCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect& target) {
    if (texture == nullptr) return;
    submit(renderer, copyOperation(texture, source, target), nullptr);
}

void drawCopyTurned(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& target,
                    double angle) {
    if (texture == nullptr) return;
    DrawOperation op = copyOperation(texture, &source, target);
    op.kind = DrawKind::CopyTurned;
    op.angle = angle;
    submit(renderer, op, nullptr);
}

void drawFills(SDL_Renderer* renderer, SDL_Color colour, SDL_BlendMode mode, const SDL_Rect* rects, int count) {
    if (rects == nullptr || count <= 0) return;
    DrawOperation op;
    op.kind = DrawKind::Fill;
    op.mode = mode;
    op.colour = colour;
    op.rectCount = static_cast<uint32_t>(count);
    submit(renderer, op, rects);
}

void drawOutline(SDL_Renderer* renderer, SDL_Color colour, const SDL_Rect& box, int width) {
    const SDL_Rect sides[4] = {{box.x, box.y, box.w, width},
                               {box.x, box.y + box.h - width, box.w, width},
                               {box.x, box.y + width, width, box.h - 2 * width},
                               {box.x + box.w - width, box.y + width, width, box.h - 2 * width}};
    drawFills(renderer, colour, SDL_BLENDMODE_NONE, sides, 4);
}

void setDrawScale(int32_t scale) { drawScale = scale < 1 ? 1 : scale; }

void setInterfaceScale(int32_t scale) { uiScale = scale < 1 ? 1 : scale; }

int32_t interfaceScale() { return uiScale; }

void drawCopyAtPixels(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& target) {
    if (texture == nullptr) return;
    DrawOperation op = copyOperation(texture, nullptr, target);
    op.atPixels = true;
    submit(renderer, op, nullptr);
}

std::vector<SDL_Rect> pixelCopiesOfLastFrame() {
    std::vector<SDL_Rect> copies;
    if (!havePresented) return copies;
    for (const DrawOperation& op : presented.operations)
        if (op.atPixels) copies.push_back(op.target);
    return copies;
}

void drawFill(SDL_Renderer* renderer, SDL_Color colour, SDL_BlendMode mode, const SDL_Rect& rect) {
    drawFills(renderer, colour, mode, &rect, 1);
}

void destroyTexture(SDL_Texture* texture) {
    if (texture == nullptr) return;
    texturesDestroyed += 1;
    destroyedSinceDrawn.push_back(texture);
    // Many textures gone while nothing was drawn: the next frame is drawn whole instead.
    if (destroyedSinceDrawn.size() > 256) {
        destroyedSinceDrawn.clear();
        forgetPresentedFrame();
    }
    if (recording) destroyAfterFrame.push_back(texture);
    else SDL_DestroyTexture(texture);
}

void beginFrameDrawing() {
    recorded.operations.clear();
    recorded.rects.clear();
    // Taken at the start: a texture destroyed during this frame lives until its end, so only
    // the next frame can meet a new texture at its address, and that frame's count differs.
    recorded.textureEpoch = texturesDestroyed;
    recorded.interfaceScale = uiScale;
    recording = true;
}

bool finishFrameDrawing(SDL_Renderer* renderer, bool windowDisturbed) {
    recording = false;
    drawnOperations = 0;
    const bool draw = renderer != nullptr && (!havePresented || windowDisturbed || alwaysDraw || !sameDrawing(recorded, presented));
    if (draw) {
        // The operations this frame shares with the last one drawn; drawing every frame is the
        // reference that draws all of them.
        size_t kept = havePresented && !windowDisturbed && !alwaysDraw ? samePrefix(recorded, presented) : 0;
        // Drawn at 1x and magnified, the operations before the first text are kept whole or
        // not at all: a part of them kept would be drawn magnified, the rest at 1x.
        if (kept < magnifiedRun(renderer, recorded, recorded.operations.size())) kept = 0;
        if (kept < cachedOperations) cachedOperations = 0;
        const size_t cachedBefore = cachedOperations;
        // Kept anew when none are kept, or when clearly more stay than are kept.
        if (kept >= cachedOperations + kMinCachedOperations && kept < recorded.operations.size()) {
            cachedOperations = fillLayerCache(renderer, recorded, kept) ? kept : 0;
            drawnOperations += static_cast<int>(cachedOperations);
        }
        // The last frame was drawn over the same texture, and the window still shows it: only
        // the part that frame's later operations drew, or this one's draw, needs drawing. The
        // texture is copied back there and this frame's later operations drawn over it, which
        // leaves every pixel as drawing the whole window would.
        changedArea = {0, 0, 0, 0};
        if (cachedOperations > 0 && cachedOperations == cachedBefore && windowKeepsPicture(renderer)) {
            SDL_Rect area = rangeBounds(presented, cachedOperations);
            addToArea(area, rangeBounds(recorded, cachedOperations));
            int width = 0, height = 0;
            SDL_GetRendererOutputSize(renderer, &width, &height);
            const SDL_Rect window = {0, 0, width, height};
            // A large change is drawn whole: the saving is in the small ones (a clock).
            if (SDL_IntersectRect(&area, &window, &changedArea) &&
                static_cast<int64_t>(changedArea.w) * changedArea.h * 4 > static_cast<int64_t>(width) * height)
                changedArea = {0, 0, 0, 0};
        }
        // The texture holds the cleared window with those operations on it, every pixel.
        if (cachedOperations > 0) {
            if (changedArea.w > 0) SDL_RenderCopy(renderer, layerCache, &changedArea, &changedArea);
            else SDL_RenderCopy(renderer, layerCache, nullptr, nullptr);
            executeRange(renderer, recorded, cachedOperations, recorded.operations.size());
        } else {
            executeOnCleared(renderer, recorded, recorded.operations.size());
        }
        drawnOperations += static_cast<int>(recorded.operations.size() - cachedOperations);
        // The drawn list becomes the presented one; the old one's room is reused next frame.
        std::swap(recorded, presented);
        havePresented = true;
        destroyedSinceDrawn.clear();
    }
    for (SDL_Texture* texture : destroyAfterFrame) SDL_DestroyTexture(texture);
    destroyAfterFrame.clear();
    return draw;
}

void presentFrame(SDL_Renderer* renderer) {
    if (renderer == nullptr) return;
    if (changedArea.w > 0 && windowKeepsPicture(renderer)) {
        // The software renderer draws into the window's picture; only the changed part of it
        // is sent to the display.
        SDL_RenderFlush(renderer);
        if (SDL_UpdateWindowSurfaceRects(SDL_RenderGetWindow(renderer), &changedArea, 1) == 0) return;
    }
    SDL_RenderPresent(renderer);
}

SDL_Rect lastChangedArea() { return changedArea; }

void drawEveryFrame(bool always) { alwaysDraw = always; }

int operationsDrawnLastFrame() { return drawnOperations; }

void forgetPresentedFrame() {
    havePresented = false;
    cachedOperations = 0;
    changedArea = {0, 0, 0, 0};
}
