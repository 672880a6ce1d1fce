// Walking by mouse: the shortest way for the player to a square without pushing anything and
// without ever entering open water, so a click can never drown the player.
#pragma once

#include <cstdint>
#include <vector>

struct GameMap;

// The directions of a shortest walk from the player to (x, y); empty when the square cannot
// be reached that way or the player stands on it.
std::vector<int8_t> walkTo(const GameMap& map, int32_t x, int32_t y);
