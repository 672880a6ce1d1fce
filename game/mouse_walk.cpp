// The shortest walk: a breadth-first search over the level from the player, remembering for
// each square the step that first reached it.
#include "game/mouse_walk.h"

#include "game/rules.h"
#include "maps/game_map.h"

#include <algorithm>

namespace {

// Directions serve as indices into kDirectionDx and kDirectionDy, so none is negative and -1
// cannot be mistaken for one.
constexpr int8_t kUnreached = -1;

}  // namespace

std::vector<int8_t> walkTo(const GameMap& map, int32_t x, int32_t y) {
    const int32_t width = map.width;
    const int32_t height = map.height;
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    if (x == map.playerX && y == map.playerY) return {};
    // A player outside the level would give an index beyond the arrays sized by squares.
    if (map.playerX < 0 || map.playerY < 0 || map.playerX >= width || map.playerY >= height) return {};
    const size_t squares = static_cast<size_t>(width) * static_cast<size_t>(height);
    const auto index = [width](int32_t sx, int32_t sy) {
        return static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx);
    };

    // 1: a box stands there, 2: a sunk box lies there (the water is floor). Read through the
    // map's index of squares; only a map without one has its boxes laid out here first.
    std::vector<uint8_t> boxes;
    // An empty vector tells boxMark to use the map's index. The bounds checks above leave squares
    // at least 1, so the filled vector is never empty.
    if (!map.boxIndexFits()) {
        boxes.assign(squares, 0);
        for (int32_t i = 0; i < map.boxCount; ++i) {
            const int32_t bx = map.boxX[i], by = map.boxY[i];
            if (bx < 0 || by < 0 || bx >= width || by >= height) continue;
            uint8_t& mark = boxes[index(bx, by)];
            // A standing box wins over a sunk one on the same square in either order: 1 overwrites
            // 2, but 2 only replaces 0.
            if (!map.boxSunk[i]) mark = 1;
            else if (mark == 0) mark = 2;
        }
    }
    const auto boxMark = [&](int32_t sx, int32_t sy) -> uint8_t {
        if (!boxes.empty()) return boxes[index(sx, sy)];
        uint8_t mark = 0;
        for (int32_t i = map.firstBoxAt(sx, sy); i >= 0; i = map.nextBoxAt(i, sx, sy)) {
            if (!map.boxSunk[i]) return 1;
            mark = 2;
        }
        return mark;
    };
    const auto open = [&](int32_t sx, int32_t sy) {
        const char letter = map.tileAt(sx, sy);
        if (letter == '#' || letter == '.') return false;
        const uint8_t mark = boxMark(sx, sy);
        if (mark == 1) return false;
        return letter != 'W' || mark == 2;
    };
    // Tested before the search, so a press on a wall or open water doesn't flood the level.
    if (!open(x, y)) return {};

    std::vector<int8_t> reachedBy(squares, kUnreached);
    std::vector<int32_t> queue;
    queue.reserve(64);
    queue.push_back(static_cast<int32_t>(index(map.playerX, map.playerY)));
    reachedBy[index(map.playerX, map.playerY)] = Up;   // any mark: the start is reached
    bool found = false;
    // The queue grows while it is read, hence an index rather than an iterator. Squares leave it
    // in order of distance, so the first step to reach a square lies on a shortest walk.
    for (size_t head = 0; head < queue.size() && !found; ++head) {
        // Undoes index(): with width 10, entry 23 is x 3, y 2.
        const int32_t sx = queue[head] % width;
        const int32_t sy = queue[head] / width;
        for (int32_t direction = Up; direction <= Left; ++direction) {
            const int32_t nx = sx + kDirectionDx[direction];
            const int32_t ny = sy + kDirectionDy[direction];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const size_t next = index(nx, ny);
            // The cheap mark test comes first and spares reached squares the box lookup.
            if (reachedBy[next] != kUnreached || !open(nx, ny)) continue;
            reachedBy[next] = static_cast<int8_t>(direction);
            if (nx == x && ny == y) {
                found = true;
                break;
            }
            queue.push_back(static_cast<int32_t>(next));
        }
    }
    if (!found) return {};

    std::vector<int8_t> path;
    int32_t cx = x, cy = y;
    // Each mark is the step that entered its square, so subtracting it leads back towards the
    // player. The start's own mark is never read, as the loop ends there.
    while (cx != map.playerX || cy != map.playerY) {
        const int8_t direction = reachedBy[index(cx, cy)];
        path.push_back(direction);
        cx -= kDirectionDx[direction];
        cy -= kDirectionDy[direction];
    }
    // Collected from the target backwards; the caller plays from element 0.
    std::reverse(path.begin(), path.end());
    return path;
}
