// The overlays over a paused or ended level: the transition, the pause, result and failure
// cards with the campaign score, and the save prompt of a user map.
#pragma once

#include "app/app_context.h"

void runLevelOverlay(AppContext& app);
