#include "app/window/FramePacer.h"

#include <algorithm>

namespace anvil::app {

namespace {
constexpr double kLongestFrame = 0.1;
constexpr double kFallbackRate = 60;
}  // namespace

double FrameInterval(int targetFrameRate, int displayRefreshRate) {
    if (targetFrameRate > 0) return 1.0 / targetFrameRate;
    if (displayRefreshRate > 0) return 1.0 / displayRefreshRate;
    return 1.0 / kFallbackRate;
}

double FramePacer::SleepAfter(double busySeconds, int targetFrameRate, int displayRefreshRate) {
    const double interval = FrameInterval(targetFrameRate, displayRefreshRate);
    if (!trustVsync_) return std::max(0.0, interval - busySeconds);

    const double refresh = FrameInterval(0, displayRefreshRate);
    const bool quick = busySeconds < 0.5 * refresh;
    quickFrames_ = quick ? quickFrames_ + 1 : 0;
    if (quickFrames_ >= kQuickFramesToDistrustVsync) {
        trustVsync_ = false;
        return std::max(0.0, interval - busySeconds);
    }
    // A lower target than the display's rate is slept to; while it is still
    // unclear whether present waits, quick frames sleep to half a refresh.
    if (targetFrameRate > 0 && interval > refresh) return std::max(0.0, interval - busySeconds);
    return quick ? 0.5 * refresh - busySeconds : 0.0;
}

float ClampedFrameTime(double elapsedSeconds) {
    return static_cast<float>(std::clamp(elapsedSeconds, 0.0, kLongestFrame));
}

}  // namespace anvil::app
