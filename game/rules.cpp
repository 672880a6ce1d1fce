// The rules: one step of the player or of one box, what water does to both, and the win check.
#include "game/rules.h"

#include "app/audio.h"

MoveResult tryMove(GameMap& map, int32_t x, int32_t y, int32_t direction, int32_t boxIndex,
                   bool waterIsDeadly) {
    const bool playerMoves = boxIndex == -1;
    if (playerMoves) {
        // A refused step still turns the player, so the facing changes before any test.
        map.facing = direction;
        x = map.playerX;
        y = map.playerY;
    }
    if (direction < Up || direction > Left) return Blocked;

    const int32_t toX = x + kDirectionDx[direction];
    const int32_t toY = y + kDirectionDy[direction];
    if (toX < 0 || toX >= map.width || toY < 0 || toY >= map.height) return Blocked;
    const char tile = map.tileAt(toX, toY);
    if (tile == '.' || tile == '#') return Blocked;

    bool holdsSunkBox = false;
    for (int32_t i = 0; i < map.boxCount; ++i) {
        if (map.boxX[i] != toX || map.boxY[i] != toY) continue;
        if (map.boxSunk[i]) {
            holdsSunkBox = true;
            continue;
        }
        // A box never pushes another box, so a row of two boxes cannot be moved.
        if (!playerMoves) return Blocked;
        if (tryMove(map, toX, toY, direction, i, false) == Blocked) return Blocked;
        return Pushed;
    }

    const bool openWater = tile == 'W' && !holdsSunkBox;
    if (playerMoves) {
        if (!openWater) return Moved;
        if (!waterIsDeadly) return Blocked;
        map.finished = true;
        map.drowned = true;
        map.splashPending = true;
        return Moved;
    }

    map.boxStep[boxIndex] = 1;
    map.boxDirection[boxIndex] = direction;
    map.boxX[boxIndex] = toX;
    map.boxY[boxIndex] = toY;
    if (openWater) {
        // The sunk box stays in the list and makes the square floor from now on.
        map.boxSunk[boxIndex] = 1;
        map.splashPending = true;
    }
    return Moved;
}

int32_t pushableBoxAt(const GameMap& map, int32_t x, int32_t y) {
    for (int32_t i = 0; i < map.boxCount; ++i) {
        if (map.boxX[i] == x && map.boxY[i] == y && !map.boxSunk[i]) return i;
    }
    return -1;
}

bool checkWin(GameMap& map) {
    map.boxesOnTargets = 0;
    for (int32_t t = 0; t < map.targetCount; ++t) {
        for (int32_t i = 0; i < map.boxCount; ++i) {
            if (map.boxX[i] == map.targetX[t] && map.boxY[i] == map.targetY[t]) {
                ++map.boxesOnTargets;
            }
        }
    }
    if (map.boxesOnTargets == map.targetCount) {
        map.finished = true;
        playEffect("effect_win");
        return true;
    }
    map.finished = false;
    return false;
}
