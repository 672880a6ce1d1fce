// The deadlocks the game shows (solver.h): the dead squares of the position as it stands, and
// the proof that a position is lost. Both use the search's own parts: the board's push
// distances, the freeze test (deadlocks.cpp) and, within a small budget, the search itself,
// whose running out of positions is a proof. They decide nothing for the search.
#include "solver/solver.h"

#include "solver/board.h"
#include "solver/deadlocks.h"

#include <algorithm>

namespace {

// The search's budget for proving a position lost: a lost corral is seen within a few hundred
// positions, as the search then pushes only the corral's fence.
constexpr uint64_t kLostSearchPositions = 500;

struct Counts {
    int32_t afloat = 0;
    int32_t spare = 0;  // boxes afloat beyond one for each target
};

Counts countBoxes(const GameMap& map) {
    Counts counts;
    for (int32_t i = 0; i < map.boxCount; ++i) counts.afloat += map.boxSunk[i] ? 0 : 1;
    counts.spare = counts.afloat - map.targetCount;
    return counts;
}

bool mapFits(const GameMap& map) {
    const size_t boxes = static_cast<size_t>(std::max(map.boxCount, 0));
    return map.width > 0 && map.height > 0 && map.boxX.size() >= boxes &&
           map.boxY.size() >= boxes && map.boxSunk.size() >= boxes &&
           static_cast<int64_t>(map.width + 2) * (map.height + 2) < 0xFFF0;
}

// The board the dead squares are read from: with no spare box, open water as wall.
solver::Board deadSquareBoard(const GameMap& map, int32_t spare) {
    if (spare > 0) return solver::buildBoard(map);
    GameMap dry = map;
    std::vector<uint8_t> sunk(static_cast<size_t>(map.width) * map.height, 0);
    for (int32_t i = 0; i < map.boxCount; ++i) {
        if (map.boxSunk[i]) sunk[static_cast<size_t>(map.boxY[i]) * map.width + map.boxX[i]] = 1;
    }
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            char& letter = dry.rows[y][x];
            if (letter == 'W' && !sunk[static_cast<size_t>(y) * map.width + x]) letter = '#';
        }
    }
    return solver::buildBoard(dry);
}

}  // namespace

std::vector<uint8_t> deadSquares(const GameMap& map) {
    if (!mapFits(map)) return {};
    const solver::Board board = deadSquareBoard(map, countBoxes(map).spare);
    std::vector<uint8_t> dead(static_cast<size_t>(map.width) * map.height, 0);
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            const int32_t cell = board.cellOf(x, y);
            // Walls and void are no squares a box can stand on; open water left as wall neither.
            const char letter = map.tileAt(x, y);
            if (letter == '#' || letter == '.' || board.kind[cell] == solver::Wall) continue;
            dead[static_cast<size_t>(y) * map.width + x] = board.dead[cell];
        }
    }
    return dead;
}

bool positionLost(const GameMap& map) {
    // A won level is no position to prove anything of (the search looks for wins after pushes).
    if (!mapFits(map) || map.finished) return false;
    const Counts counts = countBoxes(map);
    if (counts.spare < 0) return true;
    const std::vector<uint8_t> dead = deadSquares(map);

    // Boxes that can never stand on a target: on a dead square, or frozen off a target. The
    // freeze test works on the board with all water filled, which holds on every board the
    // level turns into.
    const solver::Board board = solver::buildBoard(map);
    std::vector<uint8_t> boxAt(board.cellCount, 0), stuck(board.cellCount, 0);
    for (int32_t i = 0; i < map.boxCount; ++i) {
        if (!map.boxSunk[i]) boxAt[board.cellOf(map.boxX[i], map.boxY[i])] = 1;
    }
    solver::FreezeMarks marks;
    marks.wall.assign(board.cellCount, 0);
    int32_t stuckCount = 0;
    for (int32_t i = 0; i < map.boxCount; ++i) {
        if (map.boxSunk[i]) continue;
        const int32_t x = map.boxX[i], y = map.boxY[i];
        const int32_t cell = board.cellOf(x, y);
        if (stuck[cell]) continue;
        if (dead[static_cast<size_t>(y) * map.width + x]) {
            stuck[cell] = 1;
            ++stuckCount;
            continue;
        }
        if (board.isTarget[cell]) continue;
        marks.frozen.clear();
        if (!solver::boxFrozen(board, boxAt, cell, counts.spare == 0, marks)) continue;
        for (const int32_t box : marks.frozen) {
            if (board.isTarget[box] || stuck[box]) continue;
            stuck[box] = 1;
            ++stuckCount;
        }
    }
    if (stuckCount > counts.spare) return true;

    SolveLimits limits;
    limits.maxExpanded = kLostSearchPositions;
    limits.maxSeconds = 1.0;
    limits.maxMemoryBytes = std::size_t{64} << 20;
    return solveLevel(map, limits).status == SolveStatus::Unsolvable;
}
