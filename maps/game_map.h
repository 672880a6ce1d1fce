// One level: its description as read from its .map file and the state of the attempt played
// on it. The library owns one record per file; the game screen, the rules, the drawing and
// the editor all work on the library's record of the current level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GameMap {
    std::string name;
    std::string filePath;
    int32_t startX = 0, startY = 0;
    std::vector<int32_t> boxStartX, boxStartY;   // boxCount entries
    int32_t playerX = 0, playerY = 0;
    std::vector<int32_t> boxX, boxY;             // boxCount entries
    std::vector<int32_t> targetX, targetY;       // targetCount entries
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::string> rows;               // height rows of width letters
    int32_t boxCount = 0;
    int32_t targetCount = 0;
    int32_t playerStep = 0;                      // step animation: 0 still, 1..32 while stepping
    std::vector<int32_t> boxStep;                // boxCount entries, same rule
    std::vector<int32_t> boxDirection;           // boxCount entries, direction of the last push
    std::vector<uint8_t> boxSunk;                // boxCount entries, 1 when sunk in water
    int32_t facing = 0;
    bool finished = false;
    bool drowned = false;
    int32_t boxesOnTargets = 0;
    int32_t orderKey = 0;                        // "difficulty": place in the library, 0..19
    int32_t difficultyLevel = 0;                 // "difficultylevel": tier 1..3
    int32_t moveCount = 0;
    int32_t timeLimit = 0;                       // seconds
    bool splashPending = false;

    // Where the boxes stand, so that no step, win check or frame has to scan the box list
    // (a level of a million squares holds up to a million boxes). Kept by every change of a
    // box's position (moveBox) and made again by indexBoxes after positions were set directly.
    // Per square (width * height entries, row by row): the lowest-indexed box on it, -1 for
    // none, and how many targets lie on it; per box: the next higher-indexed box on the same
    // square, -1 for none. Off the map a box is on no square.
    std::vector<int32_t> firstBoxOnSquare;
    std::vector<int32_t> nextBoxOnSquare;
    std::vector<int32_t> targetsOnSquare;
    // Boxes on targets now, counted as the win check counts them (each target with each box
    // on it); the win check publishes it as boxesOnTargets.
    int32_t boxesOnTargetsNow = 0;
    // The boxes whose boxStep is above 0, in index order (it may still name a box whose slide
    // was ended; the animation drops those).
    std::vector<int32_t> slidingBoxes;

    // Puts the player and every box back on their start cells and clears the attempt.
    void resetToStart();

    // Builds the box index, the count of boxes on targets and the list of sliding boxes from
    // the box and target arrays: after a reader, a resumed save or any direct change of them.
    void indexBoxes();
    // True when the index has the sizes of this map (a record built by hand may have none).
    bool boxIndexFits() const;
    // The square's place in the per-square arrays; -1 off the map.
    int64_t squareOf(int32_t x, int32_t y) const;
    // The lowest-indexed box on a square, -1 for none (also off the map). Scans the boxes when
    // the index does not fit.
    int32_t firstBoxAt(int32_t x, int32_t y) const;
    // The next box after `box` on the same square, in index order; -1 for none.
    int32_t nextBoxAt(int32_t box, int32_t x, int32_t y) const;
    // Moves one box to (x, y), keeping the index and the count of boxes on targets.
    void moveBox(int32_t box, int32_t x, int32_t y);
    // Adds a box to slidingBoxes (kept in index order, each box once).
    void markSliding(int32_t box);

    // Tile letter at (x, y); '.' (void) outside the map.
    char tileAt(int32_t x, int32_t y) const;
};
