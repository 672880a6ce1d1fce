// The red message line at the bottom left of the editor and the user maps browser: a short
// Polish text shown for a little under five seconds, then cleared.
#pragma once

#include "app/app_context.h"

#include <cstdint>
#include <string>

// A message set with this many frames is counted down on the frame that set it too, so it is
// visible on 299 frames.
constexpr int32_t kMessageFrames = 300;

// Counts a message down by one frame and clears it (to " ", the empty line: an empty text cannot
// be drawn) once its frames are used up.
void countDownMessage(std::string& text, int32_t& frames);

// Draws the line: red, the large font, its top-left corner at (32, H - 64).
// A Polish text the catalogue knows is drawn in the language spoken (the game keeps its fixed
// messages in Polish and translates them here; a sentence made from values is translated when
// it is made).
void drawMessageLine(const AppContext& app, const std::string& text);
