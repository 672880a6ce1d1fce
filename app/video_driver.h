// Making sure the game's window is one a player can see: SDL quietly draws off screen when no
// display answers, and a game running there looks, from outside, like one that never started.
#pragma once

// Call right after SDL_Init. When SDL chose to draw off screen without being asked to, the
// video part is started again a few times over about two seconds (an X server refuses every
// connection for a moment while it starts afresh after its last client left). Returns false,
// after one line on stderr, when still no display answers; true for any visible driver and
// for a driver named in SDL_VIDEODRIVER.
bool ensureVisibleVideo();
