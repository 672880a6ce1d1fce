// The check that the game's window will be on a display, with a few new attempts when SDL
// fell back to drawing off screen.
#include "app/video_driver.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kAttempts = 10;
constexpr Uint32 kPauseMs = 200;

// Drivers that draw where nobody sees the picture.
bool drawsOffScreen(const char* driver) {
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// A driver named by the environment (tests ask for "dummy") is taken as it is.
bool driverRequested() {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested != nullptr && requested[0] != '\0';
}

}  // namespace

bool ensureVisibleVideo() {
    if (driverRequested()) return true;
    for (int attempt = 1;; ++attempt) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver != nullptr && !drawsOffScreen(driver)) return true;
        if (attempt == kAttempts) break;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Delay(kPauseMs);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) break;
    }
    const char* display = SDL_getenv("DISPLAY");
    std::fprintf(stderr, "varkel: no display answers (DISPLAY=%s); the window cannot be shown\n",
                 display != nullptr ? display : "");
    return false;
}
