// Zooming the level: the drawing magnified as a whole, with the level laid out for a window
// that many times smaller, so the drawing code is the one the unscaled level uses.
#include "game/level_zoom.h"

#include "app/game_state.h"
#include "game/map_drawing.h"
#include "maps/game_map.h"
#include "maps/settings.h"
#include "ui/draw_record.h"

#include <algorithm>

int largestZoom(const AppContext& app, const GameMap& map) {
    if (map.width <= 0 || map.height <= 0) return 1;
    const int across = app.width / (kTileSize * map.width);
    const int down = app.height / (kTileSize * map.height);
    return std::max(1, std::min(across, down));
}

int levelZoom(const AppContext& app, const GameMap& map) {
    return std::clamp(game.zoom, 1, largestZoom(app, map));
}

void changeZoom(const AppContext& app, const GameMap& map, int delta) {
    const int32_t asked = std::clamp(levelZoom(app, map) + delta, 1, largestZoom(app, map));
    if (asked == game.zoom) return;
    game.zoom = asked;
    chooseSetting(kZoomSetting, game.zoom);
}

void drawZoomedLevel(AppContext& app, const GameMap& map) {
    const int zoom = levelZoom(app, map);
    if (zoom == 1) {
        drawTiles(app, map, false);
        drawPieces(app, map);
        return;
    }
    // The level is laid out for the window's size in scaled pixels; the renderer multiplies.
    const int32_t width = app.width;
    const int32_t height = app.height;
    app.width = width / zoom;
    app.height = height / zoom;
    setDrawScale(zoom);
    drawTiles(app, map, false);
    drawPieces(app, map);
    setDrawScale(1);
    app.width = width;
    app.height = height;
}

bool squareUnder(const AppContext& app, const GameMap& map, int x, int y, int32_t& squareX, int32_t& squareY) {
    const int zoom = levelZoom(app, map);
    // The drawing lays the level out in scaled pixels, for a window that many times smaller.
    AppContext scaled;
    scaled.width = app.width / zoom;
    scaled.height = app.height / zoom;
    const SDL_Point origin = levelOrigin(scaled, map);
    const int scaledX = x / zoom - origin.x;
    const int scaledY = y / zoom - origin.y;
    if (scaledX < 0 || scaledY < 0) return false;
    squareX = scaledX / kTileSize;
    squareY = scaledY / kTileSize;
    return squareX < map.width && squareY < map.height;
}
