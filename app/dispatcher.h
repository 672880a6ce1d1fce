// The scene dispatcher: detects a change of screen, restarts framesInScene, switches the music
// and runs the active screen's frame function.
#pragma once

#include "app/app_context.h"

void dispatchScene(AppContext& app);
