// Which of SDL's renderers the game draws with. SDL prefers OpenGL; on a machine without a
// graphics driver that GL is a software rasteriser (Mesa's llvmpipe and its kin) that compiles
// its shaders with LLVM at run time. There SDL's own software renderer, drawing straight into
// the window's shared-memory picture, draws a level in a third of the processor time and
// needs a quarter of the memory (no GL driver, no compiler). The GL driver is asked its name
// by a short-lived child process, so that the game itself never loads it when it is not used.
#pragma once

#include <SDL.h>
#include <string>

// True for the renderer names of GL drivers that rasterise on the processor.
bool isSoftwareRasterizer(const std::string& glRenderer);

// A question put to the GL driver by a child process while start-up goes on.
struct RendererProbe {
    int pid = -1;   // the child, or -1 when no question was put
    int readFd = -1;
};

// Starts the question, before the process has any other thread (the child is forked). Puts
// none when the environment names a render driver (that choice stands) or a video driver that
// draws off screen.
RendererProbe startRendererProbe();

// Waits (at most a few seconds) for the driver's name; "" when none answered. The child is
// always reaped.
std::string finishRendererProbe(RendererProbe& probe);

// Reads the answer and, when the GL driver is a software rasteriser, tells SDL to use its
// software renderer on a plain window surface. Call after SDL_Init and before the window is
// created. Returns the GL driver's name ("" when not asked or not answered).
std::string applyRendererChoice(RendererProbe& probe);

// SDL_CreateRenderer(window, -1, 0) under the choice made; should the software renderer fail
// for this window (a video driver without a plain window surface), the choice is withdrawn
// and SDL picks again as it would have. nullptr only when SDL has no renderer at all.
SDL_Renderer* createChosenRenderer(SDL_Window* window);
