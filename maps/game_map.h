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

    // Puts the player and every box back on their start cells and clears the attempt.
    void resetToStart();

    // Tile letter at (x, y); '.' (void) outside the map.
    char tileAt(int32_t x, int32_t y) const;
};
