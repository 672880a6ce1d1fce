// Fixtures for the screen tests: level and save files as text, a font-only asset tree so that
// pixel checks see nothing but what the test puts there, solid stand-in pictures, and pixel
// search helpers.
#pragma once

#include "app/game_state.h"
#include "tests/harness.h"
#include "ui/button.h"

#include <SDL.h>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <filesystem>
#include <string>
#include <vector>

namespace screenstest {

// A well-formed .map text; the box and target counts are taken from the rows.
inline std::string mapText(const std::string& name, int orderKey, int difficultyLevel,
                           const std::vector<std::string>& rows) {
    int boxes = 0, targets = 0;
    for (const std::string& row : rows) {
        for (char c : row) {
            boxes += c == 'B';
            targets += c == 'T';
        }
    }
    std::string text = "name=" + name + "\r\nwidth=" + std::to_string(rows.empty() ? 0 : rows[0].size()) +
                       "\r\nheight=" + std::to_string(rows.size()) + "\r\ntcount=" + std::to_string(targets) +
                       "\r\nbcount=" + std::to_string(boxes) + "\r\ndifficulty=" + std::to_string(orderKey) +
                       "\r\ndifficultylevel=" + std::to_string(difficultyLevel) + "\r\ntimelimit=60\r\nmapstart\r\n";
    for (const std::string& row : rows) text += row + "\r\n";
    return text + "mapend\r\neof\r\n";
}

// The smallest playable level: a player, a box and a target inside walls.
inline std::string smallMap(const std::string& name, int orderKey, int difficultyLevel) {
    return mapText(name, orderKey, difficultyLevel, {"#####", "#PBT#", "#####"});
}

// A campaign save at `level` holding the given scores (all 20 written, so that a file may
// hold scores beyond its level).
inline std::string saveText(const std::string& name, int level, const std::vector<int>& scores) {
    std::string text = "name=" + name + "\r\nlevel=" + std::to_string(level) +
                       "\r\nrestart=1\r\nplayerx=1\r\nplayery=1\r\nplayerr=0\r\ntimeleft=0\r\nmcount=0\r\nbcount=0\r\n";
    for (size_t i = 0; i < scores.size(); ++i) text += "score" + std::to_string(i) + "=" + std::to_string(scores[i]) + "\r\n";
    return text + "eof\r\n";
}

// Replaces the working directory's Assets link with a tree holding only the font, so that no
// picture is drawn. Call after enterTempWorkDir and before start.
inline void useFontOnlyAssets() {
    namespace fs = std::filesystem;
    fs::remove("Assets");
    fs::create_directory("Assets");
    fs::create_symlink(fs::path(harness::sourceDir()) / "Assets" / "Calibri.ttf", "Assets/Calibri.ttf");
}

// A stand-in picture of one opaque colour.
inline SDL_Texture* solidTexture(SDL_Renderer* renderer, int w, int h, SDL_Color colour) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, 255));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

inline uint32_t argb(SDL_Color c) {
    return 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
}

// Bounding box of every pixel of one colour in the last frame; w = h = 0 when there is none.
inline SDL_Rect boundsOf(SDL_Color colour, const AppContext& app) {
    const std::vector<uint32_t> pixels = harness::readPixels();
    const uint32_t wanted = argb(colour);
    int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
    for (int y = 0; y < app.height; ++y) {
        for (int x = 0; x < app.width; ++x) {
            if ((pixels[size_t(y) * size_t(app.width) + size_t(x)] | 0xFF000000u) != wanted) continue;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// The rectangle of a picture of size (w, h) drawn at `scale`, centred on (cx, cy).
inline SDL_Rect centredRect(int cx, int cy, int w, int h, int scale) {
    return SDL_Rect{cx - (w * scale) / 2, cy - (h * scale) / 2, w * scale, h * scale};
}

// Without its pictures a button has no size; tests that need a hit area give it one.
inline void giveSize(Button& button, int w, int h) {
    if (button.width == 0) button.width = w;
    if (button.height == 0) button.height = h;
}

// Any pixel in the rectangle that is not black.
inline bool anyLitPixel(const SDL_Rect& area, const AppContext& app) {
    const std::vector<uint32_t> pixels = harness::readPixels();
    for (int y = std::max(0, area.y); y < std::min(app.height, area.y + area.h); ++y) {
        for (int x = std::max(0, area.x); x < std::min(app.width, area.x + area.w); ++x) {
            if ((pixels[size_t(y) * size_t(app.width) + size_t(x)] & 0x00FFFFFFu) != 0) return true;
        }
    }
    return false;
}

}  // namespace screenstest

inline bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

inline std::ostream& operator<<(std::ostream& out, const SDL_Rect& r) {
    return out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}
