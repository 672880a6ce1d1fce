// The drawing of a level in play, read back as pixels. Plain-colour pictures stand in for the
// real ones, so each check names the picture it expects: the black fringe of odd sizes, the
// tile letters, the player figure's cell and rotation, the sunk look of a box after its slide,
// the lag of a pushed box on the easiest level, and the light and darkness around the player.
#include "tests/test_game_support.h"

#include "game/rules.h"

using namespace gametest;

namespace {

constexpr SDL_Color kBackground = {0, 0, 0, 255};
constexpr SDL_Color kConcrete = {128, 128, 128, 255};
constexpr SDL_Color kBricks = {200, 40, 40, 255};
constexpr SDL_Color kBricks2 = {40, 200, 40, 255};
constexpr SDL_Color kBox = {150, 100, 50, 255};
constexpr SDL_Color kWaterbox = {90, 0, 90, 255};
constexpr SDL_Color kWater = {0, 0, 255, 255};
constexpr SDL_Color kBlack = {1, 2, 3, 255};
constexpr SDL_Color kTarget = {255, 255, 0, 255};
constexpr SDL_Color kDummyPlayer = {255, 0, 255, 255};
constexpr SDL_Color kWalkMarker = {255, 0, 0, 255};
constexpr SDL_Color kPushMarker = {0, 255, 255, 255};
constexpr SDL_Color kDarkness = {10, 10, 40, 255};
constexpr SDL_Color kLight = {250, 240, 200, 255};

class Drawing : public GameTest {
protected:
    // Plain pictures for every tile; no figure, light or darkness unless a test sets them.
    void usePlainPictures(int boxSize = 32) {
        game.tileTextures[0] = solidTexture(*app, 32, 32, kConcrete);
        game.tileTextures[1] = solidTexture(*app, 32, 32, kBricks);
        game.tileTextures[2] = solidTexture(*app, boxSize, boxSize, kBox);
        game.tileTextures[3] = solidTexture(*app, 32, 32, kWaterbox);
        game.tileTextures[4] = solidTexture(*app, 64, 64, kWater);
        game.tileTextures[5] = solidTexture(*app, 32, 32, kBlack);
        game.tileTextures[6] = solidTexture(*app, 32, 32, kTarget);
        game.tileTextures[7] = solidTexture(*app, 32, 32, kDummyPlayer);
        game.bricks2 = solidTexture(*app, 32, 32, kBricks2);
        game.light = nullptr;
        game.darkness = nullptr;
        for (SpriteSheet& sheet : game.playerSkins) sheet = SpriteSheet{};
    }

    // A figure of two columns and two rows of 32 by 32 cells, transparent but for a 6 by 6 mark
    // near the top middle of each cell: the pushing row's colour in row 0, the walking row's in
    // row 1. Drawn facing up, the mark sits 12 pixels above the figure's centre.
    void useMarkedFigure(int difficultyLevel) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
        for (int row = 0; row < 2; ++row) {
            const SDL_Color colour = row == 0 ? kPushMarker : kWalkMarker;
            for (int column = 0; column < 2; ++column) {
                const SDL_Rect mark = {32 * column + 13, 32 * row + 1, 6, 6};
                SDL_FillRect(surface, &mark, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, 255));
            }
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(app->renderer, surface);
        SDL_FreeSurface(surface);
        game.playerSkins[difficultyLevel - 1] = SpriteSheet{texture, 32, 32, 2, 2};
    }
};

struct Origin {
    int x, y;
    SDL_Point centre(int column, int row) const { return {x + 32 * column + 16, y + 32 * row + 16}; }
};

Origin originOf(int width, int height) { return {640 - 16 * width, 360 - 16 * height}; }

TEST_F(Drawing, TilesAndTheBlackFringeOfOddSizes) {
    // 5 by 3: odd both ways.
    writeLevel("UserMaps/a.map", {.orderKey = 0, .rows = {
        "##W# ",
        "#PBT#",
        "#W.D#",
    }});
    // 4 by 3: odd height only.
    writeLevel("UserMaps/b.map", {.orderKey = 1, .rows = {
        "#  #",
        "#PBT",
        "####",
    }});
    loadMapLibrary("UserMaps");
    usePlainPictures(16);   // a small box leaves the corners of its square to the tile below

    enterGame(UserMap, 0);
    harness::runFrames(1);
    Origin o = originOf(5, 3);
    struct Square {
        int x, y;
        SDL_Color colour;
    };
    const Square squares[] = {
        {0, 0, kBricks}, {1, 0, kBricks2}, {3, 0, kBricks2}, {0, 1, kBricks}, {4, 1, kBricks},
        {0, 2, kBricks}, {4, 2, kBricks},                       // bricks alternate by column
        {2, 0, kWater}, {1, 2, kWater},                         // water squares show the background
        {4, 0, kConcrete}, {3, 1, kTarget}, {2, 2, kBlack}, {3, 2, kWaterbox},
        {5, 0, kBlack}, {5, 1, kBlack}, {5, 2, kBlack}, {5, 3, kBlack},   // fringe column
        {0, 3, kBlack}, {2, 3, kBlack}, {4, 3, kBlack},                   // fringe row
        {6, 0, kBackground}, {6, 3, kBackground}, {0, 4, kBackground}, {-1, 0, kBackground},
    };
    for (const Square& s : squares) {
        const SDL_Point c = o.centre(s.x, s.y);
        EXPECT_TRUE(pixelIs(c.x, c.y, s.colour)) << "square (" << s.x << ", " << s.y << ")";
    }
    // The start letters are floor in play; the box itself is drawn over its start square.
    const SDL_Point boxSquare = o.centre(2, 1);
    const SDL_Point playerSquare = o.centre(1, 1);
    EXPECT_TRUE(pixelIs(boxSquare.x - 14, boxSquare.y - 14, kConcrete));
    EXPECT_TRUE(pixelIs(boxSquare.x, boxSquare.y, kBox));
    EXPECT_TRUE(pixelIs(playerSquare.x, playerSquare.y, kConcrete));

    enterGame(UserMap, 1);
    harness::runFrames(1);
    o = originOf(4, 3);
    const Square evenWidth[] = {
        {0, 3, kBlack}, {3, 3, kBlack}, {4, 3, kBlack},   // the corner is black as well
        {4, 0, kBackground}, {4, 1, kBackground}, {4, 2, kBackground}, {5, 3, kBackground},
        {3, 1, kTarget}, {1, 0, kConcrete},
    };
    for (const Square& s : evenWidth) {
        const SDL_Point c = o.centre(s.x, s.y);
        EXPECT_TRUE(pixelIs(c.x, c.y, s.colour)) << "even width, square (" << s.x << ", " << s.y << ")";
    }
}

TEST_F(Drawing, PlayerFigureTurnsWithItsFacing) {
    // The player is walled in: every step is refused and only turns the figure.
    writeLevel("UserMaps/a.map", {.difficultyLevel = 3, .rows = {
        "#######",
        "#T#P#B#",
        "#######",
    }});
    loadMapLibrary("UserMaps");
    usePlainPictures();
    useMarkedFigure(3);
    enterGame(UserMap, 0);
    harness::runFrames(1);

    // The mark, 12 pixels from the centre (640, 360) in the direction the figure faces.
    const SDL_Point markAt[4] = {{640, 348}, {652, 360}, {640, 372}, {628, 360}};
    const std::pair<SDL_Scancode, int> turns[] = {
        {SDL_SCANCODE_W, Up}, {SDL_SCANCODE_D, Right}, {SDL_SCANCODE_S, Down}, {SDL_SCANCODE_A, Left},
        {SDL_SCANCODE_UP, Up},
    };
    for (const auto& [key, facing] : turns) {
        SCOPED_TRACE("facing " + std::to_string(facing));
        tapKey(key);
        harness::runFrames(1);   // the turn is drawn on the next frame
        EXPECT_EQ(activeMap().facing, facing);
        EXPECT_EQ(activeMap().moveCount, 0);
        for (int d = 0; d < 4; ++d) {
            const bool marked = sameColour(harness::pixelAt(markAt[d].x, markAt[d].y), kWalkMarker);
            EXPECT_EQ(marked, d == facing) << "mark side " << d;
        }
    }
}

TEST_F(Drawing, PushedBoxShowsTheSunkLookWhenItsSlideEnds) {
    writeLevel("UserMaps/a.map", {.difficultyLevel = 2, .rows = {
        "#######",
        "#PBW T#",
        "#######",
    }});
    loadMapLibrary("UserMaps");
    usePlainPictures();
    useMarkedFigure(2);
    enterGame(UserMap, 0);
    harness::runFrames(1);

    const Origin o = originOf(7, 3);
    const SDL_Point water = o.centre(3, 1);
    EXPECT_TRUE(pixelIs(water.x, water.y, kWater));
    const size_t mark = audioLog.size();
    tapKey(SDL_SCANCODE_D);
    EXPECT_TRUE(activeMap().boxSunk[0]) << "the box sinks at once";
    EXPECT_EQ(countIn(audioLog, mark, "effect:effect_splash"), 1);
    EXPECT_EQ(countIn(audioLog, mark, "effect:effect_slide"), 1);

    // Level 2: the slide counter runs 3, 5, ..., 31 on the drawn frames, and the box and the
    // player are drawn 32 - counter pixels back toward where they came from.
    for (int k = 1; k <= 15; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k) + " of the slide");
        harness::runFrames(1);
        const int back = 32 - (2 * k + 1);
        EXPECT_TRUE(pixelIs(water.x - back, water.y, kBox)) << "the box look covers the sunk look";
        const SDL_Point player = o.centre(2, 1);
        EXPECT_TRUE(pixelIs(player.x - back + 12, player.y, kPushMarker)) << "the pushing row, facing right";
    }
    EXPECT_EQ(activeMap().boxStep[0], 0);
    harness::runFrames(1);
    EXPECT_TRUE(pixelIs(water.x, water.y, kWaterbox));
    EXPECT_TRUE(pixelIs(water.x - 15, water.y - 15, kWaterbox));
    harness::runFrames(1);
    const SDL_Point player = o.centre(2, 1);
    EXPECT_TRUE(pixelIs(player.x + 12, player.y, kWalkMarker)) << "at rest: the walking row";
}

TEST_F(Drawing, PushedBoxLagsBehindOnTheEasiestLevelOnly) {
    const std::vector<std::string> rows = {
        "########",
        "#PB   T#",
        "########",
    };
    writeLevel("UserMaps/a.map", {.difficultyLevel = 1, .orderKey = 0, .rows = rows});
    writeLevel("UserMaps/b.map", {.difficultyLevel = 2, .orderKey = 1, .rows = rows});
    loadMapLibrary("UserMaps");
    usePlainPictures();
    const SDL_Point boxSquare = originOf(8, 3).centre(3, 1);   // where the pushed box ends

    // Left edge of the box in its row: its centre minus 16.
    auto boxLeftEdge = [&]() {
        const std::vector<uint32_t> pixels = harness::readPixels();
        const uint32_t box = (uint32_t{kBox.r} << 16) | (uint32_t{kBox.g} << 8) | kBox.b;
        for (int x = 0; x < 1280; ++x)
            if ((pixels[static_cast<size_t>(boxSquare.y) * 1280 + x] & 0xFFFFFF) == box) return x;
        return -1;
    };

    struct Case {
        int level;
        int frame;   // frames after the push
        int back;    // pixels the box is drawn behind its new square
    };
    const Case cases[] = {
        // Level 1: the counter on frame k is k + 1; the box waits for ten frames, then
        // catches up to 3 pixels short: back = 32 - e + (e < 10 ? e : trunc(10 - (e - 10) * 0.3125)).
        {1, 1, 32}, {1, 8, 32}, {1, 9, 32}, {1, 10, 30}, {1, 19, 18}, {1, 31, 3}, {1, 32, 0},
        // Level 2: in step with the player.
        {2, 1, 29}, {2, 8, 15}, {2, 15, 1}, {2, 16, 0},
    };
    int level = 0, done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", frame " + std::to_string(c.frame));
        if (c.level != level) {
            level = c.level;
            done = 0;
            enterGame(UserMap, level - 1);
            harness::runFrames(1);
            tapKey(SDL_SCANCODE_D);
        }
        harness::runFrames(c.frame - done);
        done = c.frame;
        EXPECT_EQ(boxLeftEdge(), boxSquare.x - 16 - c.back);
    }
}

TEST_F(Drawing, LightAndDarknessFollowThePlayer) {
    writeLevel("UserMaps/a.map", {.rows = {
        "#######",
        "#T P B#",
        "#######",
    }});
    loadMapLibrary("UserMaps");
    usePlainPictures();
    game.darkness = solidTexture(*app, 1, 1, kDarkness);
    game.light = solidTexture(*app, 256, 256, kLight);
    enterGame(UserMap, 0);
    harness::runFrames(1);

    for (int steps = 0; steps < 2; ++steps) {
        SCOPED_TRACE(steps == 0 ? "at the start" : "after a step right");
        const int px = 640 + 32 * steps, py = 360;
        // The light fills the middle cell of 256 pixels; the darkness every other cell.
        EXPECT_TRUE(pixelIs(px - 128, py - 128, kLight));
        EXPECT_TRUE(pixelIs(px + 127, py + 127, kLight));
        EXPECT_TRUE(pixelIs(px + 128, py, kDarkness));
        EXPECT_TRUE(pixelIs(px - 129, py, kDarkness));
        EXPECT_TRUE(pixelIs(px, py - 129, kDarkness));
        EXPECT_TRUE(pixelIs(px + 127, py + 128, kDarkness));
        EXPECT_TRUE(pixelIs(0, 0, kDarkness));
        EXPECT_TRUE(pixelIs(1279, 719, kDarkness));
        stepWith(SDL_SCANCODE_D);
        harness::runFrames(1);
    }
}

}  // namespace
