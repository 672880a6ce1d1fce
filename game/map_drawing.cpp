// Drawing a level: the tile layer over a water background, then the boxes, the player figure,
// the lamp light and the darkness around the player. Squares are 32 pixels and the level is
// centred in the window; every picture is drawn at its own size centred on its point.
#include "game/map_drawing.h"

#include "app/game_state.h"
#include "game/rules.h"
#include "maps/game_map.h"
#include "maps/map_library.h"
#include "ui/draw.h"
#include "ui/draw_record.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// Indices into tileTextures, in the order of tileLetters " #BDW.TP".
enum TileTexture {
    ConcreteTexture = 0,
    BricksTexture = 1,
    BoxTexture = 2,
    WaterboxTexture = 3,
    WaterTexture = 4,
    BlackTexture = 5,
    TargetTexture = 6,
    DummyPlayerTexture = 7,
};

constexpr int kHalfTile = kTileSize / 2;
// A step or slide counts from 1 to 32 while it is animated.
constexpr int kStepLength = 32;
// The darkness is a grid of 9 by 9 cells of this size around the player, minus the centre cell.
constexpr int kDarknessCell = 256;
constexpr int kDarknessReach = 4;

struct Point {
    int x;
    int y;
};

Point mapOrigin(const AppContext& app, const GameMap& map) {
    const SDL_Point origin = levelOrigin(app, map);
    return {origin.x, origin.y};
}

Point squareCentre(Point origin, int x, int y) {
    return {origin.x + kTileSize * x + kHalfTile, origin.y + kTileSize * y + kHalfTile};
}

void drawAt(const AppContext& app, SDL_Texture* texture, Point centre) {
    drawTextureCentred(app.renderer, texture, centre.x, centre.y, 1);
}

SDL_Texture* tileTexture(char letter, int column, bool showPieceLetters) {
    switch (letter) {
        case '#': return column % 2 == 0 ? game.tileTextures[BricksTexture] : game.bricks2;
        case '.': return game.tileTextures[BlackTexture];
        case 'D': return game.tileTextures[WaterboxTexture];
        case 'T': return game.tileTextures[TargetTexture];
        case 'W': return nullptr;  // the water background shows through
        case 'B': return game.tileTextures[showPieceLetters ? BoxTexture : ConcreteTexture];
        case 'P': return game.tileTextures[showPieceLetters ? DummyPlayerTexture : ConcreteTexture];
        default: return game.tileTextures[ConcreteTexture];
    }
}

// Moves a point back by `distance` pixels against a direction: where a moving piece came from.
Point displacedBack(Point at, int direction, int distance) {
    switch (direction) {
        case Up: return {at.x, at.y + distance};
        case Right: return {at.x - distance, at.y};
        case Down: return {at.x, at.y - distance};
        case Left: return {at.x + distance, at.y};
        default: return at;
    }
}

// On the easiest level a pushed box waits on its old square for the first third of the
// player's step and then catches up, ending a few pixels short before it snaps into place.
int boxLag(const GameMap& map, int slide) {
    if (map.difficultyLevel != 1) return 0;
    if (slide < 10) return slide;
    return static_cast<int>(10.0 - (slide - 10) * 0.3125);
}

Point boxPosition(const GameMap& map, Point origin, int box) {
    const Point centre = squareCentre(origin, map.boxX[box], map.boxY[box]);
    const int slide = map.boxStep[box];
    if (slide == 0) return centre;
    return displacedBack(centre, map.boxDirection[box], kStepLength - slide + boxLag(map, slide));
}

Point playerPosition(const GameMap& map, Point origin) {
    const Point centre = squareCentre(origin, map.playerX, map.playerY);
    if (map.playerStep == 0) return centre;
    return displacedBack(centre, map.facing, kStepLength - map.playerStep);
}

void drawPlayer(const AppContext& app, const GameMap& map, Point at) {
    const SpriteSheet& sheet = playerSkinOf(map.difficultyLevel);
    if (sheet.texture == nullptr || sheet.columnCount <= 0 || sheet.rowCount <= 0) return;
    // The first row is the pushing animation, the second the walking one, both facing up.
    const int column = std::clamp(map.playerStep * sheet.columnCount / kStepLength, 0, sheet.columnCount - 1);
    const int row = std::min(game.lastStepPushed ? 0 : 1, sheet.rowCount - 1);
    const SDL_Rect source = {column * kTileSize, row * kTileSize, kTileSize, kTileSize};
    const SDL_Rect target = {at.x - kHalfTile, at.y - kHalfTile, kTileSize, kTileSize};
    drawCopyTurned(app.renderer, sheet.texture, source, target, map.facing * 90.0);
}

void drawDarkness(const AppContext& app, Point player) {
    const SDL_Point size = textureSize(game.darkness);
    for (int j = -kDarknessReach; j <= kDarknessReach; ++j) {
        for (int i = -kDarknessReach; i <= kDarknessReach; ++i) {
            if (i == 0 && j == 0) continue;  // the light's own cell
            drawTextureStretched(app.renderer, game.darkness, player.x + kDarknessCell * i,
                                 player.y + kDarknessCell * j, kDarknessCell * size.x,
                                 kDarknessCell * size.y);
        }
    }
}

// Division rounding toward minus infinity, for a divisor above 0.
int floorDiv(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Indices first <= i < last, within 0 <= i < count, of the pictures centred at start + step * i
// that can reach into 0 .. size - 1 when they reach `reach` pixels to either side of their
// centre. The others lie wholly outside the window: a level larger than the window need not
// send them to the renderer at all.
struct IndexRange {
    int first;
    int last;
};

IndexRange visibleIndices(int start, int step, int count, int reach, int size) {
    const int first = std::max(0, -floorDiv(reach + start, step));   // ceil((-reach - start) / step)
    const int last = std::min(count, floorDiv(size - 1 + reach - start, step) + 1);
    return {first, std::max(first, last)};
}

// How far from its centre any of these pictures can reach.
int reachOf(std::initializer_list<SDL_Texture*> textures) {
    int reach = 0;
    for (SDL_Texture* texture : textures) {
        const SDL_Point size = textureSize(texture);
        reach = std::max({reach, size.x, size.y});
    }
    return reach;
}

// The boxes, in index order, whose pictures can reach into the window: found through the
// map's index of squares over the squares in view, so a frame costs the same on a level of a
// million boxes as on one of ten. A sliding box is drawn up to one square back from its own
// square, so the squares one further out count too. Without an index, or when the view holds
// more squares than the level has boxes, every box is taken.
void boxesInView(const AppContext& app, const GameMap& map, Point origin, int boxes, std::vector<int32_t>& shown) {
    const SDL_Point viewport = viewportSize(app.renderer);
    const int reach = reachOf({game.tileTextures[BoxTexture], game.tileTextures[WaterboxTexture]}) + kTileSize;
    const IndexRange rows = visibleIndices(origin.y + kHalfTile, kTileSize, map.height, reach, viewport.y);
    const IndexRange columns = visibleIndices(origin.x + kHalfTile, kTileSize, map.width, reach, viewport.x);
    const int64_t squares = int64_t{rows.last - rows.first} * (columns.last - columns.first);
    shown.clear();
    if (!map.boxIndexFits() || boxes != map.boxCount || squares >= boxes) {
        for (int32_t i = 0; i < boxes; ++i) shown.push_back(i);
        return;
    }
    for (int y = rows.first; y < rows.last; ++y) {
        for (int x = columns.first; x < columns.last; ++x) {
            for (int32_t i = map.firstBoxAt(x, y); i >= 0; i = map.nextBoxAt(i, x, y)) shown.push_back(i);
        }
    }
    std::sort(shown.begin(), shown.end());
}

}  // namespace

SDL_Point levelOrigin(const AppContext& app, const GameMap& map) {
    return {app.width / 2 - kHalfTile * map.width, app.height / 2 - kHalfTile * map.height};
}

void drawTiles(const AppContext& app, const GameMap& map, bool showPieceLetters) {
    const Point origin = mapOrigin(app, map);
    const SDL_Point viewport = viewportSize(app.renderer);

    // Water under everything, one picture per 2 by 2 block, centred on the block's shared corner.
    SDL_Texture* water = game.tileTextures[WaterTexture];
    const int waterReach = reachOf({water});
    const IndexRange waterRows = visibleIndices(origin.y + kTileSize, 2 * kTileSize, (map.height + 1) / 2,
                                                waterReach, viewport.y);
    const IndexRange waterColumns = visibleIndices(origin.x + kTileSize, 2 * kTileSize, (map.width + 1) / 2,
                                                   waterReach, viewport.x);
    for (int row = waterRows.first; row < waterRows.last; ++row) {
        for (int column = waterColumns.first; column < waterColumns.last; ++column) {
            const int x = 2 * column, y = 2 * row;
            drawAt(app, water, {origin.x + kTileSize * x + kTileSize, origin.y + kTileSize * y + kTileSize});
        }
    }

    int tileReach = reachOf({game.bricks2});
    for (SDL_Texture* texture : game.tileTextures) tileReach = std::max(tileReach, reachOf({texture}));
    const IndexRange rows = visibleIndices(origin.y + kHalfTile, kTileSize, map.height, tileReach, viewport.y);
    const IndexRange columns = visibleIndices(origin.x + kHalfTile, kTileSize, map.width, tileReach, viewport.x);
    for (int y = rows.first; y < rows.last; ++y) {
        for (int x = columns.first; x < columns.last; ++x) {
            drawAt(app, tileTexture(map.tileAt(x, y), x, showPieceLetters), squareCentre(origin, x, y));
        }
    }

    // On a level of odd size the last water blocks stick out by half; black squares hide them.
    SDL_Texture* black = game.tileTextures[BlackTexture];
    const int blackReach = reachOf({black});
    if (map.height % 2 != 0) {
        const IndexRange fringe = visibleIndices(origin.x + kHalfTile, kTileSize, map.width + 1, blackReach, viewport.x);
        for (int x = fringe.first; x < fringe.last; ++x) drawAt(app, black, squareCentre(origin, x, map.height));
    }
    if (map.width % 2 != 0) {
        const IndexRange fringe = visibleIndices(origin.y + kHalfTile, kTileSize, map.height + 1, blackReach, viewport.y);
        for (int y = fringe.first; y < fringe.last; ++y) drawAt(app, black, squareCentre(origin, map.width, y));
    }
}

void drawBoxesAndPlayer(const AppContext& app, const GameMap& map) {
    const Point origin = mapOrigin(app, map);
    const int boxes = std::min<int>(map.boxCount, static_cast<int>(std::min(
        {map.boxX.size(), map.boxY.size(), map.boxStep.size(), map.boxDirection.size(), map.boxSunk.size()})));
    std::vector<int32_t> shown;
    boxesInView(app, map, origin, boxes, shown);

    // A sliding box is drawn in both passes, so the box look covers the sunk look until the
    // slide ends, even when the box has just sunk.
    for (const int32_t i : shown) {
        if (map.boxSunk[i] || map.boxStep[i] != 0)
            drawAt(app, game.tileTextures[WaterboxTexture], boxPosition(map, origin, i));
    }
    for (const int32_t i : shown) {
        if (!map.boxSunk[i] || map.boxStep[i] != 0)
            drawAt(app, game.tileTextures[BoxTexture], boxPosition(map, origin, i));
    }

    drawPlayer(app, map, playerPosition(map, origin));
}

void drawPieces(const AppContext& app, const GameMap& map) {
    drawBoxesAndPlayer(app, map);
    const Point player = playerPosition(map, mapOrigin(app, map));
    drawAt(app, game.light, player);
    drawDarkness(app, player);
}

void drawTiles(const AppContext& app, bool showPieceLetters) {
    const GameMap* map = currentMap();
    if (map != nullptr) drawTiles(app, *map, showPieceLetters);
}

void drawPieces(const AppContext& app) {
    const GameMap* map = currentMap();
    if (map != nullptr) drawPieces(app, *map);
}
