// The scene dispatcher: detects a change of screen, restarts framesInScene, switches the music
// and runs the active screen's frame function.
#pragma once

#include "app/app_context.h"

void dispatchScene(AppContext& app);

// The one way a screen leaves for another: the next frame is `scene`'s first frame, with its
// set-up and its music, also when this frame is the leaving screen's own first frame.
void switchScene(int32_t scene);
