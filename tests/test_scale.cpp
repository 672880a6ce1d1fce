// The interface scale: which scale a window gets, the pictures of the main menu (its focus ring
// too), a level, the pause card, the collections list and grid at 2x (and some at 3x) against
// the 1x pictures magnified (texts apart: they are rendered at the larger size, not magnified),
// pictures drawn after a text (magnified one by one) likewise, scale=1 of the settings, and
// clicks at 2x and 3x landing on the buttons, rows and cells they land on at 1x.
#include "tests/test_game_support.h"

#include "app/layout.h"
#include "maps/collections.h"
#include "ui/draw.h"
#include "ui/draw_record.h"
#include "ui/text.h"

#include <filesystem>
#include <initializer_list>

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

// scale=1 in the settings keeps a 3840 by 2160 window at 1x, laid out as a window of that
// size (the cap itself is in the table above; without the setting such a window is at 3x).
TEST(InterfaceScaleSetting, ScaleOneKeepsALargeWindowAt1x) {
    harness::enterTempWorkDir();
    harness::writeTextFile("settings.txt", "scale=1\n");
    AppContext& app = harness::start();
    harness::resizeWindow(3840, 2160);
    harness::runFrames(2);
    EXPECT_EQ(app.scale, 1);
    EXPECT_EQ(interfaceScale(), 1);
    EXPECT_EQ(app.width, 3840);
    EXPECT_EQ(app.height, 2160);
    // The game never writes the setting itself.
    EXPECT_EQ(harness::readTextFile("settings.txt"), "scale=1\n");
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

// Marks on a w by h mask the rectangles, each magnified by `scale` about the top-left corner.
void markRects(std::vector<bool>& mask, int w, int h, const std::vector<SDL_Rect>& rects, int scale) {
    for (const SDL_Rect& r : rects) {
        const int x0 = std::max(0, r.x * scale), x1 = std::min(w, (r.x + r.w) * scale);
        const int y0 = std::max(0, r.y * scale), y1 = std::min(h, (r.y + r.h) * scale);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) mask[static_cast<size_t>(y) * w + x] = true;
    }
}

// Counts the pixels of `big` that differ by more than 1 in a channel (blending's rounding) from
// the pixel of `small` they magnify, outside the texts of either frame. `checked` counts the
// pixels compared, `box` bounds the differing ones.
int differences(const Frame& small, const Frame& big, int scale, int& checked, SDL_Rect& box) {
    std::vector<bool> text(static_cast<size_t>(big.w) * big.h, false);
    markRects(text, big.w, big.h, big.texts, 1);
    markRects(text, big.w, big.h, small.texts, scale);
    int count = 0;
    int x0 = big.w, y0 = big.h, x1 = -1, y1 = -1;
    checked = 0;
    for (int y = 0; y < big.h; ++y)
        for (int x = 0; x < big.w; ++x) {
            if (text[static_cast<size_t>(y) * big.w + x]) continue;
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
    // The frame shown at 1x, then at each of `scales` (the window resized, the mouse at the same
    // layout point, a few frames to settle), each against the 1x one magnified.
    void compareMagnified(const std::string& what, SDL_Point mouse, std::initializer_list<int> scales = {2, 3}) {
        harness::resizeWindow(1280, 720);
        harness::setMouse(mouse.x, mouse.y);
        harness::runFrames(2);
        ASSERT_EQ(app->scale, 1);
        const Frame small = grab(app->renderer);
        harness::saveScreenshot("scale-1x-" + what + ".png");
        ringAtEveryScale = app->focus.ringShown;
        for (const int scale : scales) {
            SCOPED_TRACE(testing::Message() << what << " at " << scale << "x");
            harness::resizeWindow(1280 * scale, 720 * scale);
            harness::setMouse(mouse.x * scale, mouse.y * scale);
            harness::runFrames(2);
            ASSERT_EQ(app->scale, scale);
            EXPECT_EQ(app->width, 1280) << "the layout's units stay those of 1x";
            EXPECT_EQ(app->height, 720);
            const Frame big = grab(app->renderer);
            ringAtEveryScale = ringAtEveryScale && app->focus.ringShown;
            ASSERT_EQ(big.w, 1280 * scale);
            ASSERT_EQ(big.h, 720 * scale);
            int checked = 0;
            SDL_Rect box{};
            EXPECT_EQ(differences(small, big, scale, checked, box), 0)
                << "the differing pixels lie within " << box.w << " x " << box.h << " at (" << box.x << ", "
                << box.y << ")";
            EXPECT_GT(checked, big.w * big.h * 8 / 10) << "texts cover little of the window";
            harness::saveScreenshot("scale-" + std::to_string(scale) + "x-" + what + ".png");
        }
        harness::resizeWindow(1280, 720);
        harness::setMouse(mouse.x, mouse.y);
        harness::runFrames(1);
    }
    bool ringAtEveryScale = false;   // the focus ring shown in every frame compared

    // Two collections of small one-push levels (their previews magnified twice, a whole factor),
    // the first with a solved level, and the collections screen entered.
    void enterCollections() {
        std::filesystem::create_directories("Collections");
        std::string text = "Collection: Pierwsza\nAuthor: Ktoś\n\n";
        for (int i = 0; i < 7; ++i) {
            const std::string wall(static_cast<size_t>(i) + 5, '#');
            text += wall + "\n#@$." + std::string(static_cast<size_t>(i), ' ') + "#\n" + wall + "\nTitle: Poziom " +
                    std::to_string(i + 1) + "\n\n";
        }
        harness::writeTextFile("Collections/a.txt", text);
        harness::writeTextFile("Collections/b.txt", "Collection: Druga\n\n#####\n#@$.#\n#####\n");
        game.currentScene = Collections;
        game.framesInScene = 0;
        game.collectionGridOpen = false;
        harness::runFrames(2);
        ASSERT_EQ(collectionShelf.entries.size(), 2u);
    }
};

TEST_F(Scale, MainMenuWithItsFocusRingIsThe1xPictureMagnified) {
    compareMagnified("main-menu", {2, 2});
    EXPECT_TRUE(ringAtEveryScale) << "the ring was compared too";
}

TEST_F(Scale, LevelAt2xIsThe1xPictureMagnifiedAndItsTextsAreSharp) {
    writeLevel("Maps/a.map", {.name = "Pierwszy", .rows = kOnePushWithRoom});
    loadMapLibrary("Maps");
    enterGame(Campaign, 0);
    harness::setMouse(2, 2);
    runTitleCard();
    harness::runFrames(5);
    compareMagnified("level", {2, 2});

    // The clock is rendered from the font at twice its size, not magnified: its rectangle is
    // the larger font's, at the 1x place doubled.
    harness::resizeWindow(2560, 1440);
    harness::runFrames(2);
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

TEST_F(Scale, PauseCardOverALevelIsThe1xPictureMagnified) {
    writeLevel("Maps/a.map", {.name = "Pierwszy", .rows = kOnePushWithRoom});
    loadMapLibrary("Maps");
    enterGame(Campaign, 0);
    runTitleCard();
    click(kPauseButton);
    for (int i = 0; i < 400 && !game.paused; ++i) harness::runFrames(1);
    runTransition();
    ASSERT_TRUE(game.paused);
    compareMagnified("pause-card", kPauseButton, {2});
}

TEST_F(Scale, CollectionsListAndGridAreThe1xPicturesMagnified) {
    enterCollections();
    compareMagnified("collections", {2, 2}, {2});
    harness::pressKey(SDLK_RETURN);
    harness::runFrames(2);
    ASSERT_TRUE(game.collectionGridOpen);
    compareMagnified("collection-grid", {2, 2}, {2});
}

// Pictures drawn after a frame's first text are magnified one by one, a translucent one (the
// lamp light) from its copy kept at the scale, inside the window and across its edge, a
// stretched one-pixel one (the darkness) as a fill: still the 1x picture magnified.
TEST_F(Scale, PicturesAfterATextAreThe1xPictureMagnified) {
    const auto frameAt = [&](int scale) {
        harness::resizeWindow(1280 * scale, 720 * scale);
        harness::runFrames(1);
        EXPECT_EQ(app->scale, scale);
        beginFrameDrawing();
        drawFill(app->renderer, {40, 60, 90, 255}, SDL_BLENDMODE_NONE, {0, 0, 1280, 720});
        drawPlainText(*app, game.fontSmall, "tekst", {255, 255, 255, 255}, 100, 100, 0);
        drawTextureCentred(app->renderer, game.light, 640, 360, 1);
        drawTextureCentred(app->renderer, game.light, 20, 700, 1);
        drawTextureStretched(app->renderer, game.darkness, 300, 560, 256, 256);
        drawTextureStretched(app->renderer, game.darkness, 1250, 100, 256, 256);
        finishFrameDrawing(app->renderer, true);
        return grab(app->renderer);
    };
    const Frame small = frameAt(1);
    for (const int scale : {2, 3}) {
        SCOPED_TRACE(testing::Message() << scale << "x");
        const Frame big = frameAt(scale);
        ASSERT_EQ(big.texts.size(), 1u);
        int checked = 0;
        SDL_Rect box{};
        EXPECT_EQ(differences(small, big, scale, checked, box), 0)
            << "the differing pixels lie within " << box.w << " x " << box.h << " at (" << box.x << ", " << box.y
            << ")";
    }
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

TEST_F(Scale, ClicksAt3xPickTheSameCollectionAndLevel) {
    enterCollections();
    harness::resizeWindow(3840, 2160);
    harness::runFrames(2);
    ASSERT_EQ(app->scale, 3);
    // The second row of the list (rows of 64 from 120, 58 high; "Druga" comes first by name):
    // in the gap under it nothing is opened; on it, that collection's grid.
    harness::clickAt(3 * 640, 3 * (120 + 64 + 60));
    EXPECT_FALSE(game.collectionGridOpen);
    harness::clickAt(3 * 640, 3 * (120 + 64 + 29));
    ASSERT_TRUE(game.collectionGridOpen);
    ASSERT_EQ(collectionShelf.selected, 1);
    ASSERT_EQ(collectionShelf.entries[1].name, "Pierwsza");
    // Its third cell (cells 232 wide from 60, 172 high from 112) starts that level.
    harness::clickAt(3 * (60 + 2 * 232 + 100), 3 * (112 + 80));
    harness::runFrames(2);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.collectionLevel, 2);
}

}  // namespace
