// The board as the search sees it: the map padded with a wall all round, what each square is,
// the targets, and the push distances from every square to every target with all water filled,
// from which the dead squares (no target reachable) follow. Also the small tools the parts share
// on it: the ring test that tells whether a square cuts or joins areas of floor, and the marks
// that close walls and boxes to a flood. The distances with open water priced by its fill
// (Search::distancesFor, in board.cpp) are worked out here too; which position is searched, and
// what is pruned, the other parts decide.
#pragma once

#include "maps/game_map.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace solver {

constexpr uint16_t kFar = 0xFFFF;       // no push path
constexpr uint16_t kNoBox = 0xFFFF;     // padding after the boxes of a state
constexpr int32_t kDeadCost = 1 << 20;  // matching cost that marks an impossible assignment

enum Kind : uint8_t { Wall, Floor, Water };

struct Board {
    int32_t stride = 0;  // columns of the padded grid: the map's width plus a wall on each side
    int32_t cellCount = 0;
    std::array<int32_t, 4> offset{};
    std::vector<uint8_t> kind;
    std::vector<int32_t> waterIndex;  // -1 for squares that are not water
    int32_t waterCount = 0;
    std::vector<int32_t> waterCells;  // by water index
    std::vector<int32_t> targets;
    std::vector<uint8_t> isTarget;
    std::vector<uint16_t> distance;   // per target, per cell: pushes with all water filled
    std::vector<uint8_t> dead;        // no target can be reached from the cell
    std::vector<int32_t> floorCells;  // every square of floor, water not included
    std::vector<uint8_t> lane;        // a square with walls on both sides along one axis

    int32_t cellOf(int32_t x, int32_t y) const { return (y + 1) * stride + x + 1; }
    int32_t xOf(int32_t cell) const { return cell % stride - 1; }
    int32_t yOf(int32_t cell) const { return cell / stride - 1; }
    uint16_t distanceTo(size_t target, int32_t cell) const {
        return distance[target * cellCount + cell];
    }
};

constexpr char kWalkLetters[4] = {'u', 'r', 'd', 'l'};  // by direction, as board.offset
constexpr char kPushLetters[4] = {'U', 'R', 'D', 'L'};

// Appends to `out` the letters of a shortest walk from `from` to `to` over the squares `open`
// allows (`to` must be among those reached). `marks` (with a stamp not used in it yet), `queue`
// and `cameFrom` are scratch as large as the board.
template <typename Open>
void appendWalk(const Board& board, int32_t from, int32_t to, Open open,
                std::vector<uint32_t>& marks, uint32_t stamp, std::vector<int32_t>& queue,
                std::vector<int32_t>& cameFrom, std::string& out) {
    size_t head = 0, tail = 0;
    marks[from] = stamp;
    queue[tail++] = from;
    while (head < tail && marks[to] != stamp) {
        const int32_t cell = queue[head++];
        for (int32_t dir = 0; dir < 4; ++dir) {
            const int32_t next = cell + board.offset[dir];
            if (marks[next] == stamp || !open(next)) continue;
            marks[next] = stamp;
            cameFrom[next] = dir;
            queue[tail++] = next;
        }
    }
    std::string walk;
    for (int32_t cell = to; cell != from; cell -= board.offset[cameFrom[cell]]) {
        walk += kWalkLetters[cameFrom[cell]];
    }
    out.append(walk.rbegin(), walk.rend());
}

// Moves the box at `k` of the `count` boxes on `boxes`, sorted but for it, to its place.
inline void resortBox(uint16_t* boxes, int32_t count, int32_t k) {
    while (k > 0 && boxes[k - 1] > boxes[k]) {
        std::swap(boxes[k - 1], boxes[k]);
        --k;
    }
    while (k + 1 < count && boxes[k + 1] < boxes[k]) {
        std::swap(boxes[k + 1], boxes[k]);
        ++k;
    }
}

// The hash of a position's `count` words (the searches' tables of stored positions).
inline uint64_t hashWords(const uint16_t* words, int32_t count) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int32_t i = 0; i < count; ++i) {
        h ^= words[i];
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    return h;
}

// Whether the free squares beside `center` (those `free` says, on a grid `stride` wide) are
// linked through the ring of eight squares around it: then a box on `center`, or its going,
// cuts or joins no area of free floor.
template <typename Free>
bool ringLinked(int32_t stride, int32_t center, Free free) {
    const int32_t s = stride;
    const std::array<int32_t, 8> ring = {-s, -s + 1, 1, s + 1, s, s - 1, -1, -s - 1};
    // Runs of free squares around the ring that hold a side neighbour of `center`.
    int32_t start = 0;
    while (start < 8 && free(center + ring[start])) ++start;
    int32_t runs = 0;
    bool inRun = false, counted = false;
    for (int32_t k = 1; k <= 8 && start < 8; ++k) {
        const int32_t at = (start + k) % 8;
        if (!free(center + ring[at])) {
            inRun = false;
            continue;
        }
        if (!inRun) counted = false;
        inRun = true;
        if (at % 2 == 0 && !counted) {
            counted = true;
            ++runs;
        }
    }
    return runs <= 1;
}

// A flood over a grid kept as rows of bits (bit x of row y is the square y * stride + x, so
// the grid is at most 64 squares wide): adds to `region` the squares of `free` linked to
// `start`, which must be one of them, and widens [low, high] to the rows it marked. Whole runs
// of a row are filled at a time, each marking the runs it touches in the rows above and below
// as the next to fill; `stack` must hold twice as many entries as the grid has squares.
void fillRows(const uint64_t* free, int32_t rows, int32_t stride, int32_t start,
              uint64_t* region, int32_t* stack, int32_t& low, int32_t& high);

// The separate areas of the rows `floor` with the `count` boxes on `boxes` standing on it, each
// filled from its first square left (fillRows). `free` is scratch of as many rows; `marks`, as
// many, must be all 0 and is left so; `stack` as fillRows wants it.
uint32_t areasOnRows(const std::vector<uint64_t>& floor, const uint16_t* boxes, int32_t count,
                     int32_t stride, std::vector<uint64_t>& free, std::vector<uint64_t>& marks,
                     int32_t* stack);

// Marks for floods that stop at walls and boxes with one comparison. Squares that are no floor
// hold kBlocked for good; each flood takes a new stamp, marks the boxes it must not enter with
// the stamp plus one and the floor it reaches with the stamp, so that a square is closed to it
// when its mark is at least the stamp.
struct FloorMarks {
    static constexpr uint32_t kBlocked = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> at;
    uint32_t stamp = 0;

    void reset(const std::vector<uint8_t>& kind) {
        at.assign(kind.size(), 0);
        for (size_t cell = 0; cell < kind.size(); ++cell) {
            if (kind[cell] != Floor) at[cell] = kBlocked;
        }
        stamp = 0;
    }
    // The stamp of the next flood; the marks start afresh before the stamps run out.
    uint32_t next(const std::vector<uint8_t>& kind) {
        if (stamp >= kBlocked - 4) reset(kind);
        stamp += 2;
        return stamp;
    }
};

Board buildBoard(const GameMap& map);

}  // namespace solver
