// Closing the window is leaving whatever is on screen: the game being played is stored first,
// as its back button would store it.
#pragma once

#include "app/app_context.h"

// Called between frames when the window was asked to close. Stores what the active screen
// would store on leaving, then ends the loop (clears `running`). When that save fails, the
// window stays open with the failed-save card; a second close ends the loop without it.
void handleCloseRequest(AppContext& app);
