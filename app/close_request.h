// Closing the window is leaving whatever is on screen: the game being played is stored first,
// as its back button would store it.
#pragma once

#include "app/app_context.h"

// Called between frames when the window was asked to close. Stores what the active screen
// would store on leaving, then ends the loop (clears `running`).
void handleCloseRequest(AppContext& app);
