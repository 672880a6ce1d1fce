// Key presses and mouse presses on a level in play, on top of the held keys that walk: undo and
// redo, restart by pressing R twice, pause by Esc, zoom, and walking or pushing by mouse.
#pragma once

#include "app/app_context.h"

struct GameMap;

// Frames within which a second R restarts the level (two seconds).
constexpr int32_t kRestartConfirmFrames = 2 * kFramesPerSecond;

// Forgets keys waiting for a step, a mouse walk and a first R: the level is entered afresh.
void resetPlayKeys();

// Acts on this frame's presses and runs the steps that wait for the animation to end (undo
// and redo pressed during a step, the next square of a mouse walk). Runs after the side
// buttons, which keep priority, and before the held keys.
void runPlayKeys(AppContext& app, GameMap& map);

// The restart request's note, drawn while a second R would restart.
void drawPlayKeysNote(const AppContext& app);
