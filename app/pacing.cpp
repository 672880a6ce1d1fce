// Frame pacing to 1/60 s against absolute deadlines (see pacing.h).
#include "app/pacing.h"

#include "app/app_context.h"

#include <chrono>
#include <thread>

namespace {

// The counter reading at which frame n after the epoch is due: n / 60 s, rounded down to a
// tick. Whole seconds and the remainder are scaled apart, so that no product overflows.
uint64_t dueTime(const FramePacer& pacer, uint64_t n) {
    const uint64_t fps = static_cast<uint64_t>(kFramesPerSecond);
    return pacer.epoch + (n / fps) * pacer.ticksPerSecond + (n % fps) * pacer.ticksPerSecond / fps;
}

}  // namespace

void startPacing(FramePacer& pacer, uint64_t ticksPerSecond, uint64_t now) {
    pacer.ticksPerSecond = ticksPerSecond > 0 ? ticksPerSecond : 1;
    pacer.epoch = now;
    pacer.framesSinceEpoch = 0;
}

uint64_t ticksUntilNextFrame(FramePacer& pacer, uint64_t now) {
    pacer.framesSinceEpoch += 1;
    const uint64_t due = dueTime(pacer, pacer.framesSinceEpoch);
    if (now <= due) return due - now;
    const uint64_t frameTicks = pacer.ticksPerSecond / static_cast<uint64_t>(kFramesPerSecond);
    if (now - due > kMaxFramesBehind * frameTicks) {
        // Far behind: the next frame starts now and the ones after it follow at the normal
        // pace from here.
        pacer.epoch = now;
        pacer.framesSinceEpoch = 0;
        pacer.resets += 1;
    }
    return 0;
}

void sleepTicks(uint64_t ticks, uint64_t ticksPerSecond) {
    if (ticks == 0 || ticksPerSecond == 0) return;
    // Finer than SDL_Delay's whole milliseconds, so the deadline is met closely; whatever the
    // system adds to a sleep is taken off the next one by the absolute deadlines.
    const double seconds = static_cast<double>(ticks) / static_cast<double>(ticksPerSecond);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
