// Frame statistics for the session benchmark: with VARKEL_FRAME_STATS set in the environment the
// loop writes one line to stderr every second's worth of frames, giving how many frame steps ran
// and how many of them were presented since start, and when (seconds on a monotonic clock).
// Without the variable nothing is counted or written.
#pragma once

#include <SDL.h>
#include <cstdint>

struct FrameStats {
    bool enabled = false;
    int64_t frames = 0;      // frame steps run
    int64_t presented = 0;   // frame steps that drew and presented the window
};

// Reads the environment once and, when asked, names the renderer on stderr; call before the loop.
void startFrameStats(FrameStats& stats, SDL_Renderer* renderer);
// Counts one frame step; every 60 steps writes
// "varkel-frames: frames=N presented=M seconds=S" to stderr.
void countFrame(FrameStats& stats, bool presented);
