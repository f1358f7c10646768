// How long the loop sleeps after a frame; all durations here are made up.
#include "app/window/FramePacer.h"

#include <gtest/gtest.h>

namespace anvil::app {
namespace {

// Seconds per frame at 60 Hz, about 16.67 ms.
constexpr double kRefresh60 = 1.0 / 60;

// A target of zero or below counts as none, and a display rate of 0 as unknown, which falls back
// to 60.
TEST(FramePacerTest, FrameIntervalPrefersTheTargetThenTheDisplay) {
    EXPECT_DOUBLE_EQ(FrameInterval(30, 144), 1.0 / 30);
    EXPECT_DOUBLE_EQ(FrameInterval(-1, 75), 1.0 / 75);
    EXPECT_DOUBLE_EQ(FrameInterval(0, 0), 1.0 / 60);
}

// The sleep is the interval less the time already spent: 16.67 - 4 = 12.67 ms. A 50 ms frame has
// overrun, and the answer is 0, not a negative sleep.
TEST(FramePacerTest, WithoutVsyncSleepsTheRestOfTheFrame) {
    FramePacer pacer(false);
    EXPECT_NEAR(pacer.SleepAfter(0.004, -1, 60), kRefresh60 - 0.004, 1e-12);
    EXPECT_NEAR(pacer.SleepAfter(0.004, 30, 60), 1.0 / 30 - 0.004, 1e-12);
    EXPECT_NEAR(pacer.SleepAfter(0.002, -1, 0), kRefresh60 - 0.002, 1e-12);
    EXPECT_EQ(pacer.SleepAfter(0.05, -1, 60), 0);
}

TEST(FramePacerTest, AWaitingPresentIsLeftToPace) {
    FramePacer pacer(true);
    // A frame slightly under the full interval, here 98 percent, still counts as one that waited.
    for (int frame = 0; frame < 200; ++frame) EXPECT_EQ(pacer.SleepAfter(kRefresh60 * 0.98, -1, 60), 0) << frame;
    EXPECT_TRUE(pacer.TrustsVsync());
    // A lower target than the display's rate is still slept to.
    EXPECT_NEAR(pacer.SleepAfter(kRefresh60, 30, 60), 1.0 / 30 - kRefresh60, 1e-12);
}

TEST(FramePacerTest, APresentThatDoesNotWaitIsFoundOutAndSleptFor) {
    FramePacer pacer(true);
    const double quick = 0.002;
    // Stops one frame short of the limit. While vsync is still trusted, a quick frame is slept up
    // to half an interval: 8.33 - 2 = 6.33 ms.
    for (int frame = 1; frame < FramePacer::kQuickFramesToDistrustVsync; ++frame) {
        EXPECT_NEAR(pacer.SleepAfter(quick, -1, 60), 0.5 * kRefresh60 - quick, 1e-12) << "never spins, frame " << frame;
        EXPECT_TRUE(pacer.TrustsVsync());
    }
    // One full frame in between (the game was busy) starts the count again.
    EXPECT_EQ(pacer.SleepAfter(kRefresh60, -1, 60), 0);
    for (int frame = 1; frame < FramePacer::kQuickFramesToDistrustVsync; ++frame) pacer.SleepAfter(quick, -1, 60);
    EXPECT_TRUE(pacer.TrustsVsync());
    // The quick frame that reaches the limit already gets the full sleep.
    EXPECT_NEAR(pacer.SleepAfter(quick, -1, 60), kRefresh60 - quick, 1e-12);
    EXPECT_FALSE(pacer.TrustsVsync());
    EXPECT_NEAR(pacer.SleepAfter(quick, -1, 60), kRefresh60 - quick, 1e-12);
}

// A long stall is cut to 0.1 s and a clock that went backwards gives 0.
TEST(FramePacerTest, FrameTimeIsTheElapsedTimeUpToATenthOfASecond) {
    EXPECT_FLOAT_EQ(ClampedFrameTime(0.016), 0.016f);
    EXPECT_FLOAT_EQ(ClampedFrameTime(2.5), 0.1f);
    EXPECT_FLOAT_EQ(ClampedFrameTime(-0.001), 0.0f);
}

}  // namespace
}  // namespace anvil::app
