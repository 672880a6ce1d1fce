// The map editor's frame: set-up on entry, painting, resizing with its limits, the difficulty
// level, tooltips, the status line and the texts, driven through the harness.
#include "tests/test_editor_fixture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace editor_test;

namespace {

constexpr SDL_Color kWhite = {255, 255, 255, 255};
constexpr SDL_Color kRed = {255, 0, 0, 255};

enum { SaveButton, SaveAsNewButton, SaveAndPlayButton, NarrowerButton, WiderButton, ShorterButton,
       TallerButton, PreviousLevelButton, NextLevelButton };

// A level of the given size: walls round the edge, floor inside, a start, a box and a target.
std::vector<std::string> levelOfSize(int width, int height) {
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), ' '));
    for (int x = 0; x < width; ++x) rows[0][x] = rows[height - 1][x] = '#';
    for (int y = 0; y < height; ++y) rows[y][0] = rows[y][width - 1] = '#';
    rows[1][1] = 'P';
    rows[height - 2][width - 2] = 'T';
    rows[1][width - 2] = 'B';
    return rows;
}

TEST_F(EditorTest, FirstFrameSetsUpTheEditor) {
    struct Case {
        int orderKey;
        int expectedSaveState;
    };
    // The template's own file can only be stored as a new level; any other level may be saved
    // over even when the buttons were left disabled by an earlier visit.
    for (const Case c : {Case{0, Disabled}, Case{1, Idle}}) {
        SCOPED_TRACE(c.orderKey);
        game.editorTileIndex = 5;
        game.editorMessage = "old";
        game.editorMessageTimer = 40;
        game.cornerButton.y = 96;
        game.fromEditor = false;
        game.editorActionButtons[SaveButton].state = Disabled;
        game.editorActionButtons[SaveAndPlayButton].state = Disabled;
        openEditor("level" + std::to_string(c.orderKey) + ".map", mapText(kSmallLevel, c.orderKey));
        GameMap& map = edited();
        EXPECT_EQ(game.activeMap, &map);
        EXPECT_EQ(game.editorTileIndex, 0);
        EXPECT_EQ(game.editorMessage, " ");
        EXPECT_EQ(game.editorMessageTimer, 0);
        EXPECT_EQ(game.cornerButton.y, 48);
        EXPECT_TRUE(game.fromEditor);
        EXPECT_EQ(game.editorActionButtons[SaveButton].state, c.expectedSaveState);
        EXPECT_EQ(game.editorActionButtons[SaveAsNewButton].state, Idle);
        EXPECT_EQ(game.editorActionButtons[SaveAndPlayButton].state, c.expectedSaveState);
    }
}

TEST_F(EditorTest, FirstFrameResetsTheLevelToItsStart) {
    openEditor("a.map", mapText(kSmallLevel));
    // A game played on the level left it elsewhere; entering the editor again resets it.
    GameMap& map = edited();
    map.playerX = 3;
    map.moveCount = 7;
    map.boxX[0] = 1;
    map.finished = true;
    enterEditor();
    EXPECT_EQ(map.playerX, 1);
    EXPECT_EQ(map.playerY, 1);
    EXPECT_EQ(map.moveCount, 0);
    EXPECT_EQ(map.boxX[0], 2);
    EXPECT_FALSE(map.finished);
}

TEST_F(EditorTest, PaintingFollowsTheHeldButtonAndLeavesATrail) {
    openEditor("a.map", mapText(kSmallLevel));
    clickTile(1);  // brick wall
    ASSERT_EQ(game.editorTileIndex, 1);
    EXPECT_EQ(edited().rows, kSmallLevel) << "choosing a kind paints nothing";

    // Hovering without the button paints nothing.
    const SDL_Point first = cellCentre(1, 2);
    harness::setMouse(first.x, first.y, false);
    harness::runFrames(3);
    EXPECT_EQ(edited().rows, kSmallLevel);

    // A drag across three cells and down one, sampled once per cell.
    const std::vector<SDL_Point> trail = {{1, 2}, {2, 2}, {3, 2}, {3, 3}};
    for (const SDL_Point cell : trail) {
        const SDL_Point at = cellCentre(cell.x, cell.y);
        harness::setMouse(at.x, at.y, true);
        harness::runFrames(1);
    }
    // Released over another cell: that one stays as it was.
    const SDL_Point last = cellCentre(2, 1);
    harness::setMouse(last.x, last.y, false);
    harness::runFrames(1);

    const std::vector<std::string> expected = {
        "#####",
        "#P  #",
        "#####",
        "#  ##",
        "#####",
    };
    EXPECT_EQ(edited().rows, expected);

    // Painting the start letter as a piece: the rows take the letter, nothing else changes.
    clickTile(7);
    const SDL_Point start = cellCentre(3, 1);
    harness::setMouse(start.x, start.y, true);
    harness::runFrames(1);
    EXPECT_EQ(edited().rows[1], "#P P#");
    EXPECT_EQ(edited().startX, 1) << "the start is derived again only when the level is saved";
}

TEST_F(EditorTest, PaintsTheCellUnderTheMouseAtItsEdges) {
    openEditor("a.map", mapText(kSmallLevel));
    clickTile(4);  // water
    const GameMap& map = edited();
    const int left = app->width / 2 - 16 * map.width;
    const int top = app->height / 2 - 16 * map.height;
    struct Case {
        int x, y, column, row;
    };
    // The first and last pixel of a cell belong to it.
    const Case cases[] = {{left, top, 0, 0}, {left + 31, top + 31, 0, 0}, {left + 32, top, 1, 0},
                          {left + 159, top + 159, 4, 4}, {left + 64, top + 95, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        edited().rows = kSmallLevel;
        harness::setMouse(c.x, c.y, true);
        harness::runFrames(1);
        std::vector<std::string> expected = kSmallLevel;
        expected[static_cast<size_t>(c.row)][static_cast<size_t>(c.column)] = 'W';
        EXPECT_EQ(edited().rows, expected);
    }
}

TEST_F(EditorTest, TheMouseJustOutsideTheLevelPaintsNothing) {
    openEditor("a.map", mapText(kSmallLevel));
    clickTile(4);  // water: no cell of the level holds it yet
    const GameMap& map = edited();
    const int left = app->width / 2 - 16 * map.width;
    const int top = app->height / 2 - 16 * map.height;
    const int right = left + 32 * map.width;    // first pixel past the level
    const int bottom = top + 32 * map.height;
    const int middleX = left + 80, middleY = top + 80;
    // 1 to 31 pixels left of or above the level would land in cell 0 if the division truncated.
    // The same frame as with the mouse far away: no cell is highlighted.
    ASSERT_NE(game.tileOverlay, nullptr) << "the build makes the pictures";
    restMouse();
    const std::vector<uint32_t> unlit = harness::readPixels();
    for (int d = 1; d <= 31; ++d) {
        SCOPED_TRACE(d);
        const SDL_Point outside[] = {{left - d, middleY}, {middleX, top - d}, {left - d, top - d},
                                     {right - 1 + d, middleY}, {middleX, bottom - 1 + d}};
        for (const SDL_Point p : outside) {
            harness::setMouse(p.x, p.y, true);
            harness::runFrames(1);
            ASSERT_TRUE(harness::readPixels() == unlit) << p.x << "," << p.y;
        }
        ASSERT_EQ(edited().rows, kSmallLevel);
    }
    // On the level's first pixel the corner cell is highlighted (and painted).
    harness::setMouse(left, top, false);
    harness::runFrames(1);
    EXPECT_FALSE(harness::readPixels() == unlit);
}

// The pixels a picture file shows when drawn at `scale`, centred at (cx, cy), compared with the
// last frame inside the square of half-size `half` around the centre. Only opaque pixels count.
::testing::AssertionResult pictureShownAt(const AppContext& app, const std::string& file, int cx, int cy,
                                          int scale, int half) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) return ::testing::AssertionFailure() << "cannot load " << file;
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const int left = cx - (picture->w * scale) / 2;
    const int top = cy - (picture->h * scale) / 2;
    int width = 0;
    SDL_GetRendererOutputSize(app.renderer, &width, nullptr);
    const std::vector<uint32_t> frame = harness::readPixels();
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for (int y = cy - half; y < cy + half && result; ++y) {
        for (int x = cx - half; x < cx + half; ++x) {
            const int px = (x - left) / scale, py = (y - top) / scale;
            if (x < left || y < top || px >= picture->w || py >= picture->h) continue;
            const uint32_t wanted = static_cast<const uint32_t*>(picture->pixels)[py * picture->pitch / 4 + px];
            if ((wanted >> 24) != 0xFF) continue;
            const uint32_t seen = frame[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] | 0xFF000000u;
            if (seen != wanted) {
                result = ::testing::AssertionFailure() << file << " at scale " << scale << ": pixel (" << x << ", " << y
                                                       << ") is " << std::hex << seen << ", not " << wanted;
                break;
            }
        }
    }
    SDL_FreeSurface(picture);
    return result;
}

TEST_F(EditorTest, WaterIsShownAtItsOwnSizeAndEveryOtherKindDoubled) {
    openEditor("a.map", mapText(kSmallLevel));
    const char* const files[kTileCount] = {"concrete", "bricks", "box", "waterbox",
                                           "water", "black", "target", "dummyPlayer"};
    auto file = [&](int kind) { return "Assets/imgs/maptextures/" + std::string(files[kind]) + ".png"; };
    ASSERT_NE(game.tileTextures[4], nullptr) << "the build makes the pictures";
    const int x = app->width - 32;
    for (const int kind : {0, 4, 6}) {
        SCOPED_TRACE(files[kind]);
        const int scale = kind == 4 ? 1 : 2;
        clickTile(kind);
        restMouse();
        // The kind being painted, above the palette, with nothing drawn over it.
        EXPECT_TRUE(pictureShownAt(*app, file(kind), x, 64, scale, 32));
        // Its palette entry, where the middle of the button shows the picture beneath.
        EXPECT_TRUE(pictureShownAt(*app, file(kind), x, 192 + 64 * kind, scale, 8));
    }
}

TEST_F(EditorTest, GrowingAddsVoidAndShrinkingCuts) {
    const std::vector<std::string> level = {"#P#", "BT ", "###"};
    openEditor("a.map", mapText(level));

    clickAction(WiderButton);
    EXPECT_EQ(edited().width, 4);
    EXPECT_EQ(edited().rows, (std::vector<std::string>{"#P#.", "BT .", "###."}));
    clickAction(TallerButton);
    EXPECT_EQ(edited().height, 4);
    EXPECT_EQ(edited().rows, (std::vector<std::string>{"#P#.", "BT .", "###.", "...."}));
    EXPECT_EQ(game.editorMessage, " ") << "resizing within the limits shows no message";

    // A letter painted into the added column is lost when the column is cut again.
    edited().rows[1][3] = 'W';
    clickAction(NarrowerButton);
    clickAction(WiderButton);
    EXPECT_EQ(edited().rows, (std::vector<std::string>{"#P#.", "BT .", "###.", "...."}));
    clickAction(ShorterButton);
    clickAction(NarrowerButton);
    EXPECT_EQ(edited().width, 3);
    EXPECT_EQ(edited().height, 3);
    EXPECT_EQ(edited().rows, level);
}

TEST_F(EditorTest, SizeLimitsHoldWithTheirMessages) {
    struct Case {
        int width, height, button;
        int expectedWidth, expectedHeight;
        const char* message;
    };
    const Case cases[] = {
        {30, 5, WiderButton, 30, 5, "Maksymalny rozmiar mapy w osi X to 30!"},
        {3, 3, NarrowerButton, 3, 3, "Minimalny rozmiar mapy w osi X to 3!"},
        {5, 20, TallerButton, 5, 20, "Maksymalny rozmiar mapy w osi Y to 20!"},
        {3, 3, ShorterButton, 3, 3, "Minimalny rozmiar mapy w osi Y to 3!"},
        {29, 19, WiderButton, 30, 19, " "},
        {4, 4, ShorterButton, 4, 3, " "},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::vector<std::string> rows = levelOfSize(c.width, c.height);
        openEditor("size" + std::to_string(n++) + ".map", mapText(rows));
        clickAction(c.button);
        EXPECT_EQ(edited().width, c.expectedWidth);
        EXPECT_EQ(edited().height, c.expectedHeight);
        ASSERT_EQ(edited().rows.size(), static_cast<size_t>(c.expectedHeight));
        for (const std::string& row : edited().rows) EXPECT_EQ(row.size(), static_cast<size_t>(c.expectedWidth));
        EXPECT_EQ(game.editorMessage, c.message);
        if (std::string(c.message) != " ") {
            EXPECT_EQ(edited().rows, rows) << "a refused resize keeps every letter";
            EXPECT_EQ(game.editorMessageTimer, 299);
        }
    }
}

// Whatever way the editor is entered on a level it cannot show whole, it cuts nothing: it goes
// back to the browser, which says why, and the level and its file stay as they were.
TEST_F(EditorTest, ALevelLargerThanTheEditorShowsIsNeverCut) {
    for (const SDL_Point size : {SDL_Point{31, 5}, SDL_Point{5, 21}, SDL_Point{100, 60}}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        const std::vector<std::string> rows = levelOfSize(size.x, size.y);
        const std::string text = mapText(rows);
        harness::writeTextFile(userMapPath("big.map"), text);
        loadMapLibrary("UserMaps");
        mapLibrary.currentIndex = 0;
        game.currentScene = Editor;
        game.framesInScene = 0;
        harness::runFrames(1);
        EXPECT_EQ(game.currentScene, UserMaps);
        EXPECT_EQ(game.framesInScene, 0) << "the browser's next frame is its first";
        EXPECT_EQ(edited().width, size.x);
        EXPECT_EQ(edited().rows, rows);
        harness::runFrames(1);
        EXPECT_EQ(game.browserMessage, "Mapa za duża dla edytora (najwyżej 30 x 20).");
        EXPECT_EQ(harness::readTextFile(userMapPath("big.map")), text);
    }
}

// A level below the smallest size the editor resizes to opens as it is: only a resize the
// player asks for is held to the limits.
TEST_F(EditorTest, ALevelBelowTheSmallestSizeOpensUnchanged) {
    const std::vector<std::string> level = {"PB", "T "};
    openEditor("tiny.map", mapText(level));
    restMouse();
    EXPECT_EQ(edited().width, 2);
    EXPECT_EQ(edited().height, 2);
    EXPECT_EQ(edited().rows, level);
    EXPECT_EQ(game.editorMessage, " ");

    struct Case {
        int button;
        const char* message;
        int width, height;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {NarrowerButton, "Minimalny rozmiar mapy w osi X to 3!", 2, 2, level},
        {ShorterButton, "Minimalny rozmiar mapy w osi Y to 3!", 2, 2, level},
        {WiderButton, " ", 3, 2, {"PB.", "T ."}},
        {TallerButton, " ", 3, 3, {"PB.", "T .", "..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        game.editorMessage = " ";
        clickAction(c.button);
        EXPECT_EQ(game.editorMessage, c.message);
        EXPECT_EQ(edited().width, c.width);
        EXPECT_EQ(edited().height, c.height);
        EXPECT_EQ(edited().rows, c.rows);
    }
}

TEST_F(EditorTest, AMessageIsVisibleOn299FramesInRed) {
    openEditor("a.map", mapText(levelOfSize(30, 5)));
    const std::string message = "Maksymalny rozmiar mapy w osi X to 30!";
    clickAction(WiderButton);  // the release frame sets the message
    EXPECT_EQ(game.editorMessage, message);
    EXPECT_TRUE(textDrawnAt(*app, message, kRed, 32, app->height - 64, false, false));
    harness::setMouse(0, app->height - 1);
    harness::runFrames(297);
    EXPECT_EQ(game.editorMessage, message);
    harness::runFrames(1);  // the 299th frame that shows it
    EXPECT_EQ(game.editorMessage, message);
    EXPECT_TRUE(textDrawnAt(*app, message, kRed, 32, app->height - 64, false, false));
    harness::runFrames(1);
    EXPECT_EQ(game.editorMessage, " ");
    EXPECT_EQ(game.editorMessageTimer, 0);
    EXPECT_TRUE(areaBlack(*app, 0, app->height - 64, app->width / 2, app->height - 32));
}

TEST_F(EditorTest, ASecondMessageReplacesTheFirstAndRestartsTheCount) {
    openEditor("a.map", mapText(levelOfSize(3, 3)));
    clickAction(NarrowerButton);
    EXPECT_EQ(game.editorMessage, "Minimalny rozmiar mapy w osi X to 3!");
    harness::setMouse(0, app->height - 1);
    harness::runFrames(100);
    clickAction(ShorterButton);
    const std::string second = "Minimalny rozmiar mapy w osi Y to 3!";
    EXPECT_EQ(game.editorMessage, second);
    EXPECT_TRUE(textDrawnAt(*app, second, kRed, 32, app->height - 64, false, true));
    harness::setMouse(0, app->height - 1);
    harness::runFrames(298);
    EXPECT_EQ(game.editorMessage, second) << "the second message gets a full 299 frames";
    harness::runFrames(1);
    EXPECT_EQ(game.editorMessage, " ");
}

TEST_F(EditorTest, TheDifficultyLevelWrapsWithoutAMessage) {
    struct Case {
        int start, button, expected;
    };
    const Case cases[] = {{3, NextLevelButton, 1}, {1, PreviousLevelButton, 3}, {2, NextLevelButton, 3},
                          {2, PreviousLevelButton, 1}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        openEditor("level" + std::to_string(n++) + ".map", mapText(kSmallLevel, 1, c.start));
        clickAction(c.button);
        EXPECT_EQ(edited().difficultyLevel, c.expected);
        EXPECT_EQ(game.editorMessage, " ");
        EXPECT_TRUE(textDrawnAt(*app, std::to_string(c.expected), kWhite, 96, 184, true, false));
    }
}

TEST_F(EditorTest, ShowsWidthHeightAndDifficultyLevelInThePanel) {
    openEditor("a.map", mapText(levelOfSize(12, 7), 1, 2));
    restMouse();
    EXPECT_TRUE(textDrawnAt(*app, "12", kWhite, 96, 88, true, false));
    EXPECT_TRUE(textDrawnAt(*app, "7", kWhite, 96, 136, true, false));
    EXPECT_TRUE(textDrawnAt(*app, "2", kWhite, 96, 184, true, false));
    // Nothing is hovered and no message is shown: the status line is empty.
    EXPECT_TRUE(areaBlack(*app, 0, app->height - 64, app->width / 2, app->height));
}

TEST_F(EditorTest, TooltipOfTheHoveredButton) {
    openEditor("a.map", mapText(kSmallLevel));
    struct Case {
        const Button* button;
        int tooltip;
        bool sameFrame;  // tile buttons run before the choice; the others a frame later
    };
    std::vector<Case> cases = {{&game.cornerButton, 1, false}};
    for (int k = 0; k < 9; ++k) cases.push_back({&game.editorActionButtons[k], k + 2, false});
    for (int k = 0; k < 8; ++k) cases.push_back({&game.editorTileButtons[k], k + 11, true});
    const int textY = app->height - 32;
    for (const Case& c : cases) {
        const std::string& text = game.editorTooltips[static_cast<size_t>(c.tooltip)];
        SCOPED_TRACE(text);
        restMouse();
        harness::setMouse(c.button->x, c.button->y, false);
        harness::runFrames(1);
        if (c.sameFrame) {
            EXPECT_TRUE(textDrawnAt(*app, text, kWhite, 32, textY, false, true));
        } else {
            EXPECT_TRUE(areaBlack(*app, 0, textY, app->width / 2, app->height))
                << "the button's hover state is seen on the next frame";
            harness::runFrames(1);
            EXPECT_TRUE(textDrawnAt(*app, text, kWhite, 32, textY, false, true));
        }
    }
}

TEST_F(EditorTest, NoTooltipForTheDisabledSaveButtons) {
    openEditor("template.map", mapText(kSmallLevel, 0));
    for (const int k : {SaveButton, SaveAndPlayButton}) {
        SCOPED_TRACE(k);
        restMouse();
        harness::setMouse(game.editorActionButtons[k].x, game.editorActionButtons[k].y, false);
        harness::runFrames(3);
        EXPECT_EQ(game.editorActionButtons[k].state, Disabled);
        EXPECT_TRUE(areaBlack(*app, 0, app->height - 32, app->width / 2, app->height));
    }
    // The enabled neighbour does show its tooltip.
    restMouse();
    harness::setMouse(game.editorActionButtons[SaveAsNewButton].x, game.editorActionButtons[SaveAsNewButton].y);
    harness::runFrames(2);
    EXPECT_TRUE(textDrawnAt(*app, "Zapisz jako nowa mapa", kWhite, 32, app->height - 32, false, true));
}

TEST_F(EditorTest, TheCornerButtonLeavesForTheBrowserWithoutSaving) {
    const std::string content = mapText(kSmallLevel);
    openEditor("a.map", content);
    click(game.cornerButton);
    EXPECT_EQ(game.currentScene, UserMaps) << "nothing to lose: at once";
    openEditor("a.map", content);
    edited().rows[2][2] = '#';
    click(game.cornerButton);
    EXPECT_EQ(game.currentScene, Editor) << "edits to lose: the card asks first";
    restMouse();
    click(game.finishedButtons[1]);   // "Nie zapisuj"
    EXPECT_EQ(game.currentScene, UserMaps);
    EXPECT_EQ(harness::readTextFile(userMapPath("a.map")), content);
}

TEST_F(EditorTest, WithoutALevelToEditGoesBackToTheBrowser) {
    loadMapLibrary("UserMaps");  // empty
    mapLibrary.currentIndex = 0;
    game.currentScene = Editor;
    harness::runFrames(1);
    EXPECT_EQ(game.currentScene, UserMaps);
    EXPECT_EQ(game.framesInScene, 0) << "the browser's next frame is its first";
}

TEST_F(EditorTest, FollowsTheWindowSize) {
    openEditor("a.map", mapText(kSmallLevel));
    harness::resizeWindow(1601, 901);
    harness::setMouse(0, 900);
    harness::runFrames(1);
    ASSERT_EQ(app->width, 1601);
    ASSERT_EQ(app->height, 901);
    EXPECT_EQ(game.editorTileButtons[4].x, 1569);
    clickTile(4);
    EXPECT_EQ(game.editorTileIndex, 4);
    // The level is centred on the integer halves of the odd size: its corner is (720, 370).
    harness::setMouse(720 + 32 + 31, 370, true);
    harness::runFrames(1);
    harness::setMouse(719, 370 + 32, true);
    harness::runFrames(1);
    EXPECT_EQ(edited().rows[0], "#W###");
    EXPECT_EQ(edited().rows[1], "#P  #");
}

}  // namespace
