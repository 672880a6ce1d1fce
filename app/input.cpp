// Input: every event of a frame filed into the frame's record, and the held keys (SDL's
// keyboard state in the game, a scripted state in tests and tools).
#include "app/input.h"

#include "app/gamepad.h"

#include <algorithm>
#include <array>

namespace {
// Files SDL events into the frame's record and supplies the held keys, real or scripted.
// collectEvents empties the record and passes each waiting event to fileEvent, which can also be
// fed directly. Controller events go on to the gamepad code, whose held directions keyboardState
// later merges over the arrow keys. The key arrays are shared by the whole process.
bool scriptedMode = false;
std::array<uint8_t, SDL_NUM_SCANCODES> scriptedKeys{};
std::array<uint8_t, SDL_NUM_SCANCODES> mergedKeys{};
}  // namespace

void fileEvent(FrameInput& input, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            input.quit = true;
            break;
        case SDL_KEYDOWN:
            input.keyPresses.push_back(KeyPress{event.key.keysym.sym, event.key.keysym.mod,
                                                event.key.repeat != 0});
            break;
        case SDL_MOUSEBUTTONDOWN:
            input.mousePresses.push_back(MousePress{event.button.x, event.button.y, event.button.button});
            break;
        case SDL_DROPFILE:
            // SDL hands over the path's memory with the event.
            if (event.drop.file != nullptr) {
                input.droppedFiles.emplace_back(event.drop.file);
                SDL_free(event.drop.file);
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) input.exposed = true;
            // One resize can bring both events; setting a flag twice does no harm.
            if (event.window.event == SDL_WINDOWEVENT_RESIZED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                input.resized = true;
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION:
            fileGamepadEvent(input.padPresses, event);
            break;
        default:
            break;
    }
}

void collectEvents(FrameInput& input) {
    // fileEvent only appends and sets flags, so whatever is not reset here would carry over into
    // this frame.
    input.keyPresses.clear();
    input.mousePresses.clear();
    input.droppedFiles.clear();
    input.padPresses.clear();
    input.exposed = false;
    input.resized = false;
    input.quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) fileEvent(input, event);
}

// With a controller open the result is a snapshot that the next call overwrites, so call again for
// fresh pad directions. Scripted keys get the pad directions too.
const uint8_t* keyboardState() {
    const uint8_t* keys = scriptedMode ? scriptedKeys.data() : SDL_GetKeyboardState(nullptr);
    if (!gamepadConnected()) return keys;
    // The merge goes into a copy, because SDL owns its keyboard array and a direction written
    // there or into scriptedKeys would outlast the stick's lean.
    std::copy(keys, keys + SDL_NUM_SCANCODES, mergedKeys.begin());
    const HeldDirections held = heldPadDirections();
    mergedKeys[SDL_SCANCODE_UP] |= held.up ? 1 : 0;
    mergedKeys[SDL_SCANCODE_DOWN] |= held.down ? 1 : 0;
    mergedKeys[SDL_SCANCODE_LEFT] |= held.left ? 1 : 0;
    mergedKeys[SDL_SCANCODE_RIGHT] |= held.right ? 1 : 0;
    return mergedKeys.data();
}

// Switching leaves the scripted keys as they were; clearScriptedKeys releases them.
void useScriptedKeys(bool scripted) { scriptedMode = scripted; }

void setScriptedKey(SDL_Scancode key, bool held) {
    // A scancode outside the array is ignored.
    if (key >= 0 && key < SDL_NUM_SCANCODES) scriptedKeys[key] = held ? 1 : 0;
}

void clearScriptedKeys() { scriptedKeys.fill(0); }
