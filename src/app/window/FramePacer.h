#pragma once
// How long the loop rests after a frame so it runs at the frame rate the game
// asks for without spinning. With vsync the present call waits for the
// display and nothing is slept; but some drivers claim vsync and return at
// once, so a run of frames far shorter than a refresh turns the pacer to
// sleeping to the frame rate instead.
namespace anvil::app {

// Seconds one frame should take: the target rate when one is set (> 0), else
// the display's refresh rate, else 60 per second.
double FrameInterval(int targetFrameRate, int displayRefreshRate);

class FramePacer {
public:
    // Frames in a row under half a refresh that show present does not wait.
    static constexpr int kQuickFramesToDistrustVsync = 30;

    explicit FramePacer(bool vsync) : trustVsync_(vsync) {}

    // Seconds to sleep after a frame whose work, present included, took `busySeconds`.
    double SleepAfter(double busySeconds, int targetFrameRate, int displayRefreshRate);
    // Whether present is left to pace the loop.
    bool TrustsVsync() const { return trustVsync_; }

private:
    bool trustVsync_;
    int quickFrames_ = 0;
};

// The frame time handed to the game: the real time elapsed, at most 0.1 s so
// that a stall (a dragged window, a slow disk) does not jump the game ahead.
float ClampedFrameTime(double elapsedSeconds);

}  // namespace anvil::app
