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

    // The boxes on the destination in index order, through the map's index of squares.
    if (!map.boxIndexFits()) map.indexBoxes();
    bool holdsSunkBox = false;
    for (int32_t i = map.firstBoxAt(toX, toY); i >= 0; i = map.nextBoxAt(i, toX, toY)) {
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
    map.markSliding(boxIndex);
    map.boxDirection[boxIndex] = direction;
    map.moveBox(boxIndex, toX, toY);
    if (openWater) {
        // The sunk box stays in the list and makes the square floor from now on.
        map.boxSunk[boxIndex] = 1;
        map.splashPending = true;
    }
    return Moved;
}

int32_t pushableBoxAt(const GameMap& map, int32_t x, int32_t y) {
    for (int32_t i = map.firstBoxAt(x, y); i >= 0; i = map.nextBoxAt(i, x, y)) {
        if (!map.boxSunk[i]) return i;
    }
    return -1;
}

bool checkWin(GameMap& map) {
    // Every target with every box on it, as kept by each move of a box: the same sum as
    // comparing each target with each box, without the comparisons.
    if (!map.boxIndexFits()) map.indexBoxes();
    map.boxesOnTargets = map.boxesOnTargetsNow;
    if (map.boxesOnTargets == map.targetCount) {
        map.finished = true;
        playEffect("effect_win");
        return true;
    }
    map.finished = false;
    return false;
}
