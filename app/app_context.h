// The application context: window size, sampled mouse state, the frame's events and the SDL
// handles.
// Written only by the main loop (or the test harness, which plays its part), read by every
// frame function, the layout and the widgets.
#pragma once

#include "app/input.h"

#include <SDL.h>
#include <cstdint>

struct AppContext {
    int32_t width = 0;         // window width the layout was last computed for
    int32_t height = 0;        // window height the layout was last computed for
    int32_t mouseX = 0;        // sampled once per frame
    int32_t mouseY = 0;
    bool leftDown = false;     // left mouse button held at the moment of sampling
    bool rightDown = false;    // right mouse button held (no screen reads it)
    bool running = false;      // the loop continues while true
    bool closeRequested = false;   // the window was asked to close; handled after the frame
    bool resized = false;      // the sampled window size differs from the previous frame's
    bool exposed = false;      // the window was exposed since the previous frame
    int32_t frames = 0;        // frame counter (no screen reads it)
    FrameInput input;          // the frame's key and mouse presses and window events
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// The window's start size, which is also its minimum size.
constexpr int32_t kStartWidth = 1280;
constexpr int32_t kStartHeight = 720;
// The loop runs this many frames a second (app/pacing.h); all game timing counts frames.
constexpr int32_t kFramesPerSecond = 60;
