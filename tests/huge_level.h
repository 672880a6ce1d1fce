// The largest levels the map reader accepts, for the tests that every accepted level plays and
// saves: 1000 x 1000 squares, either half of them boxes in a checkerboard round a corridor, or
// every square a box but the start.
#pragma once

#include "maps/map_file.h"

#include <string>

namespace hugelevel {

constexpr int kSide = kMaxMapSide;
constexpr int kCorridorY = kSide / 2;
// In the corridor: the start, a box to its right and a target two squares further on.
constexpr int kCorridorBoxX = 2;
constexpr int kCorridorTargetX = 4;

// Walls round the edge; inside, a box on every square whose x + y is even, and with
// `manyTargets` a target on every other free square of every fourth row; the middle row is the
// corridor.
inline std::string checkerboardText(bool manyTargets) {
    std::string rows;
    int boxes = 0, targets = 0;
    for (int y = 0; y < kSide; ++y) {
        std::string row(kSide, ' ');
        for (int x = 0; x < kSide; ++x) {
            if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1) row[x] = '#';
            else if (y == kCorridorY) row[x] = ' ';
            else if ((x + y) % 2 == 0) row[x] = 'B';
            else if (manyTargets && x % 2 == 0 && y % 4 == 1) row[x] = 'T';
        }
        if (y == kCorridorY) {
            row[1] = 'P';
            row[kCorridorBoxX] = 'B';
            row[kCorridorTargetX] = 'T';
        }
        for (char c : row) {
            boxes += c == 'B';
            targets += c == 'T';
        }
        rows += row + "\r\n";
    }
    return "name=Ogromny\r\nwidth=" + std::to_string(kSide) + "\r\nheight=" + std::to_string(kSide) +
           "\r\ntcount=" + std::to_string(targets) + "\r\nbcount=" + std::to_string(boxes) +
           "\r\ndifficulty=1\r\ndifficultylevel=3\r\ntimelimit=900\r\nmapstart\r\n" + rows + "mapend\r\neof\r\n";
}

// Every square a box but the start in the top-left corner: the most boxes a level can hold.
inline std::string allBoxesText() {
    std::string rows;
    for (int y = 0; y < kSide; ++y) {
        std::string row(kSide, 'B');
        if (y == 0) row[0] = 'P';
        rows += row + "\r\n";
    }
    return "name=Pełny\r\nwidth=" + std::to_string(kSide) + "\r\nheight=" + std::to_string(kSide) +
           "\r\ntcount=0\r\nbcount=" + std::to_string(kSide * kSide - 1) +
           "\r\ndifficulty=1\r\ndifficultylevel=1\r\ntimelimit=60\r\nmapstart\r\n" + rows + "mapend\r\neof\r\n";
}

}  // namespace hugelevel
