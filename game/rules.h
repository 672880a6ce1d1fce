// The rules: one step of the player or a box on a GameMap, water, and the win check.
// Pure functions of the map record (the win sound goes through the audio module).
#pragma once

#include "maps/game_map.h"
#include <cstdint>

enum Direction : int32_t { Up = 0, Right = 1, Down = 2, Left = 3 };
enum MoveResult : int32_t { Blocked = 0, Moved = 1, Pushed = 2 };

// Column and row change of a direction.
constexpr int32_t kDirectionDx[4] = {0, 1, 0, -1};
constexpr int32_t kDirectionDy[4] = {-1, 0, 1, 0};

// One step. boxIndex -1 moves the player (x, y ignored; facing turns even when refused);
// otherwise the box boxIndex at (x, y). The caller moves the player on Moved or Pushed.
MoveResult tryMove(GameMap& map, int32_t x, int32_t y, int32_t direction, int32_t boxIndex,
                   bool waterIsDeadly);

// The box the player would push by stepping onto (x, y): the first box there that has not sunk,
// as tryMove finds it; -1 when there is none.
int32_t pushableBoxAt(const GameMap& map, int32_t x, int32_t y);

// Counts the boxes on targets; sets finished and plays the win sound when all are covered.
bool checkWin(GameMap& map);
