// Gamepads through SDL's game controller API, with SDL's own mapping database (SDL adds the
// mappings of SDL_GAMECONTROLLERCONFIG from the environment itself). A controller is opened
// when SDL reports it, also those present at start, and closed when it goes, while the game
// runs. A button going down is a press of the frame (FrameInput::padPresses), read through the
// key table (app/keys.h). The D-pad and the left stick past its dead zone are held directions,
// which walk in a level exactly as held arrow keys do (app/input.h merges them into the held
// keys); the stick entering a direction is also a press of that D-pad button, so that it moves
// the focus in menus as the D-pad does.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <vector>

// How far the stick must lean (of 32767) before it counts as a direction.
constexpr int16_t kStickDeadZone = 12000;

// Opens and closes controllers on SDL's device events and files their presses.
void fileGamepadEvent(std::vector<uint8_t>& padPresses, const SDL_Event& event);

// A controller is open (the key help card then shows the gamepad column).
bool gamepadConnected();

// The directions held on any open controller, by the scancodes of the arrow keys they stand for.
struct HeldDirections {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};
HeldDirections heldPadDirections();

// The stick's direction from its two axes: the leaning axis past the dead zone, as a D-pad
// button; SDL_CONTROLLER_BUTTON_INVALID in the middle.
int stickDirection(int16_t x, int16_t y);
