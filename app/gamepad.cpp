// The open controllers and what their buttons and sticks mean for a frame.
#include "app/gamepad.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Keeps the list of open controllers and turns their input into presses and held directions.
// Device events add and remove entries in openPads, and button and stick events become presses
// only for a controller on that list. Held directions are instead read from SDL's current state
// whenever they are asked for. Both paths share stickDirection, so menus and walking agree on
// where the stick points.
struct OpenPad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    int stick = SDL_CONTROLLER_BUTTON_INVALID;   // the stick's direction at its last motion
};
std::vector<OpenPad> openPads;

// The pointer leads into openPads, so it holds only until a controller is added or removed.
OpenPad* padOf(SDL_JoystickID id) {
    const auto found = std::find_if(openPads.begin(), openPads.end(), [id](const OpenPad& pad) { return pad.id == id; });
    return found == openPads.end() ? nullptr : &*found;
}

void openPad(int deviceIndex) {
    // A controller reported twice is opened once, which keeps one entry and one close for each.
    if (padOf(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != nullptr) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    openPads.push_back({controller, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)),
                        SDL_CONTROLLER_BUTTON_INVALID});
}

void closePad(SDL_JoystickID id) {
    const auto gone = std::find_if(openPads.begin(), openPads.end(), [id](const OpenPad& pad) { return pad.id == id; });
    if (gone == openPads.end()) return;
    SDL_GameControllerClose(gone->controller);
    openPads.erase(gone);
}

int leftStickOf(SDL_GameController* controller) {
    return stickDirection(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX),
                          SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
}

}  // namespace

int stickDirection(int16_t x, int16_t y) {
    // Widened to int first: -32768 becomes 32768, which int16_t cannot hold.
    const int across = std::abs(static_cast<int>(x));
    const int down = std::abs(static_cast<int>(y));
    if (std::max(across, down) < kStickDeadZone) return SDL_CONTROLLER_BUTTON_INVALID;
    // The larger lean wins and a tie goes to the vertical axis: (20000, 20000) is down, as SDL's y
    // axis grows downwards.
    if (across > down) return x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    return y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP;
}

void fileGamepadEvent(std::vector<uint8_t>& padPresses, const SDL_Event& event) {
    switch (event.type) {
        // SDL puts a device index in an added event but an instance id in a removed one, hence the
        // different parameters.
        case SDL_CONTROLLERDEVICEADDED: openPad(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: closePad(event.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (padOf(event.cbutton.which) != nullptr) padPresses.push_back(event.cbutton.button);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            OpenPad* pad = padOf(event.caxis.which);
            if (pad == nullptr) break;
            if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            // The event carries one axis and a direction needs both, so both are read from the
            // controller.
            const int now = leftStickOf(pad->controller);
            // Only a change into a direction is a press: right, further right, middle, right files
            // two presses. The middle is stored as well, so the same direction can count again.
            if (now != pad->stick && now != SDL_CONTROLLER_BUTTON_INVALID) padPresses.push_back(static_cast<uint8_t>(now));
            pad->stick = now;
            break;
        }
        default: break;
    }
}

bool gamepadConnected() { return !openPads.empty(); }

HeldDirections heldPadDirections() {
    HeldDirections held;
    // Directions are joined over all pads, so opposite ones can be held together.
    for (const OpenPad& pad : openPads) {
        const auto button = [&pad](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(pad.controller, b) != 0;
        };
        const int stick = leftStickOf(pad.controller);
        held.up = held.up || button(SDL_CONTROLLER_BUTTON_DPAD_UP) || stick == SDL_CONTROLLER_BUTTON_DPAD_UP;
        held.down = held.down || button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || stick == SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        held.left = held.left || button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || stick == SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        held.right = held.right || button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || stick == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }
    return held;
}
