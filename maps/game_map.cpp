// The level record: putting an attempt back to its start and reading a tile safely.
#include "maps/game_map.h"

#include <algorithm>

void GameMap::resetToStart() {
    playerX = startX;
    playerY = startY;
    finished = false;
    drowned = false;
    boxesOnTargets = 0;
    moveCount = 0;
    facing = 0;
    playerStep = 0;

    // The start cells are the truth about the boxes: a resumed save may have changed
    // boxCount, so every per-box array is sized from them again before it is filled.
    std::size_t boxes = std::min(boxStartX.size(), boxStartY.size());
    boxStartX.resize(boxes);
    boxStartY.resize(boxes);
    boxCount = static_cast<int32_t>(boxes);
    boxX = boxStartX;
    boxY = boxStartY;
    boxStep.assign(boxes, 0);
    boxDirection.assign(boxes, 0);
    boxSunk.assign(boxes, 0);
}

char GameMap::tileAt(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return '.';
    std::size_t row = static_cast<std::size_t>(y);
    std::size_t column = static_cast<std::size_t>(x);
    if (row >= rows.size() || column >= rows[row].size()) return '.';
    return rows[row][column];
}
