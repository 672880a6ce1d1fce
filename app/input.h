// The one seam through which held keys reach the game: the main loop reads SDL's keyboard
// state, the test harness a scripted one.
#pragma once

#include <SDL.h>
#include <cstdint>

// The held-key state, indexed by SDL scancode (1 = held).
const uint8_t* keyboardState();

// Makes keyboardState() return the scripted keys instead of SDL's (for tests and tools).
void useScriptedKeys(bool scripted);
void setScriptedKey(SDL_Scancode key, bool held);
void clearScriptedKeys();
