#pragma once
// What the game itself spends on each frame in the window, on the main
// thread's CPU clock: the engine's frame, building the draw list, working out
// what to draw from it, then SDL and the graphics driver taking it (Render)
// and presenting. Whatever the driver does on threads of its own shows only
// in the process's total.
#include <ctime>
#include <string>

namespace anvil::app {

enum class FramePhase { Update, Gather, Submit, Render, Present, Count };

class FrameCosts {
public:
    // The first frames (start-up, first text renders) are left out of the means.
    explicit FrameCosts(long warmupFrames = 30) : warmupFrames_(warmupFrames) {
        if (warmupFrames_ <= 0) processCpuAtStart_ = ProcessCpuSeconds();
    }

    // Seconds of this thread's CPU time so far.
    static double ThreadCpuSeconds();
    // Seconds of CPU time of every thread of the process so far.
    static double ProcessCpuSeconds();
    // Seconds since the process started (to about a hundredth).
    static double SecondsSinceProcessStart();

    void Add(FramePhase phase, double seconds) { seconds_[static_cast<int>(phase)] += seconds; }
    void CountFrame();
    // Every frame counted, warm-up included.
    long Frames() const { return warmupFrames_ - warmupLeft_ + frames_; }
    // Mean milliseconds a frame spent in `phase`; 0 before the first frame.
    double MeanMilliseconds(FramePhase phase) const;

    // One JSON object: frames measured, the mean of each phase in ms, "ownMs"
    // (update, gather and submit together: the game's own work), "processCpuMs" (all threads) and
    // "firstFrameMs" (from the process's start to the first frame presented).
    std::string Json() const;

private:
    double seconds_[static_cast<int>(FramePhase::Count)] = {};
    long frames_ = 0;  // measured, after the warm-up
    long warmupFrames_;
    long warmupLeft_ = warmupFrames_ > 0 ? warmupFrames_ : 0;
    double processCpuAtStart_ = 0;
    double firstFrameSeconds_ = -1;
};

// Adds the CPU time from construction to destruction to one phase.
class PhaseTimer {
public:
    PhaseTimer(FrameCosts& costs, FramePhase phase)
        : costs_(costs), phase_(phase), start_(FrameCosts::ThreadCpuSeconds()) {}
    ~PhaseTimer() { costs_.Add(phase_, FrameCosts::ThreadCpuSeconds() - start_); }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    FrameCosts& costs_;
    FramePhase phase_;
    double start_;
};

}  // namespace anvil::app
