// Drawing a level centred in the window: the tile layer, and the pieces with the lamp light
// and the darkness around the player.
#pragma once

#include "app/app_context.h"

struct GameMap;

constexpr int kTileSize = 32;

// Window position of the top-left corner of square (0, 0): the level is centred.
SDL_Point levelOrigin(const AppContext& app, const GameMap& map);

// Tile layer of the library's current map. In the editor (showPieceLetters) the start cells of
// the boxes and the player show their pictures; in play they show floor.
void drawTiles(const AppContext& app, bool showPieceLetters);

// Boxes, the player, the light and the darkness of the library's current map.
void drawPieces(const AppContext& app);

// The same for a given map: the game screen draws the map it is playing, which stays readable
// for the rest of a frame in which the library is reloaded.
void drawTiles(const AppContext& app, const GameMap& map, bool showPieceLetters);
void drawPieces(const AppContext& app, const GameMap& map);
// Boxes and the player figure alone, as in daylight: the picture of the campaign shows whole
// levels.
void drawBoxesAndPlayer(const AppContext& app, const GameMap& map);
