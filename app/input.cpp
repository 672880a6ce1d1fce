// Held keys: SDL's keyboard state in the game, a scripted state in tests and tools.
#include "app/input.h"

#include <array>

namespace {
bool scriptedMode = false;
std::array<uint8_t, SDL_NUM_SCANCODES> scriptedKeys{};
}  // namespace

const uint8_t* keyboardState() {
    if (scriptedMode) return scriptedKeys.data();
    return SDL_GetKeyboardState(nullptr);
}

void useScriptedKeys(bool scripted) { scriptedMode = scripted; }

void setScriptedKey(SDL_Scancode key, bool held) {
    if (key >= 0 && key < SDL_NUM_SCANCODES) scriptedKeys[key] = held ? 1 : 0;
}

void clearScriptedKeys() { scriptedKeys.fill(0); }
