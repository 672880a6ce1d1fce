// The level drawn larger: whole-number scales from 1 (the level's own look) up to the largest
// at which the whole level still fits the window. Everything of the level scales together
// (tiles, pieces, light, darkness, animation) and stays sharp, and pointer positions map back
// to squares through the same scale.
#pragma once

#include "app/app_context.h"

struct GameMap;

// The largest scale at which the whole level fits the window; at least 1.
int largestZoom(const AppContext& app, const GameMap& map);
// The scale the level is drawn at: the one asked for (game.zoom), at most the largest.
int levelZoom(const AppContext& app, const GameMap& map);
// One step up (+1) or down (-1) from the scale drawn now; the choice holds for the session.
void changeZoom(const AppContext& app, const GameMap& map, int delta);

// Tiles and pieces of the level at its scale.
void drawZoomedLevel(AppContext& app, const GameMap& map);

// The square under window pixel (x, y) of the level as drawn; false outside the level.
bool squareUnder(const AppContext& app, const GameMap& map, int x, int y, int32_t& squareX, int32_t& squareY);
