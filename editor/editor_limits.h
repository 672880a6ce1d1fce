// The sizes of level the editor works on: at most 30 columns and 20 rows of 32-pixel cells,
// which fit between its panel and its palette in the smallest window, and at least 3 by 3
// for a level the player resizes. A larger level is not opened at all, so that it is never
// shown in part, painted blind or saved cut.
#pragma once

#include "maps/game_map.h"

#include <cstdint>
#include <string>

constexpr int32_t kEditorMinWidth = 3, kEditorMaxWidth = 30;
constexpr int32_t kEditorMinHeight = 3, kEditorMaxHeight = 20;

// True when the editor can show and keep the whole level.
bool fitsEditor(const GameMap& map);

// What the browser says instead of opening a level that does not fit.
std::string tooLargeForEditorText();
