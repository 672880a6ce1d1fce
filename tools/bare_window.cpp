// bare-window: the smallest SDL program that shows what the game shows the system: a window of
// the game's start size with the renderer the game would choose (SDL's pick, or its software
// renderer where GL is a software rasteriser), cleared and
// presented 60 times a second until it is closed or killed. The session benchmark measures its
// resident memory beside the game's, so that what SDL, the video driver and the libraries take
// can be told from what the game itself takes.
//
// Usage: bare-window [--seconds N]   (default: run until closed)
#include "app/app_context.h"
#include "app/renderer_choice.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    double seconds = -1.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bare-window [--seconds N]\n");
            return 2;
        }
    }
    RendererProbe probe = startRendererProbe();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare-window: %s\n", SDL_GetError());
        finishRendererProbe(probe);
        return 1;
    }
    applyRendererChoice(probe);
    // The same window and renderer requests as the game's start-up.
    SDL_Window* window = SDL_CreateWindow("bare-window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kStartWidth, kStartHeight, 0);
    SDL_Renderer* renderer = createChosenRenderer(window);
    if (renderer == nullptr) {
        std::fprintf(stderr, "bare-window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) std::fprintf(stderr, "bare-window: renderer %s\n", info.name);

    const Uint64 start = SDL_GetTicks64();
    bool running = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
        if (seconds >= 0.0 && static_cast<double>(SDL_GetTicks64() - start) >= seconds * 1000.0) running = false;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
