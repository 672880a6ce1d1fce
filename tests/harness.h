// Headless test harness: runs the game's real frame step with the dummy video and audio
// drivers, scripted mouse and keys, and reads back pixels.
#pragma once

#include "app/app_context.h"
#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

namespace harness {

// Root of the project's sources (where Assets, Maps and UserMaps live).
std::string sourceDir();

// Creates a fresh temporary working directory and changes into it. It holds a link to the
// project's Assets and empty "Maps", "UserMaps" and "Saves" directories; with
// copyProjectLevels the project's Maps, UserMaps and Collections are copied in instead. Returns its path.
std::string enterTempWorkDir(bool copyProjectLevels = false);

// Starts the game headless exactly as the entry does (window, renderer, assets, layout) and
// returns the application context. Call once per test process, after enterTempWorkDir.
AppContext& start();

// Runs n whole frames through the main loop's frame step, with the scripted input.
void runFrames(int n = 1);
// How many of the frames run so far were drawn and presented (a frame that would show
// nothing new is not).
int presentedFrames();

// Scripted input, taken by the next frames.
void setMouse(int x, int y, bool leftDown = false);
void holdKey(SDL_Scancode key, bool held = true);
void releaseAllKeys();
// A key going down (by key symbol, with modifiers), taken by the next frame as one press.
// Several presses before one frame all reach that frame.
void pressKey(SDL_Keycode key, uint16_t mod = KMOD_NONE, bool repeat = false);
// Any event, queued for the next frame (window events, the close request).
void pushEvent(const SDL_Event& event);
// setMouse with leftDown after a frame without it also queues the press as an event.
// Moves to (x, y) for one frame, holds the left button for one frame, releases for one frame.
void clickAt(int x, int y);
// Asks the window to close, as the window's close button does: the next frame handles it.
void requestClose();
// Resizes the window; the next frame sees the new size.
void resizeWindow(int width, int height);

// Reading what the last frame drew.
SDL_Color pixelAt(int x, int y);
// Whole frame as 0xAARRGGBB values, row by row.
std::vector<uint32_t> readPixels();
bool saveScreenshot(const std::string& pngPath);

// Small file helpers for fixtures (paths relative to the working directory).
void writeTextFile(const std::string& path, const std::string& content);
std::string readTextFile(const std::string& path);

}  // namespace harness
