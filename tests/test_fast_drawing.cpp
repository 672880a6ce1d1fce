// The fast drawing paths against the straightforward drawing they stand for, pixel by pixel:
// each case draws the same thing both ways over a background of many colours and compares the
// frames. Blending may round differently by one step of a colour channel; anything more, or a
// pixel in the wrong place, fails.
#include "tests/harness.h"

#include "app/assets.h"
#include "app/game_state.h"
#include "game/map_drawing.h"
#include "game/rules.h"
#include "maps/game_map.h"
#include "ui/draw.h"
#include "ui/focus.h"
#include "ui/text.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Frame = std::vector<uint32_t>;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class FastDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        harness::enterTempWorkDir(false);
        app = &harness::start();
        renderer = app->renderer;
        ASSERT_NE(renderer, nullptr);
    }

    // A texture made straight from a picture file, without anything loadTexture adds: the
    // straightforward drawing's texture.
    SDL_Texture* plainTexture(const std::string& file) {
        SDL_Surface* surface = IMG_Load(imagePath(file).c_str());
        if (surface == nullptr) return nullptr;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        return texture;
    }

    // Bands of many colours over the whole window, so that blending meets every kind of
    // background; opaque black draw colour and no blending afterwards, as a frame expects.
    void paintBackground() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        for (int band = 0; band * 8 < kWidth; ++band) {
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(band * 37), static_cast<Uint8>(band * 91 + 20),
                                   static_cast<Uint8>(255 - band * 53), 255);
            const SDL_Rect column = {band * 8, 0, 8, kHeight};
            SDL_RenderFillRect(renderer, &column);
        }
        for (int stripe = 0; stripe * 24 < kHeight; ++stripe) {
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(stripe * 71), 255, static_cast<Uint8>(stripe * 29), 255);
            const SDL_Rect row = {0, stripe * 24 + 5, kWidth, 4};
            SDL_RenderFillRect(renderer, &row);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    }

    Frame drawn(const std::function<void()>& draw) {
        SDL_RenderClear(renderer);
        paintBackground();
        draw();
        return harness::readPixels();
    }

    AppContext* app = nullptr;
    SDL_Renderer* renderer = nullptr;
};

struct Difference {
    int largest = 0;      // largest difference of one colour channel
    int pixels = 0;       // pixels that differ at all
    int firstX = -1, firstY = -1;
};

Difference compare(const Frame& a, const Frame& b) {
    Difference d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        int largest = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int ca = static_cast<int>((a[i] >> shift) & 0xFF);
            const int cb = static_cast<int>((b[i] >> shift) & 0xFF);
            largest = std::max(largest, std::abs(ca - cb));
        }
        if (largest > d.largest) {
            d.largest = largest;
            d.firstX = static_cast<int>(i % kWidth);
            d.firstY = static_cast<int>(i / kWidth);
        }
        ++d.pixels;
    }
    return d;
}

// The frames agree up to one step of blending rounding.
void expectSame(const Frame& fast, const Frame& straightforward) {
    ASSERT_EQ(fast.size(), straightforward.size());
    const Difference d = compare(fast, straightforward);
    EXPECT_LE(d.largest, 1) << d.pixels << " pixels differ, the most by " << d.largest << " at ("
                            << d.firstX << ", " << d.firstY << ")";
}

// A level of open floor with walls round it, the player on the given square.
GameMap openLevel(int width, int height, int playerX, int playerY) {
    GameMap map;
    map.width = width;
    map.height = height;
    for (int y = 0; y < height; ++y) {
        std::string row(static_cast<size_t>(width), ' ');
        for (int x = 0; x < width; ++x) {
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) row[static_cast<size_t>(x)] = '#';
            else if ((x * 7 + y * 3) % 13 == 0) row[static_cast<size_t>(x)] = 'W';
            else if ((x + y) % 9 == 0) row[static_cast<size_t>(x)] = 'T';
        }
        map.rows.push_back(row);
    }
    map.difficultyLevel = 2;
    map.playerX = playerX;
    map.playerY = playerY;
    return map;
}

// --- Darkness -------------------------------------------------------------------------------

struct DarknessCase {
    const char* what;
    int width, height;      // level size
    int playerX, playerY;   // player square
    int step;               // playerStep, 0 standing
    int facing;
};

const DarknessCase kDarknessCases[] = {
    {"the largest campaign size, player in the middle", 16, 10, 8, 5, 0, Up},
    {"a 30 x 20 level, player in its top-left corner", 30, 20, 0, 0, 0, Up},
    {"a 30 x 20 level, player in its bottom-right corner", 30, 20, 29, 19, 0, Down},
    {"mid-step to the right", 16, 10, 9, 5, 7, Right},
    {"mid-step up", 16, 10, 8, 4, 20, Up},
    {"player half outside the window at the top left", 40, 24, 0, 0, 0, Left},
    {"player below the window's bottom edge", 40, 24, 39, 23, 0, Up},
    {"player far outside the window", 60, 40, 2, 2, 0, Right},
    {"odd level size and window offsets", 13, 7, 6, 3, 3, Left},
};

TEST_F(FastDrawing, DarknessAsFilledRectanglesMatchesStretchedCopies) {
    SDL_Texture* noted = game.darkness;
    ASSERT_NE(noted, nullptr);
    SDL_Color colour;
    ASSERT_TRUE(singlePixelColour(noted, &colour)) << "the one-pixel darkness must take the fast path";
    SDL_Texture* straightforward = plainTexture("darkness.png");
    ASSERT_NE(straightforward, nullptr);
    ASSERT_FALSE(singlePixelColour(straightforward, nullptr));

    for (const DarknessCase& c : kDarknessCases) {
        SCOPED_TRACE(c.what);
        GameMap map = openLevel(c.width, c.height, c.playerX, c.playerY);
        map.playerStep = c.step;
        map.facing = c.facing;
        const auto draw = [&] {
            drawTiles(*app, map, false);
            drawPieces(*app, map);
        };
        game.darkness = noted;
        const Frame fast = drawn(draw);
        game.darkness = straightforward;
        const Frame reference = drawn(draw);
        game.darkness = nullptr;
        const Frame undarkened = drawn(draw);
        game.darkness = noted;

        expectSame(fast, reference);
        // The darkness is really there: most of the window is darker than without it.
        EXPECT_GT(compare(fast, undarkened).pixels, kWidth * kHeight / 2);
    }
}

// A one-pixel picture stretched anywhere, with either blend mode, and a picture of another
// size that must keep the copy.
TEST_F(FastDrawing, StretchedOnePixelPicturesMatchCopies) {
    struct Picture {
        const char* what;
        int w, h;
        SDL_Color colour;
        SDL_BlendMode mode;
    };
    const Picture pictures[] = {
        {"translucent one pixel", 1, 1, {11, 13, 20, 216}, SDL_BLENDMODE_BLEND},
        {"opaque one pixel", 1, 1, {200, 10, 90, 255}, SDL_BLENDMODE_BLEND},
        {"clear one pixel", 1, 1, {200, 10, 90, 0}, SDL_BLENDMODE_BLEND},
        {"one pixel without blending", 1, 1, {30, 160, 250, 100}, SDL_BLENDMODE_NONE},
        {"two pixels", 2, 1, {30, 160, 250, 100}, SDL_BLENDMODE_BLEND},
    };
    const SDL_Rect places[] = {
        {640, 360, 256, 256}, {0, 0, 1280, 720}, {-100, -50, 256, 256}, {1200, 650, 256, 256},
        {-300, 100, 256, 256}, {100, 800, 256, 256}, {5, 5, 1, 1}, {640, 360, 0, 0},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.what);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, p.colour.r, p.colour.g, p.colour.b, p.colour.a));
        const std::string path = std::string("picture.png");
        ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);

        SDL_Texture* loaded = loadTexture(renderer, path);
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* again = IMG_Load(path.c_str());
        SDL_Texture* plain = SDL_CreateTextureFromSurface(renderer, again);
        SDL_FreeSurface(again);
        EXPECT_EQ(singlePixelColour(loaded, nullptr), p.w == 1 && p.h == 1);
        SDL_SetTextureBlendMode(loaded, p.mode);
        SDL_SetTextureBlendMode(plain, p.mode);

        for (const SDL_Rect& place : places) {
            SCOPED_TRACE(testing::Message() << "at " << place.x << ", " << place.y << " size " << place.w);
            const Frame fast = drawn([&] {
                drawTextureStretched(renderer, loaded, place.x, place.y, place.w, place.h);
                // The draw colour and blend mode are left as the frame expects them.
                Uint8 r = 1, g = 1, b = 1, a = 0;
                SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
                EXPECT_TRUE(r == 0 && g == 0 && b == 0 && a == 255);
                SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
                SDL_GetRenderDrawBlendMode(renderer, &mode);
                EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
            });
            const Frame reference = drawn([&] {
                drawTextureStretched(renderer, plain, place.x, place.y, place.w, place.h);
            });
            expectSame(fast, reference);
        }
    }
}

// --- Pictures without transparency -----------------------------------------------------------

// Writes a picture of w x h pixels in many colours as a PNG; `alphaAt` gives each pixel's alpha.
void writePicture(const std::string& path, int w, int h, const std::function<Uint8(int, int)>& alphaAt,
                  Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const SDL_Rect pixel = {x, y, 1, 1};
            SDL_FillRect(surface, &pixel,
                         SDL_MapRGBA(surface->format, static_cast<Uint8>(x * 29 + y * 3), static_cast<Uint8>(y * 41),
                                     static_cast<Uint8>(200 - x * 7), alphaAt(x, y)));
        }
    }
    SDL_Surface* saved = SDL_ConvertSurfaceFormat(surface, format, 0);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(IMG_SavePNG(saved, path.c_str()), 0);
    SDL_FreeSurface(saved);
    SDL_FreeSurface(surface);
}

TEST_F(FastDrawing, PicturesWithoutTransparencyAreCopiedWithoutBlending) {
    struct Picture {
        const char* what;
        std::function<Uint8(int, int)> alphaAt;
        Uint32 format;
        SDL_BlendMode expected;
    };
    const Picture pictures[] = {
        {"every pixel opaque", [](int, int) -> Uint8 { return 255; }, SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_NONE},
        {"one clear pixel in a corner", [](int x, int y) -> Uint8 { return x == 9 && y == 6 ? 0 : 255; },
         SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND},
        {"one pixel barely translucent", [](int x, int y) -> Uint8 { return x == 4 && y == 0 ? 254 : 255; },
         SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND},
        {"translucent all over", [](int x, int y) -> Uint8 { return static_cast<Uint8>(x * 20 + y * 9); },
         SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND},
        {"no alpha channel", [](int, int) -> Uint8 { return 255; }, SDL_PIXELFORMAT_RGB24, SDL_BLENDMODE_NONE},
    };
    struct Place {
        int x, y, scale;
    };
    const Place places[] = {
        {640, 360, 1}, {640, 360, 2}, {300, 200, 6}, {0, 0, 1}, {3, 700, 2}, {1278, 360, 6}, {640, 719, 3},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.what);
        writePicture("picture.png", 10, 7, p.alphaAt, p.format);
        SDL_Texture* loaded = loadTexture(renderer, "picture.png");
        ASSERT_NE(loaded, nullptr);
        SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
        SDL_GetTextureBlendMode(loaded, &mode);
        EXPECT_EQ(mode, p.expected);

        // The straightforward texture, blended as SDL makes it from a picture with alpha.
        SDL_Surface* surface = IMG_Load("picture.png");
        ASSERT_NE(surface, nullptr);
        SDL_Texture* plain = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        for (const Place& place : places) {
            SCOPED_TRACE(testing::Message() << "at " << place.x << ", " << place.y << " scale " << place.scale);
            const Frame fast = drawn([&] { drawTextureCentred(renderer, loaded, place.x, place.y, place.scale); });
            const Frame reference = drawn([&] { drawTextureCentred(renderer, plain, place.x, place.y, place.scale); });
            expectSame(fast, reference);
        }
    }
}

// The level's tiles, as the game and the editor draw them, and the editor's palette at twice
// the size, with the opaque tiles copied and with every tile blended.
TEST_F(FastDrawing, TilesDrawnWithoutBlendingLookTheSame) {
    std::vector<SDL_Texture*> tiles(std::begin(game.tileTextures), std::end(game.tileTextures));
    tiles.push_back(game.bricks2);
    int unblended = 0;
    std::vector<SDL_BlendMode> loadedModes;
    for (SDL_Texture* tile : tiles) {
        ASSERT_NE(tile, nullptr);
        SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
        SDL_GetTextureBlendMode(tile, &mode);
        loadedModes.push_back(mode);
        unblended += mode == SDL_BLENDMODE_NONE;
    }
    ASSERT_GT(unblended, 0) << "the floor, wall and water pictures are opaque and must be copied";

    GameMap level = openLevel(30, 20, 15, 10);
    const std::string letters = " #BDW.TP";
    for (int y = 1; y < 19; ++y)
        for (int x = 1; x < 29; ++x)
            level.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = letters[static_cast<size_t>((x * 5 + y * 3) % 8)];
    GameMap odd = openLevel(13, 7, 6, 3);

    const auto draw = [&] {
        drawTiles(*app, level, true);
        drawTiles(*app, odd, false);
        for (int i = 0; i < kTileCount; ++i) {
            drawTextureCentred(renderer, game.tileTextures[i], kWidth - 32, 192 + 64 * i, i == 4 ? 1 : 2);
            drawTextureCentred(renderer, game.tileTextures[i], 10, 30 + 90 * i, 2);   // across the edge
        }
    };
    const Frame fast = drawn(draw);
    for (SDL_Texture* tile : tiles) SDL_SetTextureBlendMode(tile, SDL_BLENDMODE_BLEND);
    const Frame reference = drawn(draw);
    for (size_t i = 0; i < tiles.size(); ++i) SDL_SetTextureBlendMode(tiles[i], loadedModes[i]);
    expectSame(fast, reference);
}

// --- Kept texts ----------------------------------------------------------------------------

// The straightforward text drawing: rendered for this one draw and destroyed after it.
void drawTextAnew(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, SDL_Color colour,
                  int x, int y, int centred, int scale, int shift) {
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, text.c_str(), colour);
    ASSERT_NE(surface, nullptr);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    const int w = surface->w * scale;
    const int h = surface->h * scale;
    SDL_FreeSurface(surface);
    if (centred == 1) x -= w / 2;
    const SDL_Rect rect = {x + shift, y + shift, w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &rect);
    SDL_DestroyTexture(texture);
}

struct TextDraw {
    bool large;          // fontLarge, else fontSmall
    std::string text;
    SDL_Color colour;    // plain texts only
    int x, y, centred;
    int scale;           // 0: drawPlainText; else drawText at this magnification
};

class KeptTexts : public FastDrawing {
protected:
    TTF_Font* fontOf(const TextDraw& d) const { return d.large ? game.fontLarge : game.fontSmall; }

    void drawKept(const std::vector<TextDraw>& draws) {
        for (const TextDraw& d : draws) {
            if (d.scale == 0) drawPlainText(*app, fontOf(d), d.text, d.colour, d.x, d.y, d.centred);
            else drawText(*app, fontOf(d), d.text, d.x, d.y, d.centred, d.scale);
        }
    }

    void drawAnew(const std::vector<TextDraw>& draws) {
        for (const TextDraw& d : draws) {
            if (d.scale == 0) {
                drawTextAnew(renderer, fontOf(d), d.text, d.colour, d.x, d.y, d.centred, 1, 0);
            } else {
                drawTextAnew(renderer, fontOf(d), d.text, {255, 255, 255, 255}, d.x, d.y, d.centred, d.scale, 0);
                drawTextAnew(renderer, fontOf(d), d.text, {0, 162, 232, 255}, d.x, d.y, d.centred, d.scale, d.scale);
            }
        }
    }

    // Draws one frame both ways and expects the very same pixels.
    void expectFrame(int frame, const std::vector<TextDraw>& draws) {
        app->frames = frame;
        const Frame kept = drawn([&] { drawKept(draws); });
        const Frame anew = drawn([&] { drawAnew(draws); });
        const Difference d = compare(kept, anew);
        EXPECT_EQ(d.pixels, 0) << "frame " << frame << ": the most by " << d.largest << " at (" << d.firstX
                               << ", " << d.firstY << ")";
    }
};

const SDL_Color kWhiteText = {255, 255, 255, 255};
const SDL_Color kRedText = {255, 0, 0, 255};
const SDL_Color kDarkText = {10, 20, 30, 255};

TEST_F(KeptTexts, EveryFrameShowsWhatRenderingAnewWould) {
    // Frame by frame: texts that stay, texts that change, the same text in other colours,
    // fonts and magnifications, and a text coming back after it was dropped.
    struct Step {
        int frame;
        std::vector<TextDraw> draws;
    };
    const Step steps[] = {
        {1, {{true, "strona 1/3", kWhiteText, 640, 648, 1, 0},
             {true, "Zapis 1", kWhiteText, 186, 196, 1, 0},
             {false, "00:12.016", kRedText, 1152, 16, 0, 0},
             {false, "Poziom 3", {}, 640, 216, 1, 3}}},
        // The same texts in another colour, font and magnification in one frame.
        {2, {{true, "strona 1/3", kRedText, 640, 648, 1, 0},
             {false, "strona 1/3", kWhiteText, 640, 600, 1, 0},
             {true, "strona 1/3", kDarkText, 641, 500, 1, 0},
             {false, "Poziom 3", {}, 640, 216, 1, 2},
             {false, "Poziom 3", {}, 101, 300, 0, 1},
             {false, "00:12.033", kRedText, 1152, 16, 0, 0}}},
        // Letters that differ only by a Polish letter; odd widths centred.
        {3, {{true, "Łatwy", kWhiteText, 640, 100, 1, 0},
             {true, "Latwy", kWhiteText, 640, 140, 1, 0},
             {false, "Łatwy", {}, 641, 200, 1, 2},
             {false, "1", kWhiteText, 333, 400, 1, 0},
             {false, "00:12.050", kRedText, 1152, 16, 0, 0}}},
        // Long after: everything kept has been dropped and is rendered again.
        {200, {{true, "strona 1/3", kWhiteText, 640, 648, 1, 0},
               {false, "Poziom 3", {}, 640, 216, 1, 3},
               {true, "Łatwy", kWhiteText, 640, 100, 1, 0}}},
        {201, {{true, "strona 1/3", kWhiteText, 640, 648, 1, 0},
               {false, "Poziom 3", {}, 640, 216, 1, 3}}},
    };
    for (const Step& step : steps) expectFrame(step.frame, step.draws);
}

TEST_F(KeptTexts, TheKeptTextsAreBoundedAndDroppedWhenNotDrawn) {
    app->frames = 10;
    // Far more different texts in one frame than are kept.
    for (int i = 0; i < 2000; ++i)
        drawPlainText(*app, game.fontSmall, std::to_string(i * 7919), kWhiteText, 10, 10, 0);
    EXPECT_LE(keptTextCount(), 512u);
    EXPECT_GT(keptTextCount(), 0u);
    // The first ones were made room for; drawn again they are still right.
    expectFrame(10, {{false, "0", kWhiteText, 500, 300, 0, 0}, {false, "7919", kWhiteText, 500, 330, 0, 0},
                     {false, "15833081", kWhiteText, 500, 360, 0, 0}});

    // A text drawn every frame stays; the others go once 60 frames have passed without them.
    for (int frame = 11; frame <= 80; ++frame) {
        app->frames = frame;
        drawPlainText(*app, game.fontLarge, "zostaje", kWhiteText, 10, 10, 0);
    }
    EXPECT_EQ(keptTextCount(), 1u);

    // A clock changing every frame keeps about a second of its texts, no more.
    for (int frame = 81; frame <= 1000; ++frame) {
        app->frames = frame;
        char clock[16];
        std::snprintf(clock, sizeof clock, "00:%02d.%03d", frame / 60, frame % 60 * 16);
        drawPlainText(*app, game.fontLarge, clock, kRedText, 1152, 16, 0);
    }
    EXPECT_LE(keptTextCount(), 62u);
}

TEST_F(KeptTexts, TextsThatCannotBeRenderedDrawNothing) {
    app->frames = 5;
    const Frame nothing = drawn([] {});
    const Frame drawnEmpty = drawn([&] {
        drawPlainText(*app, game.fontLarge, "", kWhiteText, 100, 100, 0);
        drawText(*app, game.fontLarge, "", 100, 100, 1, 2);
        drawPlainText(*app, nullptr, "bez czcionki", kWhiteText, 100, 100, 0);
        drawText(*app, nullptr, "bez czcionki", 100, 100, 1, 2);
    });
    EXPECT_EQ(compare(nothing, drawnEmpty).pixels, 0);
    EXPECT_EQ(keptTextCount(), 0u);
}

// --- Magnified pictures ----------------------------------------------------------------------

// Every picture of the game, loaded as the game loads it, drawn at the magnifications the
// screens use and beyond, inside the window and across its edges, against the same picture
// stretched by SDL each time.
TEST_F(FastDrawing, EveryPictureMagnifiedLooksAsStretched) {
    namespace fs = std::filesystem;
    const fs::path images = fs::path(imagePath(""));
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(images))
        if (entry.path().extension() == ".png") files.push_back(fs::relative(entry.path(), images).string());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 50u);

    struct Place {
        int x, y, scale;
    };
    const Place places[] = {
        {640, 360, 2}, {640, 360, 6}, {200, 150, 3}, {640, 360, 2},   // again: from the kept copy
        {1270, 10, 2}, {5, 715, 6}, {640, 0, 4}, {0, 360, 5},
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        SDL_Texture* loaded = loadTexture(renderer, imagePath(file));
        SDL_Texture* plain = plainTexture(file);
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(plain, nullptr);
        SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
        SDL_GetTextureBlendMode(loaded, &mode);
        SDL_SetTextureBlendMode(plain, mode);   // opaque pictures are copied; checked above
        for (const Place& place : places) {
            SCOPED_TRACE(testing::Message() << "at " << place.x << ", " << place.y << " scale " << place.scale);
            const Frame fast = drawn([&] { drawTextureCentred(renderer, loaded, place.x, place.y, place.scale); });
            const Frame reference = drawn([&] {
                const SDL_Point size = textureSize(plain);
                const int w = size.x * place.scale, h = size.y * place.scale;
                const SDL_Rect dst = {place.x - w / 2, place.y - h / 2, w, h};
                SDL_RenderCopy(renderer, plain, nullptr, &dst);
            });
            expectSame(fast, reference);
        }
    }
}

// The buttons draw their looks through the same kept copies: the map cards at six times their
// size, the menu buttons at twice, in every state the pointer can give them.
TEST_F(FastDrawing, ButtonsMagnifiedLookAsStretched) {
    struct Case {
        const char* stem;
        int scale;
        int x, y;
    };
    const Case cases[] = {
        {"mapbg", 6, 384, 504}, {"mapbg", 6, 1250, 700}, {"newgameButton", 2, 640, 480},
        {"uiButton32", 1, 48, 48}, {"uiButtonFinished", 2, 640, 556}, {"nextMapButton", 2, 1050, 504},
    };
    const char* const suffixes[4] = {"_d.png", "_u.png", "_p.png", "_g.png"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stem << " at " << c.x << ", " << c.y);
        Button button;
        SDL_Texture* plain[4] = {};
        for (int state = Idle; state <= Disabled; ++state) {
            button.textures[state] = loadTexture(renderer, imagePath(std::string(c.stem) + suffixes[state]));
            plain[state] = plainTexture(std::string(c.stem) + suffixes[state]);
        }
        ASSERT_NE(button.textures[Idle], nullptr);
        const SDL_Point size = textureSize(button.textures[Idle]);
        button.width = size.x;
        button.height = size.y;
        button.scale = c.scale;
        button.x = c.x;
        button.y = c.y;

        for (int state = Idle; state <= Disabled; ++state) {
            if (plain[state] == nullptr) continue;
            SCOPED_TRACE(testing::Message() << "state " << state);
            app->mouseX = state == Idle ? -1000 : c.x;
            app->mouseY = c.y;
            app->leftDown = state == Pressed;
            const Frame fast = drawn([&] {
                button.state = state == Disabled ? Disabled : Idle;
                // The look alone: a button called outside a screen's frame would take the focus.
                const NoFocusHere lookOnly(*app);
                button.updateAndDraw(*app);
            });
            EXPECT_EQ(button.state, state);
            const Frame reference = drawn([&] {
                SDL_BlendMode mode;
                SDL_GetTextureBlendMode(button.textures[state], &mode);
                SDL_SetTextureBlendMode(plain[state], mode);
                const SDL_Point look = textureSize(plain[state]);
                const SDL_Rect dst = {c.x - look.x * c.scale / 2, c.y - look.y * c.scale / 2, look.x * c.scale,
                                      look.y * c.scale};
                SDL_RenderCopy(renderer, plain[state], nullptr, &dst);
            });
            expectSame(fast, reference);
        }
    }
    app->leftDown = false;
}

// --- Levels larger than the window -----------------------------------------------------------

// The tile layer drawn square by square over the whole level, nothing left out: water blocks,
// tiles, the black fringe of odd sizes.
void drawEveryTile(const AppContext& app, const GameMap& map, bool showPieceLetters) {
    const int ox = app.width / 2 - 16 * map.width;
    const int oy = app.height / 2 - 16 * map.height;
    const auto at = [&](SDL_Texture* texture, int cx, int cy) { drawTextureCentred(app.renderer, texture, cx, cy, 1); };
    for (int y = 0; y < map.height; y += 2)
        for (int x = 0; x < map.width; x += 2) at(game.tileTextures[4], ox + 32 * x + 32, oy + 32 * y + 32);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            SDL_Texture* texture = game.tileTextures[0];
            switch (map.tileAt(x, y)) {
                case '#': texture = x % 2 == 0 ? game.tileTextures[1] : game.bricks2; break;
                case '.': texture = game.tileTextures[5]; break;
                case 'D': texture = game.tileTextures[3]; break;
                case 'T': texture = game.tileTextures[6]; break;
                case 'W': texture = nullptr; break;
                case 'B': texture = game.tileTextures[showPieceLetters ? 2 : 0]; break;
                case 'P': texture = game.tileTextures[showPieceLetters ? 7 : 0]; break;
                default: break;
            }
            at(texture, ox + 32 * x + 16, oy + 32 * y + 16);
        }
    }
    if (map.height % 2 != 0)
        for (int x = 0; x <= map.width; ++x) at(game.tileTextures[5], ox + 32 * x + 16, oy + 32 * map.height + 16);
    if (map.width % 2 != 0)
        for (int y = 0; y <= map.height; ++y) at(game.tileTextures[5], ox + 32 * map.width + 16, oy + 32 * y + 16);
}

TEST_F(FastDrawing, LevelsLargerThanTheWindowDrawOnlyWhatShowsTheSame) {
    struct Case {
        const char* what;
        int width, height;
        int bigTile;   // side of a replacement picture for the target tile, 0 to keep it
    };
    const Case cases[] = {
        {"a campaign-sized level", 16, 10, 0},
        {"odd sizes that fit", 29, 19, 0},
        {"far larger than the window", 200, 150, 0},
        {"far larger, odd sizes", 201, 151, 0},
        {"wide and flat", 999, 3, 0},
        {"narrow and tall", 3, 601, 0},
        {"just over the window", 41, 23, 0},
        {"with a picture larger than a square", 121, 77, 150},
    };
    const std::string letters = " #BDW.TP";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameMap map = openLevel(c.width, c.height, 1, 1);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                map.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] =
                    letters[static_cast<size_t>((x * 7 + y * 5 + x * y) % 8)];
        SDL_Texture* target = game.tileTextures[6];
        if (c.bigTile > 0) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.bigTile, c.bigTile, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 250, 120, 0, 160));
            game.tileTextures[6] = SDL_CreateTextureFromSurface(renderer, surface);
            SDL_FreeSurface(surface);
        }
        for (bool showPieceLetters : {false, true}) {
            const Frame fast = drawn([&] { drawTiles(*app, map, showPieceLetters); });
            const Frame reference = drawn([&] { drawEveryTile(*app, map, showPieceLetters); });
            const Difference d = compare(fast, reference);
            EXPECT_EQ(d.pixels, 0) << "the most by " << d.largest << " at (" << d.firstX << ", " << d.firstY << ")";
        }
        game.tileTextures[6] = target;
    }
}

// Boxes are found through the map's index over the squares in view: the picture must be the one
// of drawing every box, with sliding boxes that reach in from squares outside the view, sunk
// boxes, boxes resting on sunk ones, and box pictures larger than a square.
TEST_F(FastDrawing, BoxesOfLevelsLargerThanTheWindowDrawOnlyWhatShowsTheSame) {
    struct Case {
        const char* what;
        int width, height;
        int boxPicture;   // side of a replacement box picture, 0 to keep it
    };
    const Case cases[] = {
        {"a campaign-sized level", 16, 10, 0},
        {"just over the window", 41, 23, 0},
        {"far larger than the window", 200, 150, 0},
        {"far larger, odd sizes", 201, 151, 0},
        {"with a box picture larger than a square", 121, 77, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameMap map = openLevel(c.width, c.height, c.width / 2, c.height / 2);
        for (int y = 1; y < c.height - 1; ++y) {
            for (int x = 1; x < c.width - 1; ++x) {
                if ((x * 3 + y * 5) % 4 != 0) continue;
                map.boxStartX.push_back(x);
                map.boxStartY.push_back(y);
                // Now and then a second box on the same square, to rest on a sunk one.
                if ((x + y) % 11 == 0) {
                    map.boxStartX.push_back(x);
                    map.boxStartY.push_back(y);
                }
            }
        }
        map.resetToStart();
        for (int32_t i = 0; i < map.boxCount; ++i) {
            if (i % 5 == 0) map.boxSunk[i] = 1;
            if (i % 7 == 0) {
                map.boxStep[i] = 1 + i % 31;
                map.boxDirection[i] = i % 4;
                map.markSliding(i);
            }
        }
        SDL_Texture* box = game.tileTextures[2];
        if (c.boxPicture > 0) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.boxPicture, c.boxPicture, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 20, 160, 90, 140));
            game.tileTextures[2] = SDL_CreateTextureFromSurface(renderer, surface);
            SDL_FreeSurface(surface);
        }
        // Without its index the map's boxes are drawn one and all.
        GameMap unindexed = map;
        unindexed.firstBoxOnSquare.clear();
        ASSERT_FALSE(unindexed.boxIndexFits());
        const Frame fast = drawn([&] { drawBoxesAndPlayer(*app, map); });
        const Frame reference = drawn([&] { drawBoxesAndPlayer(*app, unindexed); });
        const Difference d = compare(fast, reference);
        EXPECT_EQ(d.pixels, 0) << "the most by " << d.largest << " at (" << d.firstX << ", " << d.firstY << ")";
        if (c.boxPicture > 0) SDL_DestroyTexture(game.tileTextures[2]);
        game.tileTextures[2] = box;
    }
}

}  // namespace
