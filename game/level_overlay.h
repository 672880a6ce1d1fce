// The overlays over a paused or ended level: the transition, the pause, result and failure
// cards with the campaign score, and the save prompt of a user map.
#pragma once

#include "app/app_context.h"

void runLevelOverlay(AppContext& app);

// The level clock's text in the top-right corner, drawn last on every frame of play and of the
// overlays.
void drawClockText(const AppContext& app);
