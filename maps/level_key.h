// A level is known by its board: the key made from its normalised start position. Records,
// collections and duplicate checks all compare levels by this key, never by name or file, so a
// renamed or copied level keeps its record and a level changed by one square starts afresh.
#pragma once

#include "maps/game_map.h"

#include <string>

// The normalised start position as text: a first line with the width and height of the
// playable part and the number of targets outside it, then one row per line, the letters
//   '#' blocked (wall, void, outside the map or outside the playable part), ' ' floor,
//   'W' water, 'D' sunk box, '.' target, '$' box, '*' box on a target, '@' player,
//   '+' player on a target.
// Readable for tests and reports; levelKey hashes it.
std::string normalisedBoard(const GameMap& map);

// The key of a level: "k" and 32 lower-case hex digits, a 128-bit hash of normalisedBoard.
// Made from the start fields (startX/Y, boxStartX/Y, targetX/Y) and the rows' letters, never
// from the attempt being played, so it is the same before, during and after a game.
std::string levelKey(const GameMap& map);

// True when the text has the form of a key (what a reader of stored keys checks).
bool isLevelKey(const std::string& text);
