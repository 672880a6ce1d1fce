// The application context: window size, sampled mouse state, the frame's events and the SDL
// handles.
// Written only by the main loop (or the test harness, which plays its part), read by every
// frame function, the layout and the widgets.
#pragma once

#include "app/input.h"

#include <SDL.h>
#include <cstdint>
#include <vector>

struct Button;

// The keyboard and gamepad focus (ui/focus.h): the focused button, and the buttons the frame
// has called so far, in the order called, which is the focus order.
struct Focus {
    const Button* button = nullptr;      // the focused button; none until a frame's end picks one
    const Button* preferred = nullptr;   // the button this frame asks to focus first
    const Button* wanted = nullptr;      // the button asked to take the focus at the frame's end
    std::vector<const Button*> order;    // this frame's buttons in calling order
    int32_t inert = 0;                   // above 0: the buttons called now are drawn only
    bool ringShown = true;               // no mouse movement since the last focus key
    uint8_t arrowsTaken = 0;             // kSideArrows | kUpDownArrows: read by the screen itself
    bool spaceTaken = false;             // Space is read by the screen itself
    int32_t lastMouseX = -1;             // the pointer at the previous frame, to tell a movement
    int32_t lastMouseY = -1;
};
constexpr uint8_t kSideArrows = 1;     // Left and Right, and the D-pad's
constexpr uint8_t kUpDownArrows = 2;   // Up and Down, and the D-pad's

// Sizes and positions are in the layout's units: window pixels divided by the interface scale,
// so the layout of a 1280 by 720 window holds on every window at least that large.
struct AppContext {
    int32_t width = 0;         // window width the layout was last computed for, in layout units
    int32_t height = 0;        // window height the layout was last computed for, in layout units
    int32_t scale = 1;         // the interface scale: window pixels per layout unit
    int32_t maxScale = 0;      // the largest interface scale allowed; 0 for no limit
    int32_t pixelWidth = 0;    // the window's drawable size in pixels
    int32_t pixelHeight = 0;
    int32_t pointWidth = 0;    // the window's size in the coordinates of mouse positions, which
    int32_t pointHeight = 0;   // on a HiDPI desktop are fewer than its pixels
    int32_t mouseX = 0;        // sampled once per frame, in layout units
    int32_t mouseY = 0;
    bool leftDown = false;     // left mouse button held at the moment of sampling
    bool rightDown = false;    // right mouse button held (no screen reads it)
    bool running = false;      // the loop continues while true
    bool closeRequested = false;   // the window was asked to close; handled after the frame
    bool resized = false;      // the sampled window size differs from the previous frame's
    bool exposed = false;      // the window was exposed since the previous frame
    int32_t frames = 0;        // frame counter (no screen reads it)
    FrameInput input;          // the frame's key, gamepad and mouse presses and window events
    // The buttons list themselves in it as the frame calls them, through the const context
    // every frame function hands on; the shell places and moves the focus around the frame.
    mutable Focus focus;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// The window's start size, which is also its minimum size.
constexpr int32_t kStartWidth = 1280;
constexpr int32_t kStartHeight = 720;
// The loop runs this many frames a second (app/pacing.h); all game timing counts frames.
constexpr int32_t kFramesPerSecond = 60;
