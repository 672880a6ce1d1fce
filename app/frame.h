// The frame loop and its parts. The main loop and the test harness run the same frame step.
#pragma once

#include "app/app_context.h"

// Start-up: audio device, SDL, window, renderer, icon, assets, layout, random seed.
// Returns false when SDL could not be initialised (the game then ends at once).
bool startUp(AppContext& app);

// Takes every waiting event into the frame's input record; a close request asks the frame step
// to close once the frame has run (it stores the game first).
void pollEvents(AppContext& app);
// Samples the mouse into the context, in layout units (after sampleWindowSize).
void sampleMouse(AppContext& app);
// The frame's mouse position and presses, taken in the window's mouse coordinates, in layout
// units instead (sampleMouse does it; the harness does it for its scripted mouse).
void mouseToLayout(AppContext& app);
// Samples the window's size in pixels and the interface scale; sets `resized` and the new
// size (in layout units) when either changed.
void sampleWindowSize(AppContext& app);
// Layout when resized, the active screen (its drawing recorded), a close request, then, when
// the picture differs from the one presented last or the window was exposed or resized,
// clear, draw and present; release what a load replaced during the frame. Returns true when the frame was presented.
bool frameStep(AppContext& app);

// The whole game: start-up, the loop paced to 60 frames a second, shutdown. Returns 0.
int runMainLoop();

void shutDown(AppContext& app);
