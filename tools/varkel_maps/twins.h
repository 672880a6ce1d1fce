// Telling one level from another turned or mirrored: a collection must not hold the same
// puzzle twice, drawn the other way round. Only the level tool uses it (`twins`).
#pragma once

#include "maps/game_map.h"

#include <string>

// The level's board as one text that is the same for the level and its seven turned and
// mirrored copies: the normalised board (maps/level_key.h) turned and mirrored every way, with
// the player moved to the first square of the region it can walk to (the same puzzle whichever
// square of it the player starts on), and the smallest of the eight texts taken.
std::string puzzleForm(const GameMap& map);
