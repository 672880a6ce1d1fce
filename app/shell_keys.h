// Keys that act on every screen, around the screen's own frame: M mutes and unmutes, F11 and
// Alt+Enter switch fullscreen (both kept in the player's settings), F1 opens and closes the key help card. While the card is open
// the screen below is drawn but gets no input, and a level in play is paused.
#pragma once

#include "app/app_context.h"

// Before the screen's frame: the keys, and the screen's input held back under the card.
void beginShellFrame(AppContext& app);
// After the screen's frame: the input given back, and the card over the screen while open
// (Esc or a click closes it).
void endShellFrame(AppContext& app);

// At start: mute, fullscreen and the level zoom as the player left them (maps/settings.h).
void applyKeptSettings(const AppContext& app);

// Switches between a window and the desktop's whole screen; the layout follows on the next
// frame as for a resized window.
void toggleFullscreen(const AppContext& app);
