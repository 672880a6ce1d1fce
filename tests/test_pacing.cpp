// Frame pacing against a made-up clock: frames whose work takes a random time and whose
// sleeps end late by random amounts must still start 60 times a second on average, with no
// drift over an hour; a loop that falls far behind starts afresh instead of rushing frames,
// and one that falls a little behind catches up.
#include "app/pacing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Counter frequencies of the clocks the game meets: nanoseconds (Linux), and an odd one that
// 60 does not divide.
constexpr uint64_t kNanoseconds = 1000000000u;
constexpr uint64_t kOddFrequency = 3579545u;

constexpr uint64_t kHourFrames = 60u * 60u * 60u;

// A loop driven by the pacer on a made-up clock. Each frame's work and each sleep's overshoot
// are drawn at random (up to the given fractions of a frame); a stall adds a long pause to one
// frame's work. Records the reading at which each frame started.
struct FakeLoop {
    uint64_t ticksPerSecond = kNanoseconds;
    double maxWork = 0.5;        // of a frame
    double maxOvershoot = 0.3;   // of a frame
    uint64_t stallFrame = UINT64_MAX;
    double stallSeconds = 0.0;
    uint64_t seed = 1;

    std::vector<uint64_t> run(uint64_t frames, FramePacer& pacer) const {
        std::mt19937_64 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const double frameTicks = static_cast<double>(ticksPerSecond) / 60.0;
        uint64_t now = 12345;   // any starting reading
        startPacing(pacer, ticksPerSecond, now);
        std::vector<uint64_t> starts;
        starts.reserve(frames + 1);
        for (uint64_t frame = 0; frame < frames; ++frame) {
            starts.push_back(now);
            now += static_cast<uint64_t>(unit(random) * maxWork * frameTicks);
            if (frame == stallFrame) now += static_cast<uint64_t>(stallSeconds * static_cast<double>(ticksPerSecond));
            const uint64_t wait = ticksUntilNextFrame(pacer, now);
            if (wait > 0) now += wait + static_cast<uint64_t>(unit(random) * maxOvershoot * frameTicks);
        }
        starts.push_back(now);
        return starts;
    }
};

double meanPeriodSeconds(const std::vector<uint64_t>& starts, size_t from, size_t to, uint64_t ticksPerSecond) {
    return static_cast<double>(starts[to] - starts[from]) / static_cast<double>(to - from) /
           static_cast<double>(ticksPerSecond);
}

TEST(Pacing, AnHourOfFramesWithRandomWorkAndLateSleepsAveragesASixtiethOfASecond) {
    struct Case {
        const char* name;
        uint64_t ticksPerSecond;
        double maxWork;
        double maxOvershoot;
    };
    const Case cases[] = {
        {"light work, small overshoot", kNanoseconds, 0.2, 0.05},
        {"heavy work, sleeps late by up to 90 % of a frame", kNanoseconds, 0.9, 0.9},
        {"a counter that 60 does not divide", kOddFrequency, 0.5, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLoop loop;
        loop.ticksPerSecond = c.ticksPerSecond;
        loop.maxWork = c.maxWork;
        loop.maxOvershoot = c.maxOvershoot;
        FramePacer pacer;
        const std::vector<uint64_t> starts = loop.run(kHourFrames, pacer);
        const double mean = meanPeriodSeconds(starts, 0, kHourFrames, c.ticksPerSecond);
        EXPECT_NEAR(mean, 1.0 / 60.0, 0.001 / 60.0);
        // And no drift inside the hour: each minute on its own holds the pace too.
        for (uint64_t minute = 0; minute < 60; ++minute) {
            const size_t from = minute * 3600u;
            EXPECT_NEAR(meanPeriodSeconds(starts, from, from + 3600u, c.ticksPerSecond), 1.0 / 60.0, 0.001 / 60.0)
                << "minute " << minute;
        }
        EXPECT_EQ(pacer.resets, 0u);
    }
}

TEST(Pacing, AStallStartsTheDeadlinesAfreshInsteadOfRushingTheMissedFrames) {
    FakeLoop loop;
    loop.stallFrame = 600;
    loop.stallSeconds = 0.5;   // thirty frames' time
    FramePacer pacer;
    const std::vector<uint64_t> starts = loop.run(1800, pacer);
    EXPECT_EQ(pacer.resets, 1u);
    // The frame after the stall starts at once; from then on frames keep the normal pace,
    // never two within a quarter of a frame (rushing would start thirty back to back).
    const uint64_t frameTicks = kNanoseconds / 60u;
    for (size_t frame = 601; frame < 1800; ++frame)
        EXPECT_GT(starts[frame + 1] - starts[frame], frameTicks / 4) << "frame " << frame;
    EXPECT_NEAR(meanPeriodSeconds(starts, 602, 1800, kNanoseconds), 1.0 / 60.0, 0.001 / 60.0);
    // The second after the stall holds sixty frames, not the ninety a catch-up would run.
    const uint64_t secondLater = starts[601] + kNanoseconds;
    size_t framesInSecond = 0;
    for (size_t frame = 601; frame < starts.size() && starts[frame] < secondLater; ++frame) ++framesInSecond;
    EXPECT_NEAR(static_cast<double>(framesInSecond), 60.0, 1.0);
}

TEST(Pacing, FallingALittleBehindIsCaughtUpSoNoFrameIsLost) {
    // Two frames' worth of delay: fewer than the loop resets for, so the lost time is won back
    // by shorter waits and the frame count stays in step with the clock.
    FakeLoop loop;
    loop.stallFrame = 600;
    loop.stallSeconds = 2.0 / 60.0;
    FramePacer pacer;
    const std::vector<uint64_t> starts = loop.run(3600, pacer);
    EXPECT_EQ(pacer.resets, 0u);
    EXPECT_NEAR(meanPeriodSeconds(starts, 0, 3600, kNanoseconds), 1.0 / 60.0, 0.001 / 60.0);
}

TEST(Pacing, AFrameFinishedEarlyWaitsExactlyUntilItsDeadline) {
    FramePacer pacer;
    startPacing(pacer, 600, 1000);   // ten ticks a frame
    EXPECT_EQ(ticksUntilNextFrame(pacer, 1003), 7u);
    EXPECT_EQ(ticksUntilNextFrame(pacer, 1012), 8u);    // due at 1020, whatever the last sleep did
    EXPECT_EQ(ticksUntilNextFrame(pacer, 1031), 0u);    // one tick late: no wait
    EXPECT_EQ(ticksUntilNextFrame(pacer, 1032), 8u);    // and the next deadline stays at 1040
}

}  // namespace
