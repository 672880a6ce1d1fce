// Levels in the classic box-pushing text notation: '#' wall, '@' player, '+' player on a goal,
// '$' box, '*' box on a goal, '.' goal, space, '-' or '_' floor; a file holds any number of
// levels, each a block of board lines, with an optional "; title" line before it. The level
// tool imports such files and solves their levels directly.
#pragma once

#include "maps/game_map.h"

#include <istream>
#include <string>
#include <vector>

struct ClassicLevel {
    std::string title;      // the last "; title" line before the board, if any
    int firstLine = 0;      // line number of the board's first line in the file
    std::vector<std::string> lines;
};

// Every board of the text in order; lines that are not board lines end a board.
std::vector<ClassicLevel> readClassicLevels(std::istream& in);

// The level as a map ready for play: goals become targets, the boxes and the player stand
// where the notation puts them (on a target too), and floor outside the walls becomes void.
// Returns false with the reason when the board cannot be a level.
bool classicLevelMap(const ClassicLevel& level, GameMap& map, std::string& why);
