// Frame pacing: when the next frame is due. Deadlines are whole multiples of 1/60 s counted
// from one starting point on a high-resolution counter, so a sleep that ends late (or early)
// shifts only its own frame, never the ones after it: over minutes the loop keeps exactly 60
// frames a second, which every clock of the game counts on. A loop that falls more than a few
// frames behind (a stalled machine, a dragged window) starts counting afresh from now instead
// of rushing the missed frames to catch up.
//
// The pacer is a plain record and a pure function of the counter's reading, so that tests can
// drive it with a made-up clock; the main loop reads SDL's performance counter and sleeps.
#pragma once

#include <cstdint>

struct FramePacer {
    uint64_t ticksPerSecond = 0;  // counter frequency
    uint64_t epoch = 0;           // counter reading at which frame 0 of this run was due
    uint64_t framesSinceEpoch = 0;
    uint64_t resets = 0;          // how often the loop fell behind and started afresh
};

// Late by more than this many frames, the loop starts afresh instead of catching up.
constexpr uint64_t kMaxFramesBehind = 4;

// Starts pacing at counter reading `now`: the first frame is due now.
void startPacing(FramePacer& pacer, uint64_t ticksPerSecond, uint64_t now);

// Called when a frame's work is done, with the counter's reading: counts the frame and returns
// how many counter ticks to wait until the next frame is due (0 when it is due already).
uint64_t ticksUntilNextFrame(FramePacer& pacer, uint64_t now);

// The main loop's waiting: sleeps for that many ticks of SDL's performance counter.
void sleepTicks(uint64_t ticks, uint64_t ticksPerSecond);
