// Places the buttons that follow the window size, and the interface scale that maps the
// window to the layout.
#pragma once

#include "app/app_context.h"

void applyLayout(const AppContext& app);

// The interface scale for a window of this many pixels: the largest whole factor at which the
// 1280 by 720 layout fits (1280 x 720 to 2559 x 1439: 1; 2560 x 1440: 2; 3840 x 2160: 3), at
// least 1 and at most maxScale (unless that is 0).
int32_t interfaceScaleFor(int32_t pixelWidth, int32_t pixelHeight, int32_t maxScale);

// A position in the window's mouse coordinates as a position in layout units.
SDL_Point layoutPoint(const AppContext& app, int32_t x, int32_t y);
