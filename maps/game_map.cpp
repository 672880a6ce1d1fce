// The level record: putting an attempt back to its start, reading a tile safely, and the index
// of where the boxes stand, kept with every move of a box.
#include "maps/game_map.h"

#include <algorithm>

// Box positions live in boxX and boxY, and an index by square over them finds the boxes on a
// square without a scan. indexBoxes builds it as chains: firstBoxOnSquare holds the lowest box
// number, nextBoxOnSquare the next higher one, and -1 ends the chain. resetToStart rebuilds it
// from the start cells, while moveBox relinks a single box. When the array sizes do not fit the
// map, lookups scan the positions instead. That check compares sizes only, so code that writes
// boxX or boxY directly must call indexBoxes afterwards.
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
    // Cutting both to the shorter one drops a box that lacks a coordinate: 5 x values and 4 y
    // values leave 4 boxes.
    boxStartX.resize(boxes);
    boxStartY.resize(boxes);
    boxCount = static_cast<int32_t>(boxes);
    boxX = boxStartX;
    boxY = boxStartY;
    boxStep.assign(boxes, 0);
    boxDirection.assign(boxes, 0);
    boxSunk.assign(boxes, 0);
    indexBoxes();
}

char GameMap::tileAt(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return '.';
    std::size_t row = static_cast<std::size_t>(y);
    std::size_t column = static_cast<std::size_t>(x);
    // The rows may be fewer or shorter than height and width say; the absent part reads as '.',
    // like everything outside the map.
    if (row >= rows.size() || column >= rows[row].size()) return '.';
    return rows[row][column];
}

namespace {

std::size_t squareCount(const GameMap& map) {
    if (map.width <= 0 || map.height <= 0) return 0;
    return static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height);
}

// Boxes that every position array has an entry for.
int32_t indexedBoxCount(const GameMap& map) {
    const std::size_t arrays = std::min(map.boxX.size(), map.boxY.size());
    return static_cast<int32_t>(std::clamp<int64_t>(map.boxCount, 0, static_cast<int64_t>(arrays)));
}

}  // namespace

int64_t GameMap::squareOf(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    // Row by row, widened before multiplying so that it cannot overflow 32 bits: with width 10,
    // (3, 2) is 23.
    return int64_t{y} * width + x;
}

bool GameMap::boxIndexFits() const {
    const std::size_t squares = squareCount(*this);
    return firstBoxOnSquare.size() == squares && targetsOnSquare.size() == squares &&
           boxCount >= 0 && nextBoxOnSquare.size() == static_cast<std::size_t>(boxCount) &&
           indexedBoxCount(*this) == boxCount;
}

void GameMap::indexBoxes() {
    const std::size_t squares = squareCount(*this);
    firstBoxOnSquare.assign(squares, -1);
    targetsOnSquare.assign(squares, 0);
    const int32_t boxes = indexedBoxCount(*this);
    nextBoxOnSquare.assign(static_cast<std::size_t>(boxes), -1);

    const int32_t targets = static_cast<int32_t>(std::clamp<int64_t>(
        targetCount, 0, static_cast<int64_t>(std::min(targetX.size(), targetY.size()))));
    for (int32_t t = 0; t < targets; ++t) {
        const int64_t square = squareOf(targetX[t], targetY[t]);
        // Two targets on one square count as 2, and a box there then adds 2 to boxesOnTargetsNow.
        if (square >= 0) targetsOnSquare[static_cast<std::size_t>(square)] += 1;
    }
    // From the highest index down, each box goes in front: every square's chain ascends.
    boxesOnTargetsNow = 0;
    // With boxes 1 and 4 on one square, 4 is placed first and 1 goes in front, giving 1, 4, -1. A
    // box off the board joins no chain.
    for (int32_t i = boxes - 1; i >= 0; --i) {
        const int64_t square = squareOf(boxX[i], boxY[i]);
        if (square < 0) continue;
        nextBoxOnSquare[i] = firstBoxOnSquare[static_cast<std::size_t>(square)];
        firstBoxOnSquare[static_cast<std::size_t>(square)] = i;
        boxesOnTargetsNow += targetsOnSquare[static_cast<std::size_t>(square)];
    }
    slidingBoxes.clear();
    // boxStep may be shorter than the box list. Going upwards leaves slidingBoxes sorted, which
    // markSliding's binary search needs.
    const int32_t stepped = std::min(boxes, static_cast<int32_t>(boxStep.size()));
    for (int32_t i = 0; i < stepped; ++i) {
        if (boxStep[i] > 0) slidingBoxes.push_back(i);
    }
}

int32_t GameMap::firstBoxAt(int32_t x, int32_t y) const {
    const int64_t square = squareOf(x, y);
    if (square < 0) return -1;
    if (boxIndexFits()) return firstBoxOnSquare[static_cast<std::size_t>(square)];
    return nextBoxAt(-1, x, y);
}

int32_t GameMap::nextBoxAt(int32_t box, int32_t x, int32_t y) const {
    // The link is followed without looking at x and y, so `box` must be standing on that square
    // and be below boxCount.
    if (box >= 0 && boxIndexFits()) return nextBoxOnSquare[static_cast<std::size_t>(box)];
    const int32_t boxes = indexedBoxCount(*this);
    for (int32_t i = box + 1; i < boxes; ++i) {
        if (boxX[i] == x && boxY[i] == y) return i;
    }
    return -1;
}

void GameMap::moveBox(int32_t box, int32_t x, int32_t y) {
    if (box < 0 || box >= indexedBoxCount(*this)) return;
    if (boxIndexFits()) {
        const int64_t from = squareOf(boxX[box], boxY[box]);
        if (from >= 0) {
            // `link` points at the entry that holds the box number, be it the square's head or
            // another box's link, so the first box needs no case of its own.
            int32_t* link = &firstBoxOnSquare[static_cast<std::size_t>(from)];
            while (*link >= 0 && *link != box) link = &nextBoxOnSquare[static_cast<std::size_t>(*link)];
            if (*link == box) *link = nextBoxOnSquare[static_cast<std::size_t>(box)];
            boxesOnTargetsNow -= targetsOnSquare[static_cast<std::size_t>(from)];
        }
        nextBoxOnSquare[static_cast<std::size_t>(box)] = -1;
        const int64_t to = squareOf(x, y);
        if (to >= 0) {
            // Stops before the first higher number to keep the chain ascending: box 3 joining 1, 4
            // gives 1, 3, 4.
            int32_t* link = &firstBoxOnSquare[static_cast<std::size_t>(to)];
            while (*link >= 0 && *link < box) link = &nextBoxOnSquare[static_cast<std::size_t>(*link)];
            nextBoxOnSquare[static_cast<std::size_t>(box)] = *link;
            *link = box;
            boxesOnTargetsNow += targetsOnSquare[static_cast<std::size_t>(to)];
        }
    }
    // Written last, because unlinking needs the old square. This also happens when the index does
    // not fit or the new place is off the board.
    boxX[box] = x;
    boxY[box] = y;
}

void GameMap::markSliding(int32_t box) {
    const auto place = std::lower_bound(slidingBoxes.begin(), slidingBoxes.end(), box);
    // Inserting at the found place keeps the list sorted and free of repeats: marking 3 in {1, 4}
    // gives {1, 3, 4}, and marking it again changes nothing.
    if (place == slidingBoxes.end() || *place != box) slidingBoxes.insert(place, box);
}
