// The frame loop's dispatcher (screen changes, framesInScene, music) and text drawing,
// driven through the harness with the real frame step; and the choice of renderer.
#include "app/audio.h"
#include "app/game_state.h"
#include "app/renderer_choice.h"
#include "maps/map_library.h"
#include "tests/harness.h"
#include "ui/text.h"

#include <gtest/gtest.h>
#include <SDL_ttf.h>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace {

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        harness::enterTempWorkDir();
        app = &harness::start();
    }
    AppContext* app = nullptr;
};

std::vector<std::string> musicSince(size_t from) {
    std::vector<std::string> music;
    for (size_t i = from; i < audioLog.size(); ++i)
        if (audioLog[i].rfind("music:", 0) == 0) music.push_back(audioLog[i]);
    return music;
}

TEST_F(Shell, StartsAtTheMainMenuWithTheMenuTrack) {
    EXPECT_EQ(game.currentScene, MainMenu);
    EXPECT_EQ(game.previousScene, -1);
    EXPECT_EQ(game.framesInScene, 0);
    harness::runFrames(1);
    EXPECT_EQ(musicSince(0), std::vector<std::string>{"music:music_menu"});
    EXPECT_EQ(game.framesInScene, 1);
    EXPECT_EQ(game.previousScene, -1);  // caught up only on the second frame
    harness::runFrames(1);
    EXPECT_EQ(game.previousScene, MainMenu);
    harness::runFrames(5);
    EXPECT_EQ(musicSince(0).size(), 1u);  // not restarted
    EXPECT_EQ(game.framesInScene, 7);
}

// Switching screens between frames is what a screen does when it writes currentScene during
// its frame: the dispatcher's increment has already run when the next frame begins.
TEST_F(Shell, SwitchesSeenOnLaterFramesAndOnFirstFramesOnlyWithMinusOne) {
    harness::runFrames(3);
    const size_t mark = audioLog.size();

    // A switch on a second or later frame is seen; menu to training changes no music.
    game.currentScene = Training;
    harness::runFrames(1);
    EXPECT_EQ(game.framesInScene, 1);
    EXPECT_EQ(game.previousScene, MainMenu);

    // Switch during training's first frame without -1: the continue screen starts at 1.
    game.currentScene = Continue;
    harness::runFrames(1);
    EXPECT_EQ(game.framesInScene, 2) << "the new screen's first frame is skipped";

    // The same with -1 written: the new screen starts at 0.
    harness::runFrames(1);
    game.currentScene = MainMenu;
    harness::runFrames(1);  // first frame of the main menu
    game.currentScene = Training;
    game.framesInScene = 0;  // as if -1 was written before the dispatcher's increment
    harness::runFrames(1);
    EXPECT_EQ(game.framesInScene, 1) << "the new screen ran its first frame";
    EXPECT_TRUE(musicSince(mark).empty()) << "menu screens share the menu track";
}

TEST_F(Shell, RestartWithoutChangeRunsTheFirstFrameAgain) {
    harness::runFrames(5);
    const size_t mark = audioLog.size();
    game.framesInScene = 0;  // -1 written during a frame, after the increment
    harness::runFrames(1);
    EXPECT_EQ(game.framesInScene, 1);
    EXPECT_TRUE(musicSince(mark).empty());
}

TEST_F(Shell, UnknownSceneDrawsABlackFrameAndCountersAdvance) {
    harness::runFrames(2);
    game.currentScene = 42;
    harness::runFrames(3);
    EXPECT_EQ(game.framesInScene, 3);
    const std::vector<uint32_t> pixels = harness::readPixels();
    for (uint32_t pixel : pixels) ASSERT_EQ(pixel & 0xFFFFFFu, 0u);
}

TEST_F(Shell, GameMusicOnEnteringAndMenuMusicOnLeavingTheGame) {
    harness::writeTextFile("Maps/a.map",
                           "name=A\r\nwidth=3\r\nheight=3\r\ntcount=1\r\nbcount=1\r\ndifficulty=0\r\n"
                           "difficultylevel=1\r\ntimelimit=60\r\nmapstart\r\n###\r\nPBT\r\n###\r\nmapend\r\neof\r\n");
    harness::writeTextFile("Maps/b.map", harness::readTextFile("Maps/a.map"));
    loadMapLibrary("Maps");
    ASSERT_EQ(mapLibrary.count, 2);
    mapLibrary.currentIndex = 0;
    game.gameMode = Campaign;
    game.activeSaveIndex = -1;
    harness::runFrames(2);
    const size_t mark = audioLog.size();
    game.currentScene = Game;
    harness::runFrames(3);
    EXPECT_EQ(musicSince(mark), std::vector<std::string>{"music:music_game"});
    game.currentScene = DifficultyUp;
    mapLibrary.currentIndex = 1;
    harness::runFrames(2);
    game.currentScene = Game;
    harness::runFrames(2);
    EXPECT_EQ(musicSince(mark),
              (std::vector<std::string>{"music:music_game", "music:music_menu", "music:music_game"}));
}

struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
};

Box boundsOf(const std::vector<uint32_t>& pixels, int width, uint32_t rgb) {
    Box box;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if ((pixels[i] & 0xFFFFFFu) != rgb) continue;
        const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        box.minX = std::min(box.minX, x);
        box.minY = std::min(box.minY, y);
        box.maxX = std::max(box.maxX, x);
        box.maxY = std::max(box.maxY, y);
    }
    return box;
}

// Ink bounds of the text as the solid renderer draws it, in surface pixels.
Box inkOf(TTF_Font* font, const char* text, int* surfaceWidth) {
    SDL_Surface* s = TTF_RenderUTF8_Solid(font, text, SDL_Color{255, 255, 255, 255});
    Box box;
    *surfaceWidth = s->w;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x) {
            const uint32_t p = static_cast<uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x];
            if ((p >> 24) == 0) continue;
            box.minX = std::min(box.minX, x);
            box.minY = std::min(box.minY, y);
            box.maxX = std::max(box.maxX, x);
            box.maxY = std::max(box.maxY, y);
        }
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    return box;
}

TEST_F(Shell, DrawTextPlacesTheWhiteEdgeOneScaleUnitUpAndLeft) {
    const uint32_t white = 0xFFFFFF, blue = 0x00A2E8;
    for (int scale : {1, 2, 3}) {
        for (int centred : {0, 1}) {
            SCOPED_TRACE(scale * 10 + centred);
            SDL_SetRenderDrawColor(app->renderer, 0, 0, 0, 255);
            SDL_RenderClear(app->renderer);
            drawText(*app, game.fontSmall, "HI", 400, 300, centred, scale);
            const std::vector<uint32_t> pixels = harness::readPixels();
            const Box whiteBox = boundsOf(pixels, app->width, white);
            const Box blueBox = boundsOf(pixels, app->width, blue);
            ASSERT_FALSE(whiteBox.empty());
            ASSERT_FALSE(blueBox.empty());
            int surfaceWidth = 0;
            const Box ink = inkOf(game.fontSmall, "HI", &surfaceWidth);
            const int left = centred == 1 ? 400 - (surfaceWidth * scale) / 2 : 400;
            EXPECT_EQ(whiteBox.minX, left + ink.minX * scale);
            EXPECT_EQ(whiteBox.minY, 300 + ink.minY * scale);
            EXPECT_EQ(blueBox.minX, whiteBox.minX + scale);
            EXPECT_EQ(blueBox.minY, whiteBox.minY + scale);
            EXPECT_EQ(blueBox.maxX, left + (ink.maxX + 1) * scale - 1 + scale);
            EXPECT_EQ(blueBox.maxY, 300 + (ink.maxY + 1) * scale - 1 + scale);
        }
    }
}

TEST_F(Shell, DrawPlainTextCentresOnTheIntegerHalf) {
    SDL_SetRenderDrawColor(app->renderer, 0, 0, 0, 255);
    SDL_RenderClear(app->renderer);
    drawPlainText(*app, game.fontLarge, "Zapisano", SDL_Color{255, 0, 0, 255}, 640, 100, 1);
    const std::vector<uint32_t> pixels = harness::readPixels();
    int surfaceWidth = 0;
    const Box ink = inkOf(game.fontLarge, "Zapisano", &surfaceWidth);
    const Box red = boundsOf(pixels, app->width, 0xFF0000);
    EXPECT_EQ(red.minX, 640 - surfaceWidth / 2 + ink.minX);
    EXPECT_EQ(red.minY, 100 + ink.minY);
}

TEST_F(Shell, PolishLettersHaveRealGlyphs) {
    for (Uint32 letter : {0x141u /* Ł */, 0x105u, 0x119u, 0x107u, 0x144u, 0xF3u, 0x15Bu, 0x17Au, 0x17Cu}) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(game.fontSmall, letter)) << letter;
    }
    // "Ł" is drawn as its own glyph: neither a plain "L" nor the missing-glyph box.
    auto pixelsOf = [&](const char* text) {
        SDL_SetRenderDrawColor(app->renderer, 0, 0, 0, 255);
        SDL_RenderClear(app->renderer);
        drawPlainText(*app, game.fontLarge, text, SDL_Color{255, 255, 255, 255}, 100, 100, 0);
        return harness::readPixels();
    };
    const auto withL = pixelsOf("Łatwy");
    EXPECT_NE(withL, pixelsOf("Latwy"));
    EXPECT_NE(withL, pixelsOf("\xEE\x80\x80" "atwy"));  // U+E000 has no glyph
}

}  // namespace

// The GL drivers that draw on the processor, told from real GL_RENDERER strings of hardware
// drivers (one of which also names LLVM, its shader compiler).
TEST(RendererChoice, SoftwareRasterizersAreToldFromHardwareDrivers) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSoftwareRasterizer(c.name), c.software) << c.name;
}

// A display that never answers: the question gets no name back, at once, and leaves no child
// behind; nothing is chosen for SDL.
TEST(RendererChoice, AProbeWithoutADisplayAnswersNothingAndLeavesNoChild) {
    const std::string savedDriver = SDL_getenv("SDL_VIDEODRIVER") != nullptr ? SDL_getenv("SDL_VIDEODRIVER") : "";
    const char* savedDisplay = SDL_getenv("DISPLAY");
    const std::string display = savedDisplay != nullptr ? savedDisplay : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", ":4321", 1);
    unsetenv("SDL_RENDER_DRIVER");
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    RendererProbe probe = startRendererProbe();
    ASSERT_GT(probe.pid, 0);
    const int child = probe.pid;
    const Uint64 start = SDL_GetTicks64();
    EXPECT_EQ(applyRendererChoice(probe), "");
    EXPECT_LT(SDL_GetTicks64() - start, 2000u);
    EXPECT_EQ(probe.pid, -1);
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1);   // already reaped
    EXPECT_EQ(SDL_GetHint(SDL_HINT_RENDER_DRIVER), nullptr);
    setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    if (savedDisplay != nullptr) setenv("DISPLAY", display.c_str(), 1);
    else unsetenv("DISPLAY");

    // Asked for an off-screen driver (as the harness is), no question is put at all.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    RendererProbe none = startRendererProbe();
    EXPECT_EQ(none.pid, -1);
    EXPECT_EQ(finishRendererProbe(none), "");
    setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
}
