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

double FramePacer::SleepAfter(double busySeconds, int targetFrameRate, int displayRefreshRate) const {
    double interval = FrameInterval(targetFrameRate, displayRefreshRate);
    // A working vsync makes every frame last a refresh; a frame done in under
    // half of one means present returned at once, and the rest is slept.
    if (presentWaitsForDisplay && targetFrameRate <= 0) interval *= 0.5;
    return std::max(0.0, interval - busySeconds);
}

float ClampedFrameTime(double elapsedSeconds) {
    return static_cast<float>(std::clamp(elapsedSeconds, 0.0, kLongestFrame));
}

}  // namespace anvil::app
