#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

using engine::FramePacer;
using namespace std::chrono_literals;

TEST(FramePacer, FramesEndOnePeriodApartAndALateLoopStartsOver)
{
    FramePacer pacer(50.0); // 20 ms frames
    const FramePacer::Clock::time_point t0{};
    pacer.Start(t0);
    // quick frames wait for their time
    EXPECT_EQ(pacer.Next(t0 + 1ms), t0 + 20ms);
    EXPECT_EQ(pacer.Next(t0 + 21ms), t0 + 40ms);
    // a frame a little late keeps the schedule (the next one is shorter)
    EXPECT_EQ(pacer.Next(t0 + 65ms), t0 + 60ms);
    EXPECT_EQ(pacer.Next(t0 + 66ms), t0 + 80ms);
    // a long stall does not make a burst of unpaced frames afterwards
    EXPECT_EQ(pacer.Next(t0 + 500ms), t0 + 500ms);
    EXPECT_EQ(pacer.Next(t0 + 501ms), t0 + 520ms);
    // a rate of nothing still paces
    EXPECT_EQ(FramePacer(0.0).FramesPerSecond(), 1.0);
}
