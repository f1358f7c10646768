/*
 * Resumes coroutines and runs repeating calls when the clock given to SetClock reaches their time.
 * Start puts a coroutine in a slot and runs it to its first wait; the awaiters write the next wake
 * time into that slot, and RunDueNow resumes it from there. Slots are reused, so each carries a
 * generation that a handle must match. The earliest wake times are kept beside the slots, and
 * whatever schedules a wait has to lower them or RunDue will skip it.
 */
#include "engine/scene/RoutineScheduler.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/Log.h"

namespace anvil {

namespace {
// Free lists of coroutine frames, bucketed by size in 64-byte steps.
constexpr std::size_t kBucket = 64;
// Buckets 1 to 31 are pooled, so the largest pooled frame is 31 * 64 = 1984 bytes.
constexpr std::size_t kBuckets = 32;
struct FrameNode {
    FrameNode* next;
};
// A plain global without a lock: frames have to be made and destroyed on one thread.
FrameNode* g_freeFrames[kBuckets] = {};

constexpr double kNever = 1e300;
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t bucket = (size + kBucket - 1) / kBucket;
    if (bucket < kBuckets && g_freeFrames[bucket]) {
        FrameNode* node = g_freeFrames[bucket];
        g_freeFrames[bucket] = node->next;
        return node;
    }
    // The whole bucket is allocated, so the block can later serve a larger frame of the same
    // bucket: a 200-byte frame takes 256 bytes, which a 250-byte one can reuse.
    std::size_t rounded = bucket < kBuckets ? bucket * kBucket : size;
    void* p = std::malloc(rounded);
    if (!p) throw std::bad_alloc();
    return p;
}

// Must work out the same bucket as operator new did for this size. Pooled blocks stay in their
// list for later frames and do not go back to the heap.
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    std::size_t bucket = (size + kBucket - 1) / kBucket;
    if (bucket < kBuckets) {
        auto* node = static_cast<FrameNode*>(p);
        node->next = g_freeFrames[bucket];
        g_freeFrames[bucket] = node;
        return;
    }
    std::free(p);
}

// Only records the wake time; the coroutine stays suspended until RunDueNow resumes it. The
// promise's scheduler and slot are set by Start, which the initial suspend guarantees comes first.
void Routine::promise_type::SecondsAwaiter::await_suspend(std::coroutine_handle<>) const noexcept {
    promise->scheduler->WaitSecondsFor(promise->slot, seconds);
}

void Routine::promise_type::FrameAwaiter::await_suspend(std::coroutine_handle<>) const noexcept {
    promise->scheduler->WaitFrameFor(promise->slot);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : slots_)
        if (s.live && s.handle) s.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    auto handle = routine.Release();
    if (!handle) return {};
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.handle = handle;
    slot.owner = owner;
    slot.live = true;
    slot.byFrame = false;
    slot.wakeAt = now_;
    // Set before the first resume, because the first co_await already goes through them.
    handle.promise().scheduler = this;
    handle.promise().slot = index;
    // Built before Resume, which may grow slots_ and leave `slot` dangling. A routine that
    // finishes without waiting bumps the generation, so this handle then already reads as not
    // running.
    RoutineHandle result{index, slot.generation};
    Resume(index);  // runs up to its first wait
    return result;
}

void RoutineScheduler::Resume(uint32_t index) {
    auto handle = slots_[index].handle;
    handle.resume();
    // The routine may have started others, so slots_ may have moved.
    if (handle.done()) {
        if (auto error = handle.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                log_.Write(std::string("A timed routine failed: ") + e.what());
            } catch (...) {
                log_.Write("A timed routine failed with an unknown error");
            }
        }
        if (slots_[index].live && slots_[index].handle == handle) Release(index);
    }
}

// The slot is fully given up before the frame is destroyed: destroying it runs the destructors of
// the routine's locals, and those may call back into the scheduler.
void RoutineScheduler::Release(uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.live) return;
    auto handle = slot.handle;
    slot.live = false;
    slot.handle = {};
    slot.owner = nullptr;
    ++slot.generation;
    freeSlots_.push_back(index);
    if (handle) handle.destroy();
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (h.IsNone() || h.index >= slots_.size()) return;
    Slot& slot = slots_[h.index];
    // A handle {3, 0} kept after its routine ended does not stop the next routine in slot 3, which
    // has generation 1.
    if (!slot.live || slot.generation != h.generation) return;
    Release(h.index);
}

void RoutineScheduler::StopOwner(const void* owner) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live && slots_[i].owner == owner) Release(i);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return !h.IsNone() && h.index < slots_.size() && slots_[h.index].live &&
           slots_[h.index].generation == h.generation;
}

void RoutineScheduler::WaitSecondsFor(uint32_t slot, float seconds) {
    slots_[slot].byFrame = false;
    slots_[slot].wakeAt = now_ + static_cast<double>(seconds);
    // Without this RunDue could return early and sleep past the new wait.
    NoteWake(slots_[slot].wakeAt);
}

void RoutineScheduler::WaitFrameFor(uint32_t slot) {
    slots_[slot].byFrame = true;
    // Counting from the current frame keeps a routine that loops on NextFrame to one turn per
    // frame: a wait begun in frame 12 is due in 13.
    slots_[slot].wakeFrame = frame_ + 1;
    NoteWakeFrame(slots_[slot].wakeFrame);
}

RoutineScheduler::RepeatingHandle RoutineScheduler::Repeat(std::function<void()> call, float firstDelay,
                                                           float period, const void* owner, std::string name) {
    uint32_t index;
    if (!freeRepeating_.empty()) {
        index = freeRepeating_.back();
        freeRepeating_.pop_back();
    } else {
        index = static_cast<uint32_t>(repeating_.size());
        repeating_.emplace_back();
    }
    RepeatingSlot& r = repeating_[index];
    r.call = std::move(call);
    r.owner = owner;
    r.name = std::move(name);
    r.nextAt = now_ + static_cast<double>(firstDelay);
    nextRepeatAt_ = std::min(nextRepeatAt_, r.nextAt);
    r.period = period;
    r.live = true;
    return {index, r.generation};
}

void RoutineScheduler::CancelRepeating(RepeatingHandle h) {
    if (h.index >= repeating_.size()) return;
    RepeatingSlot& r = repeating_[h.index];
    if (!r.live || r.generation != h.generation) return;
    r.live = false;
    // Makes old handles stale at once, before the slot is reused.
    ++r.generation;
    if (h.index == runningRepeat_) return;  // released once its call returns
    r.call = nullptr;
    freeRepeating_.push_back(h.index);
}

void RoutineScheduler::CancelRepeatingOwner(const void* owner) {
    for (uint32_t i = 0; i < repeating_.size(); ++i)
        if (repeating_[i].live && repeating_[i].owner == owner) CancelRepeating({i, repeating_[i].generation});
}

void RoutineScheduler::RunDueNow() {
    // The pass works with one fixed time and frame, whatever the calls below do to the clock.
    const double scaledNow = now_;
    const uint64_t frame = frame_;
    if (frame >= nextWakeFrame_ || scaledNow + kTimeSlack >= nextWakeAt_) {
        // Worked out again from what stays asleep; a wait begun meanwhile lowers it.
        nextWakeAt_ = kNever;
        nextWakeFrame_ = UINT64_MAX;
        // Only routines that exist now run this frame; ones started meanwhile wait.
        const size_t count = slots_.size();
        for (uint32_t i = 0; i < count; ++i) {
            Slot& s = slots_[i];
            if (!s.live) continue;
            bool due = s.byFrame ? frame >= s.wakeFrame : scaledNow + kTimeSlack >= s.wakeAt;
            if (due) Resume(i);
            else if (s.byFrame) NoteWakeFrame(s.wakeFrame);
            else NoteWake(s.wakeAt);
        }
    }
    // Checked after the routines have run, so a repeating call they add with no delay is made in
    // this same pass.
    if (scaledNow + kTimeSlack < nextRepeatAt_) return;
    nextRepeatAt_ = kNever;
    const size_t repeatCount = repeating_.size();
    for (uint32_t i = 0; i < repeatCount; ++i) {
        RepeatingSlot& r = repeating_[i];  // stays put while calls add others
        if (!r.live) continue;
        if (scaledNow + kTimeSlack < r.nextAt) {
            nextRepeatAt_ = std::min(nextRepeatAt_, r.nextAt);
            continue;
        }
        // Moved on from the planned time, not from now, so small delays do not add up: due at 1.0
        // with a period of 0.5 and run at 1.01, it is next due at 1.5. A period of zero or less
        // puts the next call out of reach, so it fires once.
        r.nextAt += r.period > 0 ? r.period : 1e30;
        uint32_t generation = r.generation;
        {
            // Resets runningRepeat_ even when the call throws; otherwise a later cancel of this
            // slot would not release it.
            struct Running {
                uint32_t& slot;
                ~Running() { slot = UINT32_MAX; }
            } running{runningRepeat_ = i};
            r.call();
        }
        // Cancelled during its own call: CancelRepeating left the function and the slot for this
        // point.
        if (!r.live) {
            r.call = nullptr;
            freeRepeating_.push_back(i);
            continue;
        }
        // Catch-up after a long pause would fire many calls at once; one is enough.
        if (r.generation == generation && r.nextAt + kTimeSlack <= scaledNow) r.nextAt = scaledNow + r.period;
        // Due at 1.0 with a period of 0.5 but reached at 3.2, a call runs once and is next due at
        // 3.7.
        nextRepeatAt_ = std::min(nextRepeatAt_, r.nextAt);
    }
}

}  // namespace anvil
