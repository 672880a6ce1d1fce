// Walking by mouse and zooming the level, through the harness: a press walks the shortest way
// step by step (each step undoable), pushes a box beside the player, never enters open water,
// stops at any key or press; + and - scale the level, and presses map through the same scale.
#include "tests/test_game_support.h"

#include "game/level_zoom.h"
#include "game/mouse_walk.h"
#include "tests/board_fixture.h"

using namespace gametest;

namespace {

// 10 by 5: the level's top-left corner lies at (480, 280) at scale 1 in a 1280 by 720 window.
const std::vector<std::string> kYard = {
    "##########",
    "#P       #",
    "# ## B   #",
    "#WW     T#",
    "##########",
};

SDL_Point squareCentre(int x, int y, int zoom = 1) {
    const int width = static_cast<int>(kYard[0].size()), height = static_cast<int>(kYard.size());
    const int left = (1280 / zoom) / 2 - 16 * width, top = (720 / zoom) / 2 - 16 * height;
    return {(left + 32 * x + 16) * zoom, (top + 32 * y + 16) * zoom};
}

// Blending may round differently by one per channel: still the same picture.
bool nearlySame(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) return false;
    }
    return true;
}

class MouseAndZoom : public GameTest {
protected:
    void play(int32_t mode, const std::vector<std::string>& rows = kYard) {
        writeLevel("Maps/a.map", {.name = "A", .orderKey = 0, .rows = rows});
        loadMapLibrary("Maps");
        enterGame(mode, 0);
        runTitleCard();
        harness::runFrames(1);
    }
    // Presses at a window point and runs frames until no walk or step is under way.
    void pressAndWait(SDL_Point at) {
        click(at);
        for (int i = 0; i < 2000 && (game.walkNext < game.walkPath.size() || activeMap().playerStep != 0); ++i)
            harness::runFrames(1);
    }
};

TEST(MouseWalk, ShortestWalksAvoidBoxesWallsAndOpenWater) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        SDL_Point to;
        int steps;   // -1: no walk
    };
    const Case cases[] = {
        {"straight", {"#####", "#P  #", "#####"}, {3, 1}, 2},
        {"around a wall", {"#####", "#P# #", "#   #", "#####"}, {3, 1}, 4},
        {"never through a box", {"#####", "#PB #", "#   #", "#####"}, {3, 1}, 4},
        {"never through open water", {"#####", "#PW #", "#   #", "#####"}, {3, 1}, 4},
        {"only through water: no walk", {"#####", "#PW #", "#####"}, {3, 1}, -1},
        {"onto open water: no walk", {"#####", "#P W#", "#####"}, {3, 1}, -1},
        {"onto a wall", {"#####", "#P  #", "#####"}, {4, 1}, -1},
        {"onto a box", {"#####", "#P B#", "#####"}, {3, 1}, -1},
        {"the player's own square", {"#####", "#P  #", "#####"}, {1, 1}, -1},
        {"outside the level", {"#####", "#P  #", "#####"}, {9, 1}, -1},
        {"walled off", {"#######", "#P # T#", "#######"}, {4, 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameMap map = fixture::boardFromRows(c.rows);
        const std::vector<int8_t> path = walkTo(map, c.to.x, c.to.y);
        if (c.steps < 0) {
            EXPECT_TRUE(path.empty());
            continue;
        }
        ASSERT_EQ(static_cast<int>(path.size()), c.steps);
        for (int8_t direction : path) ASSERT_EQ(fixture::stepPlayer(map, direction, true), Moved);
        EXPECT_EQ(map.playerX, c.to.x);
        EXPECT_EQ(map.playerY, c.to.y);
        EXPECT_FALSE(map.drowned);
    }
}

TEST(MouseWalk, SunkBoxMakesWaterWalkable) {
    GameMap map = fixture::boardFromRows({"######", "#PBW #", "######"});
    fixture::stepPlayer(map, Right, true);   // the box sinks
    ASSERT_EQ(map.boxSunk[0], 1);
    EXPECT_EQ(walkTo(map, 4, 1).size(), 2u);
}

TEST_F(MouseAndZoom, PressWalksStepByStepAndEachStepUndoes) {
    const int32_t modes[] = {Campaign, 1, UserMap};
    for (int32_t mode : modes) {
        SCOPED_TRACE(mode);
        play(mode);
        // Round the walls and not through the water below the start: six steps.
        click(squareCentre(3, 3));
        EXPECT_NE(activeMap().playerStep, 0) << "the walk is animated";
        EXPECT_EQ(activeMap().moveCount, 1) << "one step at a time";
        for (int i = 0; i < 1000 && game.walkNext < game.walkPath.size(); ++i) harness::runFrames(1);
        waitForStepEnd();
        EXPECT_EQ(activeMap().playerX, 3);
        EXPECT_EQ(activeMap().playerY, 3);
        EXPECT_EQ(activeMap().moveCount, 6);
        EXPECT_FALSE(activeMap().finished);
        harness::pressKey(SDLK_z);
        harness::runFrames(1);
        EXPECT_EQ(activeMap().moveCount, 5);
        EXPECT_EQ(activeMap().playerX, 4);
        EXPECT_EQ(activeMap().playerY, 3);
    }
}

TEST_F(MouseAndZoom, PressOnABoxBesideThePlayerPushesItAndElsewhereDoesNothing) {
    play(2);
    const SDL_Point nothing[] = {squareCentre(5, 2), squareCentre(2, 2), squareCentre(1, 3),
                                 squareCentre(0, 0), {640, 700}};
    for (SDL_Point at : nothing) {
        pressAndWait(at);
        EXPECT_EQ(activeMap().playerX, 1);
        EXPECT_EQ(activeMap().moveCount, 0);
    }
    pressAndWait(squareCentre(5, 1));
    ASSERT_EQ(activeMap().playerX, 5);
    ASSERT_EQ(activeMap().moveCount, 4);
    pressAndWait(squareCentre(5, 2));   // the box right below the player
    EXPECT_EQ(activeMap().playerY, 2);
    EXPECT_EQ(activeMap().boxY[0], 3) << "pushed one square away from the player";
    EXPECT_EQ(activeMap().moveCount, 5);
    harness::pressKey(SDLK_z);
    harness::runFrames(1);
    EXPECT_EQ(activeMap().boxY[0], 2);
}

TEST_F(MouseAndZoom, AnyKeyOrPressStopsAWalkAndSideButtonsKeepPriority) {
    play(1);
    click(squareCentre(8, 1));   // seven steps along the top row
    harness::runFrames(5);
    harness::pressKey(SDLK_m);   // any key
    harness::runFrames(1);
    waitForStepEnd();
    harness::runFrames(40);
    EXPECT_EQ(activeMap().moveCount, 1) << "the step under way ends, no other follows";

    click(squareCentre(8, 1));
    harness::runFrames(5);
    click(squareCentre(1, 3));   // a press on water: stops the walk, walks nowhere
    waitForStepEnd();
    harness::runFrames(40);
    EXPECT_EQ(activeMap().moveCount, 2);

    click(kPauseButton);
    EXPECT_TRUE(game.paused);
    EXPECT_TRUE(game.walkPath.empty()) << "the press on the pause button is no walk";
}

TEST_F(MouseAndZoom, ZoomStepsBetweenOneAndTheLargestFittingScale) {
    play(2);
    EXPECT_EQ(levelZoom(*app, activeMap()), 1);
    const int largest = largestZoom(*app, activeMap());
    EXPECT_EQ(largest, 4);   // 320 by 160 pixels in 1280 by 720
    for (int i = 0; i < 6; ++i) {
        harness::pressKey(SDLK_KP_PLUS);
        harness::runFrames(1);
    }
    EXPECT_EQ(game.zoom, largest);
    harness::pressKey(SDLK_MINUS);
    harness::pressKey(SDLK_EQUALS, KMOD_LSHIFT);   // "+" as Shift and "="
    harness::pressKey(SDLK_MINUS);
    harness::runFrames(1);
    EXPECT_EQ(game.zoom, largest - 1);

    // Presses map through the scale: a walk at scale 3 reaches the square pressed.
    const int zoom = game.zoom;
    pressAndWait(squareCentre(3, 3, zoom));
    EXPECT_EQ(activeMap().playerX, 3);
    EXPECT_EQ(activeMap().playerY, 3);

    // The choice holds over a restart; a window too small for it draws the largest that fits.
    reenterGame();
    runTitleCard();
    harness::runFrames(1);
    EXPECT_EQ(levelZoom(*app, activeMap()), zoom);
    for (int i = 0; i < 8; ++i) harness::pressKey(SDLK_KP_MINUS);
    harness::runFrames(1);
    EXPECT_EQ(game.zoom, 1);
}

TEST_F(MouseAndZoom, ZoomedLevelIsTheSameDrawingMagnified) {
    play(2);
    harness::runFrames(1);
    const std::vector<uint32_t> plain = harness::readPixels();
    harness::pressKey(SDLK_PLUS);
    harness::runFrames(2);   // the key acts after the frame's drawing; the next frame shows it
    ASSERT_EQ(game.zoom, 2);
    const std::vector<uint32_t> zoomed = harness::readPixels();
    // Every pixel of the light's square around the player at scale 1 is a 2 by 2 block of the
    // same colour at scale 2, centred on the window's centre.
    const SDL_Point player = squareCentre(1, 1);
    int compared = 0, differing = 0;
    for (int y = player.y - 40; y < player.y + 40; ++y) {
        for (int x = player.x - 40; x < player.x + 40; ++x) {
            const uint32_t want = plain[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)];
            const int zx = 2 * (x - 640) + 640, zy = 2 * (y - 360) + 360;
            if (zx < 0 || zy < 0 || zx + 1 >= 1280 || zy + 1 >= 720) continue;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    differing += !nearlySame(zoomed[static_cast<size_t>(zy + dy) * 1280 +
                                                    static_cast<size_t>(zx + dx)], want);
            ++compared;
        }
    }
    EXPECT_GT(compared, 3000);
    EXPECT_EQ(differing, 0) << "of " << 4 * compared;
    harness::saveScreenshot("zoomed-level.png");
}

TEST_F(MouseAndZoom, ZoomKeysDoNothingInTheEditor) {
    writeLevel("UserMaps/c.map", {.name = "C", .rows = kYard});
    loadMapLibrary("UserMaps");
    mapLibrary.currentIndex = 0;
    game.currentScene = Editor;
    game.framesInScene = 0;
    harness::runFrames(2);
    const std::vector<uint32_t> before = harness::readPixels();
    harness::pressKey(SDLK_PLUS);
    harness::runFrames(1);
    EXPECT_EQ(game.zoom, 1);
    EXPECT_EQ(harness::readPixels(), before);
}

}  // namespace
