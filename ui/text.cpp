// drawText and drawPlainText: texts rendered with the solid (one-colour) renderer as UTF-8.
// A text drawn again and again (labels, names, scores) is rendered once and its texture kept
// by font, text, colour and magnification (kept magnified: a solid rendering is sharp-edged,
// so the magnified copy draws the pixels of a stretched one); a text not drawn for a while is
// dropped, and the number of kept texts is bounded, so texts that change every frame (the
// clock) do not pile up.
#include "ui/text.h"

#include "ui/draw.h"
#include "ui/draw_record.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct RenderedText {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
};

// A kept text is dropped when this many frames have passed without it being drawn.
constexpr int32_t kKeepFrames = 60;
// At most this many texts are kept; beyond it the one drawn longest ago makes room.
constexpr size_t kMaxTexts = 512;

struct TextKey {
    TTF_Font* font = nullptr;
    std::string text;
    uint32_t colour = 0;   // red, green, blue, alpha, a byte each
    int scale = 1;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    size_t operator()(const TextKey& key) const {
        const size_t h = std::hash<std::string>()(key.text);
        return h ^ (std::hash<const void*>()(key.font) * 31u) ^ (std::hash<uint32_t>()(key.colour) * 131u) ^
               (static_cast<size_t>(key.scale) << 7);
    }
};

struct KeptText {
    RenderedText rendered;   // the texture at the key's magnification; w and h unmagnified
    int32_t lastFrame = 0;   // the frame it was last drawn in
    uint64_t lastUse = 0;    // when it was last drawn, counted in draws
};

struct TextCache {
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<TextKey, KeptText, TextKeyHash> texts;
    int32_t sweptFrame = 0;
    uint64_t uses = 0;
};

TextCache cache;

// A font's file and size, and the same face opened at larger sizes.
struct FontSource {
    TTF_Font* font = nullptr;
    std::string path;
    int pointSize = 0;
    std::vector<std::pair<int, TTF_Font*>> scaled;   // scale, font; kept for the process's life
};

std::vector<FontSource> fontSources;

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

// Drops the texts not drawn in the last kKeepFrames frames; once per frame.
void dropStaleTexts(int32_t frame) {
    if (frame == cache.sweptFrame) return;
    cache.sweptFrame = frame;
    for (auto it = cache.texts.begin(); it != cache.texts.end();) {
        const int64_t age = int64_t{frame} - it->second.lastFrame;
        if (age > kKeepFrames || age < 0) {
            destroyTexture(it->second.rendered.texture);
            it = cache.texts.erase(it);
        } else {
            ++it;
        }
    }
}

void dropLeastRecentText() {
    auto oldest = cache.texts.begin();
    for (auto it = cache.texts.begin(); it != cache.texts.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    if (oldest == cache.texts.end()) return;
    destroyTexture(oldest->second.rendered.texture);
    cache.texts.erase(oldest);
}

// The kept rendering of a text at a magnification, rendered now if it is not kept. An empty
// texture when the text cannot be rendered (no font, an empty text). The texture is drawn
// stretched to w x h times the magnification, which for a magnified copy is its own size.
RenderedText keptText(const AppContext& app, TTF_Font* font, const std::string& text, SDL_Color colour,
                      int scale) {
    if (app.renderer != cache.renderer) {
        // Texts kept for another renderer cannot be drawn with this one. That renderer may be
        // gone, and its textures with it, so they are forgotten, not destroyed.
        cache.texts.clear();
        cache.renderer = app.renderer;
    }
    dropStaleTexts(app.frames);

    const uint32_t packed = (uint32_t{colour.r} << 24) | (uint32_t{colour.g} << 16) |
                            (uint32_t{colour.b} << 8) | uint32_t{colour.a};
    TextKey key{font, text, packed, scale};
    auto found = cache.texts.find(key);
    if (found == cache.texts.end()) {
        RenderedText rendered = renderText(app.renderer, font, text, colour);
        if (rendered.texture == nullptr) return rendered;
        if (scale >= 2 && keepsMagnifiedCopies(app.renderer)) {
            // Without a magnified copy the texture is stretched each time, as before.
            if (SDL_Texture* magnified = makeScaledCopy(app.renderer, rendered.texture, scale)) {
                destroyTexture(rendered.texture);
                rendered.texture = magnified;
            }
        }
        if (cache.texts.size() >= kMaxTexts) dropLeastRecentText();
        found = cache.texts.emplace(std::move(key), KeptText{rendered, 0, 0}).first;
    }
    found->second.lastFrame = app.frames;
    found->second.lastUse = ++cache.uses;
    return found->second.rendered;
}

}  // namespace

bool textLogKept = false;
std::vector<DrawnText> textLog;


void noteFontSource(TTF_Font* font, const std::string& path, int pointSize) {
    if (font == nullptr) return;
    for (FontSource& source : fontSources)
        if (source.font == font) {
            source.path = path;
            source.pointSize = pointSize;
            return;
        }
    fontSources.push_back(FontSource{font, path, pointSize, {}});
}

TTF_Font* fontAtScale(TTF_Font* font, int scale) {
    if (scale <= 1 || font == nullptr) return font;
    for (FontSource& source : fontSources) {
        if (source.font != font) continue;
        for (const auto& [s, scaled] : source.scaled)
            if (s == scale) return scaled;
        TTF_Font* scaled = TTF_OpenFont(source.path.c_str(), source.pointSize * scale);
        if (scaled == nullptr) return font;
        source.scaled.emplace_back(scale, scaled);
        return scaled;
    }
    return font;
}

// Both draw in window pixels: the layout's positions times the interface scale, and the text
// as rendered at that scale (then magnified by the text's own scale, as at 1).
void drawText(const AppContext& app, TTF_Font* font, const std::string& text, int x, int y,
              int centred, int scale) {
    const int ui = interfaceScale();
    TTF_Font* face = fontAtScale(font, ui);
    const RenderedText back = keptText(app, face, text, SDL_Color{255, 255, 255, 255}, scale);
    const RenderedText front = keptText(app, face, text, SDL_Color{0, 162, 232, 255}, scale);
    if (back.texture == nullptr || front.texture == nullptr) return;
    const int w = back.w * scale;
    const int h = back.h * scale;
    int left = x * ui;
    if (centred == 1) left -= w / 2;
    const SDL_Rect backRect = {left, y * ui, w, h};
    const SDL_Rect frontRect = {left + scale * ui, y * ui + scale * ui, w, h};
    drawCopyAtPixels(app.renderer, back.texture, backRect);
    drawCopyAtPixels(app.renderer, front.texture, frontRect);
    if (textLogKept) textLog.push_back({text, {left / ui, y, (w + scale * ui) / ui, (h + scale * ui) / ui}, app.frames});
}

void drawPlainText(const AppContext& app, TTF_Font* font, const std::string& text,
                   SDL_Color colour, int x, int y, int centred) {
    colour.a = 255;
    const int ui = interfaceScale();
    const RenderedText rendered = keptText(app, fontAtScale(font, ui), text, colour, 1);
    if (rendered.texture == nullptr) return;
    int left = x * ui;
    if (centred == 1) left -= rendered.w / 2;
    const SDL_Rect rect = {left, y * ui, rendered.w, rendered.h};
    drawCopyAtPixels(app.renderer, rendered.texture, rect);
    if (textLogKept) textLog.push_back({text, {left / ui, y, rendered.w / ui, rendered.h / ui}, app.frames});
}

size_t keptTextCount() { return cache.texts.size(); }
