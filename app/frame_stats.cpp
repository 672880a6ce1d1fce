// Frame statistics on stderr when VARKEL_FRAME_STATS asks for them (see frame_stats.h).
#include "app/frame_stats.h"

#include "app/app_context.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

// Counts frame steps and presented frames and prints running totals on stderr. startFrameStats
// resets the record and settles once whether counting is on, so it has to run before countFrame,
// which returns at once while it is off.
void startFrameStats(FrameStats& stats, SDL_Renderer* renderer) {
    const char* wanted = std::getenv("VARKEL_FRAME_STATS");
    stats = FrameStats{};
    // An unset or empty variable, or a value starting with 0, leaves counting off.
    stats.enabled = wanted != nullptr && wanted[0] != '\0' && wanted[0] != '0';
    SDL_RendererInfo info;
    if (stats.enabled && renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0)
        std::fprintf(stderr, "varkel-frames: renderer=%s\n", info.name);
}

void countFrame(FrameStats& stats, bool presented) {
    if (!stats.enabled) return;
    stats.frames += 1;
    if (presented) stats.presented += 1;
    // Totals are never reset here, so the difference between two lines gives one interval.
    if (stats.frames % kFramesPerSecond != 0) return;
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter()) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    std::fprintf(stderr, "varkel-frames: frames=%lld presented=%lld seconds=%.6f\n",
                 static_cast<long long>(stats.frames), static_cast<long long>(stats.presented), seconds);
    std::fflush(stderr);
}
