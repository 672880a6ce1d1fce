// The Assets tree the build generates: every file the game loads is there and loads, each
// picture has the size its screen draws it at (frames with see-through insides, buttons that
// fit their rows, cards that hold the rows and buttons printed over them), only the palette's
// colours are used, the light meets the darkness without a seam, and the sounds are clean
// 44.1 kHz 16-bit files whose music loops start and end on silence.
#include "tests/harness.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string assets() { return harness::sourceDir() + "/Assets"; }

// A picture as RGBA values, row by row.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;   // 0xRRGGBBAA
    bool loaded() const { return w > 0; }
    uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
    uint8_t alpha(int x, int y) const { return uint8_t(at(x, y) & 0xff); }
};

Picture load(const std::string& relative) {
    Picture p;
    SDL_Surface* s = IMG_Load((assets() + "/imgs/" + relative).c_str());
    if (s == nullptr) return p;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(s);
    p.w = c->w;
    p.h = c->h;
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x)
            p.px.push_back(static_cast<const uint32_t*>(c->pixels)[y * (c->pitch / 4) + x]);
    SDL_FreeSurface(c);
    return p;
}

const char* const kLooks[4] = {"_d", "_u", "_p", "_g"};

// The 24 colours of the art direction.
const std::set<uint32_t> kPalette = {
    0x0b0d14, 0x1b1f2e, 0x2c3347, 0x46506b, 0x6b7590, 0x9aa3b8, 0xc8cede, 0xf2f4f8,
    0x0e2a47, 0x17456e, 0x2573a1, 0x4fa3c7, 0x3d2414, 0x6b3f1f, 0x9c6230, 0xc98f4a,
    0x4a1f1f, 0x7a3328, 0xa8503a, 0xe8c547, 0x59b35f, 0xd9483b, 0x8f5fbf, 0xf0e6c8};

// Every picture file the game loads, relative to Assets/imgs.
std::vector<std::string> allPictures() {
    std::vector<std::string> files = {
        "logo.png", "backOverlay.png", "usermapsOverlay.png", "usermapsPlus.png",
        "congratulationsButton.png", "congratulationsHeader.png", "congratulationsArrow.png",
        "difficultyBanner.png", "difficulty1.png", "difficulty2.png", "difficulty3.png",
        "pauseOverlay.png", "restartOverlay.png", "blackDot.png", "levelFinished.png",
        "levelFailure.png", "levelPause.png", "trainingFinished.png", "trainingPause.png",
        "levelWaterFailure.png", "customFinished.png", "customPause.png", "customExitSave.png",
        "editorExitSave.png",
        "maptextures/concrete.png", "maptextures/bricks.png", "maptextures/box.png",
        "maptextures/waterbox.png", "maptextures/water.png", "maptextures/black.png",
        "maptextures/target.png", "maptextures/dummyPlayer.png", "maptextures/bricks2.png",
        "light.png", "darkness.png", "scoretable/tableentry.png", "scoretable/tableheader.png",
        "scoretable/medal1.png", "scoretable/medal2.png", "scoretable/medal3.png",
        "editorOverlay.png", "tileOverlay.png", "playerTextures/1.png", "playerTextures/2.png",
        "playerTextures/3.png", "hintOverlay.png", "checkOverlay.png", "hintBox.png",
        "hintStand.png", "hintArrow.png", "collectionFinished.png", "collectionPause.png"};
    for (const char* stem : {"trainingButton", "newgameButton", "continueButton", "usermapsButton",
                             "collectionsButton", "uiButton32", "prevMapButton", "nextMapButton", "uiButtonFinished"})
        for (const char* look : kLooks) files.push_back(std::string(stem) + look + ".png");
    for (const char* stem : {"mapbg", "scoretable/floppy"})
        for (int look = 0; look < 3; ++look) files.push_back(std::string(stem) + kLooks[look] + ".png");
    return files;
}

TEST(Assets, EveryPictureLoadsAndUsesOnlyThePalette) {
    for (const std::string& file : allPictures()) {
        SCOPED_TRACE(file);
        const Picture p = load(file);
        ASSERT_TRUE(p.loaded());
        if (file == "light.png" || file == "darkness.png") continue;   // partial opacity, below
        int offPalette = 0;
        for (uint32_t v : p.px) {
            const uint32_t a = v & 0xff;
            if (a == 0) continue;
            if (a != 255 || kPalette.count(v >> 8) == 0) ++offPalette;
        }
        EXPECT_EQ(offPalette, 0);
    }
    EXPECT_TRUE(fs::exists(assets() + "/icon.png"));
}

// Sizes worked out from the drawing positions at 1280 by 720.
TEST(Assets, PicturesFitWhereTheScreensDrawThem) {
    struct Fit {
        const char* file;
        int minW, maxW, minH, maxH;
        const char* why;
    };
    const Fit fits[] = {
        {"uiButton32_d.png", 32, 32, 32, 32, "corner and action buttons, the editor palette at 2x"},
        {"mapbg_d.png", 36, 42, 40, 56, "scale 6 in a 256-pixel column, frame above the page label"},
        {"uiButtonFinished_d.png", 60, 108, 16, 32, "scale 2, three in a row 220 pixels apart"},
        {"trainingButton_d.png", 60, 140, 14, 24, "scale 2, centres 48 pixels apart"},
        {"newgameButton_d.png", 60, 140, 14, 24, "scale 2, centres 48 pixels apart"},
        {"continueButton_d.png", 60, 140, 14, 24, "scale 2, centres 48 pixels apart"},
        {"usermapsButton_d.png", 60, 140, 14, 24, "scale 2, centres 48 pixels apart"},
        {"scoretable/floppy_d.png", 12, 20, 12, 20, "scale 2 in a 40-pixel score column"},
        {"scoretable/tableentry.png", 546, 600, 16, 20, "scale 2, rows 40 apart, medal at -530"},
        {"scoretable/tableheader.png", 546, 600, 16, 44, "scale 2, first row centre 64 below it"},
        {"scoretable/medal1.png", 8, 20, 8, 20, "scale 2 inside a 40-pixel row"},
        {"editorOverlay.png", 320, 320, 240, 240, "drawn centred at (160, 120)"},
        {"light.png", 256, 256, 256, 256, "the lit square around the player"},
        {"darkness.png", 1, 1, 1, 1, "stretched 256 times"},
        {"maptextures/water.png", 64, 64, 64, 64, "blocks of 2 by 2 squares"},
        {"prevMapButton_d.png", 8, 30, 16, 60, "scale 2 at 410 left of the centre, beside the cards"},
        {"logo.png", 100, 300, 30, 90, "scale 2 centred at a quarter of the height"},
        {"difficulty1.png", 120, 216, 120, 264, "inside the map card at 1x"},
    };
    for (const Fit& f : fits) {
        SCOPED_TRACE(std::string(f.file) + ": " + f.why);
        const Picture p = load(f.file);
        ASSERT_TRUE(p.loaded());
        EXPECT_GE(p.w, f.minW);
        EXPECT_LE(p.w, f.maxW);
        EXPECT_GE(p.h, f.minH);
        EXPECT_LE(p.h, f.maxH);
    }
    for (const char* tile : {"concrete", "bricks", "bricks2", "box", "waterbox", "black", "target", "dummyPlayer"}) {
        const Picture p = load(std::string("maptextures/") + tile + ".png");
        EXPECT_EQ(p.w, 32) << tile;
        EXPECT_EQ(p.h, 32) << tile;
    }
    // The result buttons must not touch each other in their row (220 apart at scale 2).
    EXPECT_LT(load("uiButtonFinished_d.png").w * 2, 220);
    // The map cards must not touch (256 apart at scale 6).
    EXPECT_LT(load("mapbg_d.png").w * 6, 256);
}

// The overlay cards are drawn at 2x centred on the window; the game prints its rows from 122
// above the centre to 112 below it (and 150 to the right), puts the result buttons 196 below
// the centre (220 to either side) and the pause card's corner button at (+325, -206).
TEST(Assets, OverlayCardsHoldTheirRowsAndButtons) {
    const Picture button = load("uiButtonFinished_d.png");
    for (const char* card : {"levelFinished", "levelFailure", "levelPause", "trainingFinished",
                             "trainingPause", "levelWaterFailure", "customFinished", "customPause"}) {
        SCOPED_TRACE(card);
        const Picture p = load(std::string(card) + ".png");
        ASSERT_TRUE(p.loaded());
        EXPECT_GE(p.w, 325 + 16) << "half width on screen reaches the corner button";
        EXPECT_GE(p.w, 220 + button.w) << "reaches the outer result buttons";
        EXPECT_GE(p.h, 196 + button.h) << "half height on screen reaches the result buttons";
        EXPECT_GE(p.h, 206 + 16);
        EXPECT_LE(p.w, 640) << "fits the 1280-pixel window at 2x";
        EXPECT_LE(p.h, 360) << "fits the 720-pixel window at 2x";
        // Opaque where the values are printed, so they read on the card and not on the level.
        EXPECT_EQ(p.alpha(p.w / 2 + 5, (p.h * 2 - 122 * 2 + 24) / 4), 255);
    }
    for (const char* file : {"customExitSave.png", "editorExitSave.png"}) {
        SCOPED_TRACE(file);
        const Picture prompt = load(file);
        EXPECT_GE(prompt.h, 64 + button.h);
        EXPECT_GE(prompt.w, 220 + button.w);
    }
}

// A frame that other pictures show through keeps its inside fully transparent in every look.
TEST(Assets, FramesAreSeeThroughAndTheirLooksDiffer) {
    struct Frame {
        const char* stem;
        int looks;
        SDL_Rect inside;   // must be transparent in every look
    };
    const Frame frames[] = {
        {"uiButton32", 4, {6, 6, 20, 20}},          // the 20 by 20 icons drawn over it
        {"uiButtonFinished", 4, {6, 6, 84, 14}},    // the labels printed on the cards
        {"mapbg", 3, {4, 5, 32, 40}},               // previews, actions, difficulty pictures
    };
    for (const Frame& f : frames) {
        std::vector<std::vector<uint32_t>> seen;
        for (int look = 0; look < f.looks; ++look) {
            SCOPED_TRACE(std::string(f.stem) + kLooks[look]);
            const Picture p = load(std::string(f.stem) + kLooks[look] + ".png");
            ASSERT_TRUE(p.loaded());
            int visible = 0;
            for (int y = f.inside.y; y < f.inside.y + f.inside.h; ++y)
                for (int x = f.inside.x; x < f.inside.x + f.inside.w; ++x) visible += p.alpha(x, y) != 0;
            EXPECT_EQ(visible, 0);
            seen.push_back(p.px);
        }
        for (size_t a = 0; a < seen.size(); ++a)
            for (size_t b = a + 1; b < seen.size(); ++b) EXPECT_NE(seen[a], seen[b]) << f.stem << " looks " << a << " and " << b;
    }
    for (const char* stem : {"trainingButton", "newgameButton", "continueButton", "usermapsButton",
                             "collectionsButton", "prevMapButton", "nextMapButton", "scoretable/floppy"}) {
        const int looks = std::string(stem) == "scoretable/floppy" ? 3 : 4;
        std::vector<std::vector<uint32_t>> seen;
        for (int look = 0; look < looks; ++look) seen.push_back(load(std::string(stem) + kLooks[look] + ".png").px);
        for (int a = 0; a < looks; ++a)
            for (int b = a + 1; b < looks; ++b) EXPECT_NE(seen[a], seen[b]) << stem << " looks " << a << " and " << b;
    }
}

// The light is clear in the middle and reaches exactly the darkness at the square's edge,
// growing darker outward without steps backwards, so the seam cannot be seen.
TEST(Assets, LightMeetsTheDarknessWithoutASeam) {
    const Picture dark = load("darkness.png");
    const Picture light = load("light.png");
    ASSERT_TRUE(dark.loaded() && light.loaded());
    const uint32_t d = dark.at(0, 0);
    const uint8_t a = d & 0xff;
    EXPECT_GT(a, 127) << "dark enough for the lamp to matter";
    EXPECT_LT(a, 255) << "the level stays faintly visible";
    EXPECT_EQ(d >> 8, 0x0b0d14u) << "the darkest colour of the palette";
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(light.at(i, 0), d);
        EXPECT_EQ(light.at(i, 255), d);
        EXPECT_EQ(light.at(0, i), d);
        EXPECT_EQ(light.at(255, i), d);
    }
    EXPECT_EQ(light.alpha(128, 128), 0);
    EXPECT_EQ(light.alpha(127, 127), 0);
    for (int x = 128; x < 255; ++x) EXPECT_LE(light.alpha(x, 128), light.alpha(x + 1, 128)) << x;
    for (int k = 128; k < 255; ++k) EXPECT_LE(light.alpha(k, k), light.alpha(k + 1, k + 1)) << k;
    for (uint32_t v : light.px) {
        if ((v & 0xff) != 0) {
            EXPECT_EQ(v >> 8, 0x0b0d14u);
        }
    }
}

TEST(Assets, TilesAreDistinctAndFiguresAnimate) {
    std::vector<std::vector<uint32_t>> tiles;
    for (const char* tile : {"concrete", "bricks", "box", "waterbox", "black", "target", "dummyPlayer", "bricks2"})
        tiles.push_back(load(std::string("maptextures/") + tile + ".png").px);
    for (size_t a = 0; a < tiles.size(); ++a)
        for (size_t b = a + 1; b < tiles.size(); ++b) EXPECT_NE(tiles[a], tiles[b]) << a << " " << b;
    // Tiles that the editor draws on the water background are opaque where they must hide it.
    for (const char* tile : {"concrete", "bricks", "bricks2", "black", "target", "dummyPlayer", "water"}) {
        const Picture p = load(std::string("maptextures/") + tile + ".png");
        EXPECT_TRUE(std::all_of(p.px.begin(), p.px.end(), [](uint32_t v) { return (v & 0xff) == 255; })) << tile;
    }

    std::vector<Picture> sheets;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const Picture p = load("playerTextures/" + std::to_string(n) + ".png");
        ASSERT_TRUE(p.loaded());
        EXPECT_EQ(p.w % 32, 0);
        EXPECT_EQ(p.h, 64) << "row 0 pushing, row 1 walking";
        EXPECT_GE(p.w / 32, 4) << "enough columns for a smooth step";
        // Every cell shows the figure, and the cells of a row are not all the same.
        for (int row = 0; row < 2; ++row) {
            std::set<std::vector<uint32_t>> distinct;
            for (int col = 0; col < p.w / 32; ++col) {
                std::vector<uint32_t> cell;
                int visible = 0;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x) {
                        cell.push_back(p.at(col * 32 + x, row * 32 + y));
                        visible += p.alpha(col * 32 + x, row * 32 + y) != 0;
                    }
                EXPECT_GT(visible, 150) << "row " << row << " column " << col;
                distinct.insert(cell);
            }
            EXPECT_GE(distinct.size(), 3u) << "row " << row;
        }
        sheets.push_back(p);
    }
    EXPECT_NE(sheets[0].px, sheets[1].px);
    EXPECT_NE(sheets[1].px, sheets[2].px);
    EXPECT_NE(sheets[0].px, sheets[2].px);
}

// The font: Carlito under the game's name, with its licence, and every Polish letter.
TEST(Assets, FontHasThePolishLetters) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont((assets() + "/Calibri.ttf").c_str(), 16);
    ASSERT_NE(font, nullptr);
    for (uint32_t c : {0x104u, 0x105u, 0x106u, 0x107u, 0x118u, 0x119u, 0x141u, 0x142u, 0x143u, 0x144u,
                       0xD3u, 0xF3u, 0x15Au, 0x15Bu, 0x179u, 0x17Au, 0x17Bu, 0x17Cu})
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << std::hex << c;
    TTF_CloseFont(font);
    TTF_Quit();
    std::ifstream licence(assets() + "/Calibri-LICENSE.txt");
    const std::string text((std::istreambuf_iterator<char>(licence)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("OFL"), std::string::npos);
}

struct Wav {
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<int16_t> samples;   // interleaved
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

Wav readWav(const std::string& path) {
    Wav w;
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    auto u16 = [&](size_t o) { return uint16_t(uint8_t(b[o]) | (uint8_t(b[o + 1]) << 8)); };
    auto u32 = [&](size_t o) { return uint32_t(u16(o)) | (uint32_t(u16(o + 2)) << 16); };
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::string id = b.substr(pos, 4);
        const uint32_t size = u32(pos + 4);
        if (id == "fmt ") {
            w.format = u16(pos + 8);
            w.channels = u16(pos + 10);
            w.rate = int(u32(pos + 12));
            w.bits = u16(pos + 22);
        } else if (id == "data") {
            for (size_t i = 0; i + 1 < size && pos + 8 + i + 1 < b.size(); i += 2) w.samples.push_back(int16_t(u16(pos + 8 + i)));
        }
        pos += 8 + size + (size & 1);
    }
    return w;
}

TEST(Assets, SoundsAreCleanAndMusicLoopsOnSilence) {
    struct Sound {
        const char* file;
        bool music;
        double minSeconds, maxSeconds;
    };
    const Sound sounds[] = {
        {"music/music_menu.wav", true, 30.0, 40.0},  {"music/music_game.wav", true, 30.0, 40.0},
        {"effects/effect_splash.wav", false, 0.2, 1.5}, {"effects/effect_slide.wav", false, 0.05, 0.3},
        {"effects/effect_win.wav", false, 0.3, 2.0},  {"effects/effect_tick.wav", false, 0.015, 0.05},
    };
    for (const Sound& s : sounds) {
        SCOPED_TRACE(s.file);
        const Wav w = readWav(assets() + "/audio/" + s.file);
        ASSERT_GT(w.frames(), 0u);
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        if (s.music) {
            EXPECT_EQ(w.channels, 2);
        }
        const double seconds = double(w.frames()) / w.rate;
        EXPECT_GE(seconds, s.minSeconds);
        EXPECT_LE(seconds, s.maxSeconds);
        // Both ends at silence: no click when an effect starts or stops, none at the loop point.
        for (int c = 0; c < w.channels; ++c) {
            EXPECT_EQ(w.samples[c], 0);
            EXPECT_EQ(w.samples[w.samples.size() - w.channels + c], 0);
        }
        // Soft edges: a fade, not a jump, over the first and last few samples.
        const size_t edgeSamples = size_t(8 * w.channels);
        int edge = 0;
        for (size_t i = 0; i < edgeSamples; ++i)
            edge = std::max({edge, std::abs(int(w.samples[i])), std::abs(int(w.samples[w.samples.size() - 1 - i]))});
        EXPECT_LT(edge, 1000);
        // Well below clipping.
        int peak = 0;
        for (int16_t v : w.samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LT(peak, 26000);
        EXPECT_GT(peak, 3000) << "audible";
    }
}

// The loader's own calls accept every sound.
TEST(Assets, MixerLoadsEverySound) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    for (const char* m : {"music_menu", "music_game"}) {
        Mix_Music* music = Mix_LoadMUS((assets() + "/audio/music/" + m + ".wav").c_str());
        EXPECT_NE(music, nullptr) << m << ": " << Mix_GetError();
        if (music != nullptr) Mix_FreeMusic(music);
    }
    for (const char* e : {"effect_splash", "effect_slide", "effect_win", "effect_tick"}) {
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile((assets() + "/audio/effects/" + e + ".wav").c_str(), "rb"), 1);
        EXPECT_NE(chunk, nullptr) << e << ": " << Mix_GetError();
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_Quit();
}

TEST(Assets, WholeTreeStaysSmall) {
    uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets()))
        if (entry.is_regular_file()) total += entry.file_size();
    EXPECT_LT(total, 15u * 1024 * 1024);
}

}  // namespace
