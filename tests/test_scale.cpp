// The interface scale: which scale a window gets, the pictures of the main menu and of a level
// at 2x against the 1x pictures magnified twice (texts apart: they are rendered at the larger
// size, not magnified), and clicks at 2x landing on the buttons they land on at 1x.
#include "tests/test_game_support.h"

#include "app/layout.h"
#include "ui/draw_record.h"
#include "ui/text.h"

using namespace gametest;

namespace {

TEST(InterfaceScale, LargestWholeFactorAtWhichTheLayoutFits) {
    struct Case {
        int w, h, maxScale, scale;
    };
    const Case cases[] = {
        {1280, 720, 0, 1},  {2559, 1439, 0, 1}, {2560, 1440, 0, 2}, {2560, 1439, 0, 1},
        {3000, 1440, 0, 2}, {3839, 2160, 0, 2}, {3840, 2160, 0, 3}, {7680, 4320, 0, 6},
        {5120, 1440, 0, 2},  // as wide as two, as high as one and a half: the height decides
        {1024, 600, 0, 1},   // smaller than the layout: never below 1
        {3840, 2160, 1, 1},  // scale=1 of the settings
        {3840, 2160, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(interfaceScaleFor(c.w, c.h, c.maxScale), c.scale) << c.w << " x " << c.h << " max " << c.maxScale;
}

TEST(InterfaceScale, MousePositionsMapBackToLayoutUnits) {
    AppContext app;
    // 2x on a plain window: window coordinates are pixels.
    app.scale = 2;
    app.pixelWidth = app.pointWidth = 2560;
    app.pixelHeight = app.pointHeight = 1440;
    SDL_Point p = layoutPoint(app, 1281, 719);
    EXPECT_EQ(p.x, 640);
    EXPECT_EQ(p.y, 359);
    // A HiDPI window of 1280 by 720 points and 2560 by 1440 pixels: points are pixels halved.
    app.pointWidth = 1280;
    app.pointHeight = 720;
    p = layoutPoint(app, 640, 360);
    EXPECT_EQ(p.x, 640);
    EXPECT_EQ(p.y, 360);
    // 3x pixels behind 1.5x points (fractional desktop scaling).
    app.scale = 3;
    app.pixelWidth = 3840;
    app.pixelHeight = 2160;
    app.pointWidth = 2560;
    app.pointHeight = 1440;
    p = layoutPoint(app, 2559, 1439);
    EXPECT_EQ(p.x, 1279);
    EXPECT_EQ(p.y, 719);
}

// The window's pixels at the scale the window has now.
struct Frame {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    std::vector<SDL_Rect> texts;   // where texts were drawn, in window pixels
};

Frame grab(SDL_Renderer* renderer) {
    Frame f;
    SDL_GetRendererOutputSize(renderer, &f.w, &f.h);
    f.pixels = harness::readPixels();
    f.texts = pixelCopiesOfLastFrame();
    return f;
}

bool inAny(const std::vector<SDL_Rect>& rects, int x, int y, int scale) {
    for (const SDL_Rect& r : rects)
        if (x >= r.x * scale && x < (r.x + r.w) * scale && y >= r.y * scale && y < (r.y + r.h) * scale) return true;
    return false;
}

// Counts the pixels of `big` that differ by more than 1 in a channel from the pixel of `small`
// they magnify, outside the texts of either frame. `checked` counts the pixels compared, `box`
// bounds the differing ones.
int differences(const Frame& small, const Frame& big, int scale, int& checked, SDL_Rect& box) {
    int count = 0;
    int x0 = big.w, y0 = big.h, x1 = -1, y1 = -1;
    checked = 0;
    for (int y = 0; y < big.h; ++y)
        for (int x = 0; x < big.w; ++x) {
            if (inAny(big.texts, x, y, 1) || inAny(small.texts, x, y, scale)) continue;
            ++checked;
            const uint32_t a = small.pixels[static_cast<size_t>(y / scale) * small.w + x / scale];
            const uint32_t b = big.pixels[static_cast<size_t>(y) * big.w + x];
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
                if (d > 1 || d < -1) {
                    ++count;
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                    break;
                }
            }
        }
    box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return count;
}

class Scale : public GameTest {
protected:
    // The same frame at 1x and at 2x (the window resized, a few frames to settle).
    void compareAt2x(const char* what) {
        harness::resizeWindow(1280, 720);
        harness::runFrames(2);
        ASSERT_EQ(app->scale, 1);
        const Frame small = grab(app->renderer);
        harness::saveScreenshot(std::string("scale-1x-") + what + ".png");
        harness::resizeWindow(2560, 1440);
        harness::runFrames(2);
        ASSERT_EQ(app->scale, 2);
        EXPECT_EQ(app->width, 1280) << "the layout's units stay those of 1x";
        EXPECT_EQ(app->height, 720);
        const Frame big = grab(app->renderer);
        ASSERT_EQ(big.w, 2560);
        ASSERT_EQ(big.h, 1440);
        int checked = 0;
        SDL_Rect box{};
        EXPECT_EQ(differences(small, big, 2, checked, box), 0)
            << what << ": the differing pixels lie within " << box.w << " x " << box.h << " at (" << box.x
            << ", " << box.y << ")";
        EXPECT_GT(checked, 2560 * 1440 * 9 / 10) << what << ": texts cover little of the window";
        harness::saveScreenshot(std::string("scale-2x-") + what + ".png");
    }
};

TEST_F(Scale, MainMenuAt2xIsThe1xPictureMagnified) {
    harness::setMouse(2, 2);
    compareAt2x("main-menu");
}

TEST_F(Scale, LevelAt2xIsThe1xPictureMagnifiedAndItsTextsAreSharp) {
    writeLevel("Maps/a.map", {.name = "Pierwszy", .rows = kOnePushWithRoom});
    loadMapLibrary("Maps");
    enterGame(Campaign, 0);
    harness::setMouse(2, 2);
    runTitleCard();
    harness::runFrames(5);
    compareAt2x("level");

    // The clock is rendered from the font at twice its size, not magnified: its rectangle is
    // the larger font's, at the 1x place doubled.
    TTF_Font* large = fontAtScale(game.fontLarge, 2);
    ASSERT_NE(large, game.fontLarge);
    const int lineHeight = TTF_FontHeight(large);
    EXPECT_NEAR(lineHeight, 2 * TTF_FontHeight(game.fontLarge), 3);
    bool clockFound = false;
    for (const SDL_Rect& r : pixelCopiesOfLastFrame())
        if (r.x == 2 * (1280 - 128) && r.y == 2 * 16) {
            clockFound = true;
            EXPECT_EQ(r.h, lineHeight);
        }
    EXPECT_TRUE(clockFound);
}

TEST_F(Scale, ClicksAt2xLandOnTheSameButtons) {
    harness::resizeWindow(2560, 1440);
    harness::runFrames(2);
    ASSERT_EQ(app->scale, 2);
    const Button training = game.trainingButton;
    // Just beyond the button's right edge (in layout units) nothing happens.
    const int halfWidth = (training.width / 2) * training.scale;
    harness::clickAt(2 * (training.x + halfWidth + 3), 2 * training.y);
    EXPECT_EQ(game.currentScene, MainMenu);
    harness::clickAt(2 * (training.x + halfWidth - 3), 2 * training.y);
    EXPECT_EQ(game.currentScene, Training);
    // And back through the corner button, at its 1x place doubled.
    harness::runFrames(1);
    harness::clickAt(2 * 48, 2 * 48);
    EXPECT_EQ(game.currentScene, MainMenu);
    harness::runFrames(1);
    harness::clickAt(2 * game.usermapsButton.x, 2 * game.usermapsButton.y);
    EXPECT_EQ(game.currentScene, UserMaps);
}

}  // namespace
