// Builds the board from a map (buildBoard) and prices the ways across open water
// (Search::distancesFor). The push distances are pulls back from each target over the board
// with all water filled: a box moves from b to b + d when the player stands on b - d. Also the
// flood over rows of bits (fillRows) that the search's floods of a region go through.
#include "solver/board.h"

#include "solver/search.h"

#include <algorithm>
#include <bit>
#include <string>

namespace solver {

constexpr size_t kFillPrice = 2;        // extra pushes counted for crossing open water

Board buildBoard(const GameMap& map) {
    Board board;
    board.stride = map.width + 2;
    board.cellCount = board.stride * (map.height + 2);
    board.offset = {-board.stride, 1, board.stride, -1};
    board.kind.assign(board.cellCount, Wall);
    board.waterIndex.assign(board.cellCount, -1);
    board.isTarget.assign(board.cellCount, 0);
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            const char letter = map.tileAt(x, y);
            const int32_t cell = board.cellOf(x, y);
            if (letter == '#' || letter == '.') continue;
            if (letter == 'W') {
                board.kind[cell] = Water;
                board.waterIndex[cell] = board.waterCount++;
                board.waterCells.push_back(cell);
            } else {
                board.kind[cell] = Floor;
                board.floorCells.push_back(cell);
            }
        }
    }
    for (int32_t t = 0; t < map.targetCount; ++t) {
        const int32_t cell = board.cellOf(map.targetX[t], map.targetY[t]);
        board.targets.push_back(cell);
        board.isTarget[cell] = 1;
    }

    // Push distances by pulling a box back from each target: a box moves from b to b + d when
    // the player stands on b - d, so the pull from c goes to c - d with c - 2d free.
    board.distance.assign(board.targets.size() * board.cellCount, kFar);
    std::vector<int32_t> queue(board.cellCount);
    for (size_t t = 0; t < board.targets.size(); ++t) {
        uint16_t* dist = &board.distance[t * board.cellCount];
        size_t head = 0, tail = 0;
        dist[board.targets[t]] = 0;
        queue[tail++] = board.targets[t];
        while (head < tail) {
            const int32_t cell = queue[head++];
            for (const int32_t off : board.offset) {
                const int32_t from = cell - off;
                const int32_t stand = from - off;
                if (board.kind[from] == Wall || board.kind[stand] == Wall) continue;
                if (dist[from] != kFar) continue;
                dist[from] = static_cast<uint16_t>(dist[cell] + 1);
                queue[tail++] = from;
            }
        }
    }
    board.lane.assign(board.cellCount, 0);
    for (const int32_t cell : board.floorCells) {
        const auto wall = [&](int32_t at) { return board.kind[at] == Wall; };
        board.lane[cell] = (wall(cell - board.stride) && wall(cell + board.stride)) ||
                           (wall(cell - 1) && wall(cell + 1));
    }
    board.dead.assign(board.cellCount, 1);
    for (int32_t cell = 0; cell < board.cellCount; ++cell) {
        for (size_t t = 0; t < board.targets.size(); ++t) {
            if (board.distanceTo(t, cell) != kFar) board.dead[cell] = 0;
        }
    }
    return board;
}

// Push distances to every target on the board as it is with this set of filled water
// squares. Open water still lets a box through, at the price of the box that has to fill
// it first; a board only differs from the all-filled one in these prices, so a cell is
// out of reach here exactly when it is out of reach there. Tables are kept per set of
// filled squares: a level meets few of them.
const uint16_t* Search::distancesFor(const uint16_t* waterWords) {
    if (board_.waterCount == 0) return board_.distance.data();
    std::string key(reinterpret_cast<const char*>(waterWords), waterWords_ * sizeof(uint16_t));
    const auto known = distanceTables_.find(key);
    if (known != distanceTables_.end()) return known->second.data();

    auto isOpen = [&](int32_t cell) {
        const int32_t w = board_.waterIndex[cell];
        return w >= 0 && !(waterWords[w / 16] >> (w % 16) & 1u);
    };
    std::vector<uint16_t>& table = distanceTables_[key];
    table.assign(board_.targets.size() * board_.cellCount, kFar);
    distanceBytes_ += table.capacity() * sizeof(uint16_t) + key.capacity();
    std::vector<std::vector<int32_t>> buckets;
    for (size_t t = 0; t < board_.targets.size(); ++t) {
        uint16_t* dist = &table[t * board_.cellCount];
        buckets.assign(1, {board_.targets[t]});
        dist[board_.targets[t]] = 0;
        for (size_t cost = 0; cost < buckets.size(); ++cost) {
            for (size_t k = 0; k < buckets[cost].size(); ++k) {
                const int32_t cell = buckets[cost][k];
                if (dist[cell] != cost) continue;
                for (const int32_t off : board_.offset) {
                    const int32_t from = cell - off;
                    const int32_t stand = from - off;
                    if (board_.kind[from] == Wall || board_.kind[stand] == Wall) continue;
                    const size_t next = cost + 1 + (isOpen(cell) ? kFillPrice : 0) +
                                        (isOpen(stand) ? kFillPrice : 0);
                    if (next >= dist[from]) continue;
                    dist[from] = static_cast<uint16_t>(next);
                    if (next >= buckets.size()) buckets.resize(next + 1);
                    buckets[next].push_back(from);
                }
            }
        }
    }
    return table.data();
}

void fillRows(const uint64_t* free, int32_t rows, int32_t stride, int32_t start,
              uint64_t* region, int32_t* stack, int32_t& low, int32_t& high) {
    // The stack holds squares as the row times 64 plus the column, which a shift takes apart.
    size_t top = 0;
    stack[top++] = start / stride * 64 + start % stride;
    while (top > 0) {
        const int32_t y = stack[--top] >> 6;
        const uint64_t bit = uint64_t{1} << (stack[top] & 63);
        if (region[y] & bit) continue;
        // The run of free squares through the cell: up to the first square past its top
        // (the carry of adding the bit stops there), down from the last closed one below.
        const uint64_t past = (free[y] + bit) & ~free[y];
        const uint64_t closedBelow = ~free[y] & (bit - 1);
        const uint64_t under =
            closedBelow == 0 ? 0 : (uint64_t{2} << (63 - std::countl_zero(closedBelow))) - 1;
        const uint64_t run = (past - 1) & ~under;
        region[y] |= run;
        low = std::min(low, y);
        high = std::max(high, y);
        for (const int32_t next : {y - 1, y + 1}) {
            if (next < 0 || next >= rows) continue;
            uint64_t touched = run & free[next] & ~region[next];
            while (touched != 0) {
                stack[top++] = next * 64 + std::countr_zero(touched);
                touched &= touched + (touched & (~touched + 1));  // the lowest run goes
            }
        }
    }
}

uint32_t areasOnRows(const std::vector<uint64_t>& floor, const uint16_t* boxes, int32_t count,
                     int32_t stride, std::vector<uint64_t>& free, std::vector<uint64_t>& marks,
                     int32_t* stack) {
    std::copy(floor.begin(), floor.end(), free.begin());
    for (int32_t k = 0; k < count; ++k) {
        free[boxes[k] / stride] &= ~(uint64_t{1} << (boxes[k] % stride));
    }
    const int32_t rows = static_cast<int32_t>(free.size());
    uint32_t areas = 0;
    int32_t low = rows, high = -1;
    for (int32_t y = 0; y < rows; ++y) {
        while (const uint64_t left = free[y] & ~marks[y]) {
            ++areas;
            fillRows(free.data(), rows, stride, y * stride + std::countr_zero(left), marks.data(),
                     stack, low, high);
        }
    }
    for (int32_t y = low; y <= high; ++y) marks[y] = 0;
    return areas;
}

}  // namespace solver
