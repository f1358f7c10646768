#pragma once
// Runs timed routines and repeating calls in scaled time.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"

namespace anvil {

class Log;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Log& log) : log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // `owner` groups routines so they can be stopped together.
    RoutineHandle Start(Routine routine, const void* owner);
    void Stop(RoutineHandle handle);
    void StopOwner(const void* owner);
    bool IsRunning(RoutineHandle handle) const;

    struct RepeatingHandle {
        uint32_t index = UINT32_MAX;
        uint32_t generation = 0;
    };
    RepeatingHandle Repeat(std::function<void()> call, float firstDelay, float period, const void* owner,
                           std::string name);
    void CancelRepeating(RepeatingHandle handle);
    void CancelRepeatingOwner(const void* owner);

    // The scaled time and frame number every wait started from now counts from.
    void SetClock(double scaledNow, uint64_t frame) {
        now_ = scaledNow;
        frame_ = frame;
    }
    // Resumes the routines and runs the repeating calls that are due at the clock's time.
    void RunDue() {
        const double slackNow = now_ + kTimeSlack;
        if (frame_ < nextWakeFrame_ && slackNow < nextWakeAt_ && slackNow < nextRepeatAt_) return;  // most frames
        RunDueNow();
    }


    // Used by the awaiters.
    void WaitSecondsFor(uint32_t slot, float seconds);
    void WaitFrameFor(uint32_t slot);

private:
    struct Slot {
        std::coroutine_handle<Routine::promise_type> handle;
        const void* owner = nullptr;
        uint32_t generation = 0;
        double wakeAt = 0;
        uint64_t wakeFrame = 0;
        bool byFrame = false;
        bool live = false;
    };
    struct RepeatingSlot {
        std::function<void()> call;
        const void* owner = nullptr;
        std::string name;
        uint32_t generation = 0;
        double nextAt = 0;
        float period = 0;
        bool live = false;
    };
    // Scheduled times are compared with a little slack so that 30 frames of
    // 1/60 s meet a 0.5 s wait on the 30th frame, not the 31st.
    static constexpr double kTimeSlack = 1e-6;

    void RunDueNow();
    void Resume(uint32_t index);
    void Release(uint32_t index);

    void NoteWake(double at) { nextWakeAt_ = at < nextWakeAt_ ? at : nextWakeAt_; }
    void NoteWakeFrame(uint64_t frame) { nextWakeFrame_ = frame < nextWakeFrame_ ? frame : nextWakeFrame_; }

    Log& log_;
    // No routine wakes before these and no repeating call is due before
    // nextRepeatAt_; a frame before all three scans nothing.
    double nextWakeAt_ = 0;
    uint64_t nextWakeFrame_ = 0;
    double nextRepeatAt_ = 0;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    // A deque, so that a call which adds others does not move itself; the slot
    // that runs keeps its call until it returns, even when it cancels itself.
    std::deque<RepeatingSlot> repeating_;
    uint32_t runningRepeat_ = UINT32_MAX;
    std::vector<uint32_t> freeRepeating_;
    double now_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace anvil
