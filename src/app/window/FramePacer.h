#pragma once
// How long the loop rests after a frame so it runs at the frame rate the game
// asks for without spinning. With vsync the present call already waits for
// the display; the pacer then only steps in if the driver does not wait.
namespace anvil::app {

// Seconds one frame should take: the target rate when one is set (> 0), else
// the display's refresh rate, else 60 per second.
double FrameInterval(int targetFrameRate, int displayRefreshRate);

struct FramePacer {
    bool presentWaitsForDisplay = false;  // vsync is on

    // Seconds to sleep after a frame whose work, present included, took `busySeconds`.
    double SleepAfter(double busySeconds, int targetFrameRate, int displayRefreshRate) const;
};

// The frame time handed to the game: the real time elapsed, at most 0.1 s so
// that a stall (a dragged window, a slow disk) does not jump the game ahead.
float ClampedFrameTime(double elapsedSeconds);

}  // namespace anvil::app
