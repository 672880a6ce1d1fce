// Tiny boards written as strings, for the rules, solver, hint and level tool tests, and an
// exhaustive search over them through the rules to judge what the solver says.
//
// Boards are built from rows of the game's own tile letters (" #BDW.TP"), with the box, target
// and start arrays filled in reading order exactly as the map reader fills them, and reset to
// the start. renderBoard draws the state of an attempt back as rows, with these letters:
//   P player, B box afloat, * box afloat on a target, + player on a target,
//   S sunk box (filled water), X box afloat resting on a sunk box, p player on a sunk box;
//   every other square shows its tile letter, with the start letters B and P shown as floor.
#pragma once

#include "game/rules.h"
#include "game/solution.h"
#include "maps/game_map.h"

#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

namespace fixture {

// Seven boxes in a hall and one target in a pocket above it. A box pushed up through the
// pocket's door can never be pushed along it (the player would have to pass the box), yet
// every square of the way is open, so nothing but a search through every arrangement of the
// hall finds that out: millions of states and no solution.
inline const std::vector<std::string> kHall = {
    "###########",
    "#T    #####",
    "### #######",
    "#         #",
    "#  B  B B #",
    "# T  B  T #",
    "#  B P  B #",
    "# T  B  T #",
    "#         #",
    "###########",
};

inline GameMap boardFromRows(const std::vector<std::string>& rows) {
    GameMap map;
    map.name = "fixture";
    map.height = static_cast<int32_t>(rows.size());
    map.width = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
    map.rows = rows;
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            const char letter = rows[y][x];
            if (letter == 'P') {
                map.startX = x;
                map.startY = y;
            } else if (letter == 'B') {
                map.boxStartX.push_back(x);
                map.boxStartY.push_back(y);
            } else if (letter == 'T') {
                map.targetX.push_back(x);
                map.targetY.push_back(y);
            }
        }
    }
    map.boxCount = static_cast<int32_t>(map.boxStartX.size());
    map.targetCount = static_cast<int32_t>(map.targetX.size());
    map.boxX.assign(map.boxCount, 0);
    map.boxY.assign(map.boxCount, 0);
    map.boxStep.assign(map.boxCount, 0);
    map.boxDirection.assign(map.boxCount, 0);
    map.boxSunk.assign(map.boxCount, 0);
    map.difficultyLevel = 1;
    map.timeLimit = 60;
    map.resetToStart();
    return map;
}

inline std::vector<std::string> renderBoard(const GameMap& map) {
    std::vector<std::string> out = map.rows;
    for (std::string& row : out) {
        for (char& letter : row) {
            if (letter == 'B' || letter == 'P') letter = ' ';
        }
    }
    for (int32_t i = 0; i < map.boxCount; ++i) {
        if (map.boxSunk[i]) out[map.boxY[i]][map.boxX[i]] = 'S';
    }
    for (int32_t i = 0; i < map.boxCount; ++i) {
        if (map.boxSunk[i]) continue;
        char& square = out[map.boxY[i]][map.boxX[i]];
        square = square == 'S' ? 'X' : square == 'T' ? '*' : 'B';
    }
    char& square = out[map.playerY][map.playerX];
    square = square == 'S' ? 'p' : square == 'T' ? '+' : 'P';
    return out;
}

// The end of a step's animation as the game screen runs it: slides stop, the win is checked.
inline void finishAnimation(GameMap& map) {
    map.playerStep = 0;
    bool slid = false;
    for (int32_t i = 0; i < map.boxCount; ++i) {
        if (map.boxStep[i] > 0) {
            map.boxStep[i] = 0;
            slid = true;
        }
    }
    if (slid) checkWin(map);
}

// One step of the player as the game screen takes it: the player moves on Moved or Pushed, and
// a box that was pushed finishes its slide before the win check runs.
inline MoveResult stepPlayer(GameMap& map, int32_t direction, bool waterIsDeadly) {
    const MoveResult result = tryMove(map, 0, 0, direction, -1, waterIsDeadly);
    if (result != Blocked) {
        map.playerX += kDirectionDx[direction];
        map.playerY += kDirectionDy[direction];
        map.facing = direction;
        ++map.moveCount;
    }
    finishAnimation(map);
    return result;
}

enum class Verdict { Solvable, Unsolvable, TooLarge };

inline std::string stateKey(const GameMap& map) {
    std::string key;
    key += static_cast<char>(map.playerX);
    key += static_cast<char>(map.playerY);
    for (int32_t i = 0; i < map.boxCount; ++i) {
        key += static_cast<char>(map.boxX[i]);
        key += static_cast<char>(map.boxY[i]);
        key += static_cast<char>(map.boxSunk[i]);
    }
    return key;
}

// Breadth-first over every position the player can reach by single steps, outside the
// campaign (open water stops the player), until a step wins.
inline Verdict exhaustiveVerdict(const GameMap& start, size_t limit) {
    std::deque<GameMap> queue = {start};
    std::unordered_set<std::string> seen = {stateKey(start)};
    while (!queue.empty()) {
        const GameMap current = queue.front();
        queue.pop_front();
        for (int32_t direction = Up; direction <= Left; ++direction) {
            GameMap next = current;
            if (stepPlayer(next, direction, false) == Blocked) continue;
            if (next.finished && !next.drowned) return Verdict::Solvable;
            if (!seen.insert(stateKey(next)).second) continue;
            if (seen.size() > limit) return Verdict::TooLarge;
            queue.push_back(next);
        }
    }
    return Verdict::Unsolvable;
}

}  // namespace fixture
