// The one seam through which input reaches the game. Held keys are read as state (the main
// loop reads SDL's keyboard state, the test harness a scripted one); everything that happens
// between two frames (key and mouse presses, the window being exposed or resized, the close
// request) is collected into the frame's FrameInput, so that nothing is lost: two presses
// within one frame both reach the screens.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

// A key going down, read by key symbol (so Z is Z on every keyboard layout).
struct KeyPress {
    SDL_Keycode key = SDLK_UNKNOWN;
    uint16_t mod = KMOD_NONE;   // the modifiers held with it
    bool repeat = false;        // the system's auto-repeat of a held key
};

// A mouse button going down, where it went down.
struct MousePress {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t button = 0;   // SDL_BUTTON_LEFT, ...
};

// Everything one frame took off the event queue, in order. Gamepad buttons are listed by their
// SDL_GameControllerButton (app/gamepad.h). The lists keep their storage from
// frame to frame, so a frame allocates nothing once they have grown.
struct FrameInput {
    std::vector<KeyPress> keyPresses;
    std::vector<MousePress> mousePresses;
    std::vector<std::string> droppedFiles;   // paths of files dropped on the window
    std::vector<uint8_t> padPresses;
    bool exposed = false;   // the window's content was lost and must be drawn again
    bool resized = false;   // the window was resized (its new size is sampled separately)
    bool quit = false;      // the close request
};

// Takes every waiting event off the queue into `input` (emptied first).
void collectEvents(FrameInput& input);
// Files one event into `input`; the harness feeds its scripted events through this too.
void fileEvent(FrameInput& input, const SDL_Event& event);

// The held-key state, indexed by SDL scancode (1 = held). The directions held on a gamepad count
// as the arrow keys.
const uint8_t* keyboardState();

// Makes keyboardState() return the scripted keys instead of SDL's (for tests and tools).
void useScriptedKeys(bool scripted);
void setScriptedKey(SDL_Scancode key, bool held);
void clearScriptedKeys();
