#pragma once
// Tweens: interpolations of a property over seconds of scaled time, shaped by
// an ease. The runner knows nothing of scene objects; it talks to its targets
// through the callbacks of a TweenSpec, and an owner key (the scene object's
// id) lets the scene kill all of an object's tweens when the object goes.
//
// Each tween calls, in order: onStart once when it actually starts (after its
// delay; the value tweens read their start value here), apply(easedT) on every
// update while it runs, ending with apply(1) exactly when its duration has
// passed, then onComplete. Kill stops a tween where it is, with no further
// calls; Complete runs it to the end at once (onStart if it had not started,
// apply(1), onComplete). Callbacks may start, kill and complete tweens,
// their own included. A tween started inside Update is first advanced by the
// next Update.
//
// Rotations come in two kinds:
// - Vec3Tween on Euler degrees interpolates each angle on its own, so going
//   from (0, 0, 0) to (0, -720, 0) spins two whole turns about y;
// - QuatTween takes the shortest way between two orientations (spherical
//   interpolation), so a target of (0, -720, 0) is the start orientation and
//   nothing turns.
//
// Update visits only the slots that hold a tween, in slot order, and allocates
// nothing. The value and shake tweens keep their state in pools too, so
// starting one allocates only when a pool grows or a caller's get or set
// captures more than a pointer or two.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/Ease.h"

namespace anvil {

class Random;

// A small value naming one running tween or sequence. A handle whose tween has
// finished or been killed is stale: every operation on it does nothing.
struct TweenHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    friend bool operator==(TweenHandle, TweenHandle) = default;
};

// A spec is moved into the runner, never copied: its callbacks may share
// state that the runner hands back through onRelease.
struct TweenSpec {
    float duration = 0;  // seconds of scaled time; 0 ends on the update that starts it
    float delay = 0;     // seconds before onStart
    Ease ease = kDefaultEase;
    std::function<void()> onStart;
    std::function<void(float easedT)> apply;
    std::function<void()> onComplete;
    // Once, when the runner is done with the tween (ended, killed or completed).
    std::function<void()> onRelease;

    TweenSpec() = default;
    TweenSpec(TweenSpec&&) = default;
    TweenSpec& operator=(TweenSpec&&) = default;
    TweenSpec(const TweenSpec&) = delete;
    TweenSpec& operator=(const TweenSpec&) = delete;
};

// Value tweens: the start value is read through `get` when the tween starts,
// and every update writes Lerp(start, to, easedT) through `set`.
TweenSpec FloatTween(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                     Ease ease = kDefaultEase);
TweenSpec Vec3Tween(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration,
                    Ease ease = kDefaultEase);
TweenSpec ColorTween(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
                     Ease ease = kDefaultEase);
// Shortest-way rotation; see the note on rotations above.
TweenSpec QuatTween(std::function<Quat()> get, std::function<void(Quat)> set, Quat to, float duration,
                    Ease ease = kDefaultEase);

// Position shake around the position read at start: the offsets visit about
// `vibrato` points per second, each at most `strength` away, each turning back
// from the one before by up to `randomness` degrees; with `fadeOut` the reach
// shrinks linearly to 0. The last update writes the start position exactly.
// The offsets are drawn from `random` now, so it need not outlive the tween.
TweenSpec ShakeTween(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, float strength,
                     float vibrato, float randomness, bool fadeOut, Random& random);

// Several tweens on one timeline, played as one tween. Each added step keeps
// its own ease and callbacks; a step's own delay shifts it within its place.
class SequenceBuilder {
public:
    // After everything added so far.
    SequenceBuilder& Append(TweenSpec step);
    // At the same time as the step (or interval) added last.
    SequenceBuilder& Join(TweenSpec step);
    // At `atTime` seconds from the sequence's start.
    SequenceBuilder& Insert(float atTime, TweenSpec step);
    SequenceBuilder& AppendInterval(float seconds);
    SequenceBuilder& AppendCallback(std::function<void()> call);
    SequenceBuilder& SetDelay(float seconds);
    // After the last step's own onComplete.
    SequenceBuilder& OnComplete(std::function<void()> call);

    // Seconds from the first step's start to the end of the last, without the delay.
    float Duration() const { return end_; }

private:
    friend class TweenRunner;
    struct Placed {
        float start = 0;
        TweenSpec spec;
    };
    std::vector<Placed> steps_;
    std::function<void()> onComplete_;
    float end_ = 0;
    float lastStart_ = 0;
    float delay_ = 0;
};

class TweenRunner {
public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Throws std::invalid_argument for a negative or non-finite duration or delay.
    TweenHandle Start(uint64_t owner, TweenSpec spec);
    TweenHandle Start(uint64_t owner, SequenceBuilder sequence);

    TweenHandle TweenFloat(uint64_t owner, std::function<float()> get, std::function<void(float)> set, float to,
                           float duration, Ease ease = kDefaultEase);
    TweenHandle TweenVec3(uint64_t owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                          float duration, Ease ease = kDefaultEase);
    TweenHandle TweenColor(uint64_t owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                           float duration, Ease ease = kDefaultEase);
    TweenHandle TweenQuat(uint64_t owner, std::function<Quat()> get, std::function<void(Quat)> set, Quat to,
                          float duration, Ease ease = kDefaultEase);
    TweenHandle Shake(uint64_t owner, std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
                      float strength, float vibrato, float randomness, bool fadeOut, Random& random);

    // Advances every tween by `scaledDt` seconds; 0 (a time scale of 0) moves
    // nothing, and negative or non-finite values count as 0. Throws
    // std::logic_error when called from inside a tween's callback.
    void Update(float scaledDt) {
        if (active_ == 0 && !inUpdate_) return;  // most frames of an idle scene
        UpdateRunning(scaledDt);
    }

    // Each returns false when the handle is stale.
    bool Complete(TweenHandle handle);
    bool Kill(TweenHandle handle);
    // Kills every tween of `owner`; returns how many.
    size_t KillOwner(uint64_t owner);
    // Kills every tween; returns how many.
    size_t KillAll();

    bool IsActive(TweenHandle handle) const;
    size_t ActiveCount() const { return active_; }

    // How far one tween (or sequence) has come; during its delay 0.
    struct Progress {
        double elapsed = 0;   // seconds since its start, without the delay
        double duration = 0;  // seconds from start to end
        double Fraction() const { return duration > 0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 1.0; }
    };
    // The live tweens of `owner`, in no particular order.
    std::vector<Progress> ProgressOf(uint64_t owner) const;

private:
    enum class Phase : uint8_t { Waiting, Running, Done };
    struct Step {
        double start = 0;
        float duration = 0;
        Ease ease = kDefaultEase;
        Phase phase = Phase::Waiting;
        std::function<void()> onStart;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
        std::function<void()> onRelease;
    };
    struct Entry {
        std::vector<Step> steps;  // ordered by start
        std::function<void()> onComplete;
        uint64_t owner = 0;
        uint64_t startedInUpdate = 0;
        double elapsed = 0;  // from the first step's start; negative during the delay
        double total = 0;
        // While its one step runs: an update to any time before this is one
        // apply and nothing more. Otherwise -infinity.
        double midwayUntil = -std::numeric_limits<double>::infinity();
        size_t firstPending = 0;
        uint32_t index = 0;
        uint32_t generation = 0;
        bool inUse = false;
        bool killed = false;  // killed while its callbacks ran; released once they return
        bool busy = false;    // its callbacks are running
        bool completeRequested = false;
    };

    void UpdateRunning(float scaledDt);
    Entry& Acquire(uint64_t owner);
    // The position in inUse_ of the first entry in a slot at or after `index`.
    size_t InUseFrom(uint32_t index) const;
    Entry* Find(TweenHandle handle);
    const Entry* Find(TweenHandle handle) const;
    void ReleaseAfterThrow(Entry& entry);
    void Run(Entry& entry, double target);
    void RunUnguarded(Entry& entry, double target);
    // True when `entry` is one step, due to start at `now` and not ending by `target`.
    static bool StartsLoneStep(const Entry& entry, double now, double target);
    bool StartLoneStep(Entry& entry, double& now, double& target);
    // True when `entry` is one step, running, that ends by `target`.
    static bool EndsLoneStep(const Entry& entry, double target);
    void FinishLoneStep(Entry& entry, double target);
    // One pass over the steps at `time`; true when a callback killed the tween.
    bool RunStepsAt(Entry& entry, double time);
    void KillEntry(Entry& entry);
    // Kills every live tween `pick` takes; how many.
    template <class Pick>
    size_t KillWhere(Pick pick);
    void Release(Entry& entry);

    // A deque, so entries stay put while callbacks start new tweens.
    std::deque<Entry> pool_;
    std::vector<Entry*> slots_;  // pool_'s entries in order, walked without the deque's index arithmetic
    std::vector<uint32_t> free_;
    // The entries in use, in slot order, so walks skip the empty slots.
    std::vector<Entry*> inUse_;
    // While Update walks inUse_: the position of the next entry it visits,
    // moved along as callbacks add and remove entries before it.
    size_t walkNext_ = 0;
    size_t active_ = 0;
    uint64_t updateSerial_ = 0;
    bool inUpdate_ = false;
};

}  // namespace anvil
