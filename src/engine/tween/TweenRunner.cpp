/*
 * Animates values over time. Builder functions turn a getter and a setter into a TweenSpec, and
 * TweenRunner puts one spec, or a sequence of them on a shared timeline, into a reusable slot.
 * UpdateRunning moves the slots' clocks on, through a short path for a lone step in mid-run and
 * otherwise through RunUnguarded, which visits step starts and ends in time order. Callbacks may
 * start, kill or complete tweens during that walk, so a busy tween is only flagged and is released
 * after its callback returns. Release raises the slot's generation, so that old handles stop
 * matching.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Random.h"

namespace anvil {

namespace {

// Float frame times summed in double land a hair short of a round duration;
// a tween this close to its end counts as ended.
constexpr double kEndTolerance = 1e-6;
// As a target time it means "run to the end"; negated in midwayUntil it makes the short path's
// comparison fail, whatever the target.
constexpr double kForever = std::numeric_limits<double>::infinity();

[[noreturn]] void RejectSeconds(float seconds, const char* what) {
    throw std::invalid_argument(std::string("tween ") + what + " must be a finite number of seconds >= 0, got " +
                                std::to_string(seconds));
}

// NaN and infinity are refused along with negatives, because the walk finds its next stop by
// comparing start and end times. Zero is allowed.
inline void CheckSeconds(float seconds, const char* what) {
    if (!std::isfinite(seconds) || seconds < 0) RejectSeconds(seconds, what);
}

// Reused state of running tweens, so that starting one in a steady game
// allocates nothing. Single-threaded, like the rest of the engine.
template <class State>
class StatePool {
public:
    // A reused state still holds the from, to or offsets of its last tween, so the builders write
    // them again. Each state is its own heap object, so the raw pointers kept in closures stay
    // valid while all_ grows.
    static State* Take() {
        auto& pool = Instance();
        if (pool.free_.empty()) {
            pool.all_.push_back(std::make_unique<State>());
            return pool.all_.back().get();
        }
        State* s = pool.free_.back();
        pool.free_.pop_back();
        return s;
    }
    // Clearing the functions frees what they captured now, not when the state is next taken. A
    // state must come back once per Take: given twice, it would be shared by two tweens.
    static void Give(State* s) {
        s->get = nullptr;
        s->set = nullptr;
        Instance().free_.push_back(s);
    }

private:
    // Never destroyed: a scene that outlives main (a static app) still gives
    // its running tweens back when it is torn down.
    static StatePool& Instance() {
        static StatePool* pool = new StatePool;
        return *pool;
    }
    std::vector<std::unique_ptr<State>> all_;
    std::vector<State*> free_;
};

template <class T>
struct ValueState {
    std::function<T()> get;
    std::function<void(T)> set;
    T from{};
    T to{};
};

struct ShakeState {
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    std::vector<Vec3> offsets;  // evenly spaced in time; first and last are 0
    Vec3 origin;
};

template <class T, class LerpFn>
TweenSpec ValueTween(std::function<T()> get, std::function<void(T)> set, T to, float duration, Ease ease,
                     LerpFn lerp) {
    using State = ValueState<T>;
    State* state = StatePool<State>::Take();
    state->get = std::move(get);
    state->set = std::move(set);
    state->from = T{};
    state->to = to;
    TweenSpec spec;
    spec.duration = duration;
    spec.ease = ease;
    // The start value is read when the step starts, not when the tween is built, so a delayed or
    // appended tween moves on from wherever the value is by then.
    spec.onStart = [state] { state->from = state->get(); };
    // The last update writes `to` itself, which the lerp may miss by a rounding.
    static_assert(std::is_empty_v<LerpFn> || std::is_pointer_v<LerpFn>);
    // The closure holds one state pointer and a lerp that is empty or a plain function pointer,
    // small enough for the common std::function implementations to store without a heap
    // allocation.
    spec.apply = [state, lerp](float t) { state->set(t == 1.0f ? state->to : lerp(state->from, state->to, t)); };
    spec.onRelease = [state] { StatePool<State>::Give(state); };
    return spec;
}

// Blends two rotations at constant angular speed; both are expected to have unit length. For a
// cosine of 0.7071 the angle is 45 degrees, so at t = 0.5 both weights are 0.3827 / 0.7071 =
// 0.541.
Quat Slerp(Quat a, Quat b, float t) {
    float cosAngle = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosAngle < 0) {  // the same orientation the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        cosAngle = -cosAngle;
    }
    float wa, wb;
    // Near a cosine of 1 the sine in the divisor goes to zero, so close rotations take linear
    // weights and rely on the normalization below. This also keeps a cosine rounded above 1 away
    // from acos, which would give NaN.
    if (cosAngle > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        float angle = std::acos(cosAngle);
        float sinAngle = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / sinAngle;
        wb = std::sin(t * angle) / sinAngle;
    }
    Quat q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len < 1e-12f) return b;
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

// A uniform height z with a uniform angle around the axis spreads directions evenly over the
// sphere. The ring radius follows from unit length: z = 0.6 gives 0.8. The max stops a rounding
// below zero from reaching sqrt.
Vec3 RandomDirection(Random& random) {
    float z = random.RandFloat(-1.0f, 1.0f);
    float angle = random.RandFloat(0.0f, 360.0f) * kDegToRad;
    float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

// The way back from `previous`, turned by up to `randomness` degrees.
Vec3 NextShakeDirection(Vec3 previous, float randomness, Random& random) {
    // The axis must be perpendicular to `previous` for the turn to be the full angle away from
    // straight back. A random direction nearly parallel to it gives no usable axis, so Z is tried
    // next; if `previous` lies along Z itself, X is perpendicular to it. With randomness 0 the
    // shake stays on one line.
    Vec3 axis = Normalized(Cross(previous, RandomDirection(random)));
    if (Length(axis) < 0.5f) axis = Normalized(Cross(previous, Vec3{0, 0, 1}));
    if (Length(axis) < 0.5f) axis = {1, 0, 0};
    float turn = random.RandFloat(-randomness, randomness);
    return Normalized(Quat::AxisAngle(axis, turn) * -previous);
}

}  // namespace

TweenSpec FloatTween(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                     Ease ease) {
    return ValueTween<float>(std::move(get), std::move(set), to, duration, ease,
                             [](float a, float b, float t) { return Lerp(a, b, t); });
}

TweenSpec Vec3Tween(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration, Ease ease) {
    return ValueTween<Vec3>(std::move(get), std::move(set), to, duration, ease,
                            [](Vec3 a, Vec3 b, float t) { return Lerp(a, b, t); });
}

TweenSpec ColorTween(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
                     Ease ease) {
    return ValueTween<Color>(std::move(get), std::move(set), to, duration, ease,
                             [](Color a, Color b, float t) { return Lerp(a, b, t); });
}

TweenSpec QuatTween(std::function<Quat()> get, std::function<void(Quat)> set, Quat to, float duration, Ease ease) {
    return ValueTween<Quat>(std::move(get), std::move(set), to, duration, ease, Slerp);
}


TweenSpec ShakeTween(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, float strength,
                     float vibrato, float randomness, bool fadeOut, Random& random) {
    using State = ShakeState;
    State* state = StatePool<State>::Take();
    // At least two segments, so that there is one point between the fixed zero ends. With vibrato
    // 10 and duration 0.5 there are 5 segments and 6 points; fading out at strength 1, the inner
    // points reach 0.8, 0.6, 0.4 and 0.2. The random draws happen here, not during updates.
    int segments = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    state->offsets.assign(static_cast<size_t>(segments) + 1, Vec3{});
    Vec3 direction = RandomDirection(random);
    for (int i = 1; i < segments; ++i) {
        if (i > 1) direction = NextShakeDirection(direction, randomness, random);
        float reach = fadeOut ? strength * (1.0f - static_cast<float>(i) / static_cast<float>(segments)) : strength;
        state->offsets[static_cast<size_t>(i)] = direction * reach;
    }
    state->get = std::move(get);
    state->set = std::move(set);
    state->origin = {};

    TweenSpec spec;
    spec.duration = duration;
    // The points are evenly spaced in time, so another ease would bunch the swings together.
    spec.ease = Ease::Linear;
    spec.onStart = [state] { state->origin = state->get(); };
    spec.apply = [state](float t) {
        const auto& points = state->offsets;
        // Position measured in segments: with 6 points, t = 0.5 gives 2.5, halfway between points
        // 2 and 3. The index is capped at the second to last point so that t = 1 does not read
        // past the end.
        float along = Clamp01(t) * static_cast<float>(points.size() - 1);
        size_t i = std::min(static_cast<size_t>(along), points.size() - 2);
        Vec3 offset = Lerp(points[i], points[i + 1], along - static_cast<float>(i));
        state->set(t >= 1.0f ? state->origin : state->origin + offset);
    };
    spec.onRelease = [state] { StatePool<State>::Give(state); };
    return spec;
}

// ---- SequenceBuilder ----

SequenceBuilder& SequenceBuilder::Append(TweenSpec step) {
    lastStart_ = end_;
    return Insert(end_, std::move(step));
}

// Starts together with the step placed last, before that step's own delay is counted. After steps
// of 0.5 s and 1 s, a joined step of 0.3 s with a delay of 0.2 s runs from 0.7 to 1.0, and the
// sequence still ends at 1.5.
SequenceBuilder& SequenceBuilder::Join(TweenSpec step) {
    float at = lastStart_;
    Insert(at, std::move(step));
    lastStart_ = at;
    return *this;
}

SequenceBuilder& SequenceBuilder::Insert(float atTime, TweenSpec step) {
    CheckSeconds(atTime, "sequence insert time");
    CheckSeconds(step.duration, "duration");
    CheckSeconds(step.delay, "delay");
    float start = atTime + step.delay;
    lastStart_ = atTime;
    // The end only moves outwards: a step inserted early and finishing early leaves the place of
    // the next Append unchanged.
    end_ = std::max(end_, start + step.duration);
    steps_.push_back({start, std::move(step)});
    return *this;
}

SequenceBuilder& SequenceBuilder::AppendInterval(float seconds) {
    CheckSeconds(seconds, "sequence interval");
    // A Join after an interval starts where the interval begins, an Append where it ends: from
    // 0.5, an interval of 1 s gives 0.5 and 1.5.
    lastStart_ = end_;
    end_ += seconds;
    return *this;
}

SequenceBuilder& SequenceBuilder::AppendCallback(std::function<void()> call) {
    TweenSpec step;
    step.onComplete = std::move(call);
    return Append(std::move(step));
}

SequenceBuilder& SequenceBuilder::SetDelay(float seconds) {
    CheckSeconds(seconds, "sequence delay");
    // Replaces an earlier delay. It is kept apart from the step times and becomes a negative
    // starting clock in Start.
    delay_ = seconds;
    return *this;
}

SequenceBuilder& SequenceBuilder::OnComplete(std::function<void()> call) {
    onComplete_ = std::move(call);
    return *this;
}

// ---- TweenRunner ----

TweenHandle TweenRunner::Start(uint64_t owner, TweenSpec spec) {
    // Checked before Acquire, so a refused tween takes no slot.
    CheckSeconds(spec.duration, "duration");
    CheckSeconds(spec.delay, "delay");
    Entry& entry = Acquire(owner);
    entry.steps.push_back(Step{0.0, spec.duration, spec.ease, Phase::Waiting, std::move(spec.onStart),
                               std::move(spec.apply), std::move(spec.onComplete), std::move(spec.onRelease)});
    // The clock starts below zero by the delay and steps are timed from zero, so whatever part of
    // an update goes past the delay already counts towards the tween.
    entry.elapsed = -static_cast<double>(spec.delay);
    entry.total = spec.duration;
    return {entry.index, entry.generation};
}

TweenHandle TweenRunner::Start(uint64_t owner, SequenceBuilder sequence) {
    // RunStepsAt stops at the first step that lies in the future, so steps must be ordered by
    // start. The stable sort keeps steps with equal starts in the order they were added, which is
    // also their callback order.
    std::stable_sort(sequence.steps_.begin(), sequence.steps_.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    Entry& entry = Acquire(owner);
    for (auto& placed : sequence.steps_) {
        TweenSpec& spec = placed.spec;
        entry.steps.push_back(Step{placed.start, spec.duration, spec.ease, Phase::Waiting, std::move(spec.onStart),
                                   std::move(spec.apply), std::move(spec.onComplete), std::move(spec.onRelease)});
    }
    entry.onComplete = std::move(sequence.onComplete_);
    entry.elapsed = -static_cast<double>(sequence.delay_);
    entry.total = sequence.end_;
    return {entry.index, entry.generation};
}

// Like the three value shortcuts below, builds the spec and starts it at once as a tween of one
// step without delay handling of its own.
TweenHandle TweenRunner::TweenFloat(uint64_t owner, std::function<float()> get, std::function<void(float)> set,
                                    float to, float duration, Ease ease) {
    return Start(owner, FloatTween(std::move(get), std::move(set), to, duration, ease));
}

TweenHandle TweenRunner::TweenVec3(uint64_t owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                                   float duration, Ease ease) {
    return Start(owner, Vec3Tween(std::move(get), std::move(set), to, duration, ease));
}

TweenHandle TweenRunner::TweenColor(uint64_t owner, std::function<Color()> get, std::function<void(Color)> set,
                                    Color to, float duration, Ease ease) {
    return Start(owner, ColorTween(std::move(get), std::move(set), to, duration, ease));
}

TweenHandle TweenRunner::TweenQuat(uint64_t owner, std::function<Quat()> get, std::function<void(Quat)> set, Quat to,
                                   float duration, Ease ease) {
    return Start(owner, QuatTween(std::move(get), std::move(set), to, duration, ease));
}

TweenHandle TweenRunner::Shake(uint64_t owner, std::function<Vec3()> get, std::function<void(Vec3)> set,
                               float duration, float strength, float vibrato, float randomness, bool fadeOut,
                               Random& random) {
    return Start(owner, ShakeTween(std::move(get), std::move(set), duration, strength, vibrato, randomness, fadeOut,
                                   random));
}

// Position of the first used slot numbered `index` or higher: an entry's own place if it is in
// use, otherwise where it would be inserted. Needs inUse_ sorted by slot index.
size_t TweenRunner::InUseFrom(uint32_t index) const {
    auto at = std::lower_bound(inUse_.begin(), inUse_.end(), index,
                               [](const Entry* entry, uint32_t i) { return entry->index < i; });
    return static_cast<size_t>(at - inUse_.begin());
}

void TweenRunner::UpdateRunning(float scaledDt) {
    // Tested before the scope below exists, so a refused nested call does not clear the flag and
    // position of the walk it came from.
    if (inUpdate_) throw std::logic_error("TweenRunner::Update called from inside a tween callback");
    // A NaN, infinite or negative step counts as zero; running tweens are then applied again at
    // the same point.
    double dt = std::isfinite(scaledDt) && scaledDt > 0 ? scaledDt : 0.0;
    struct UpdateScope {
        bool& flag;
        size_t& walkNext;
        ~UpdateScope() {
            flag = false;
            walkNext = 0;
        }
    } scope{inUpdate_, walkNext_};
    if (active_ == 0) return;
    inUpdate_ = true;
    ++updateSerial_;
    // Entries in slots appended by callbacks lie past `count` and wait for the
    // next update, as do those that callbacks put in freed slots.
    const size_t count = slots_.size();
    walkNext_ = 0;
    while (walkNext_ < inUse_.size()) {
        // Advanced before any callback runs, so walkNext_ always names the entry after this one.
        // Acquire and Release shift it when they insert or erase in front of it, so the walk
        // neither skips nor repeats an entry.
        Entry& entry = *inUse_[walkNext_++];
        if (entry.index >= count) break;
        // An entry can be busy here when Complete(), called outside an update, runs a callback
        // that itself starts an update.
        if (entry.killed || entry.busy || entry.startedInUpdate == updateSerial_) continue;
        const double target = entry.elapsed + dt;
        // midwayUntil is finite only while a lone step that starts at 0 is running, and then lies
        // just before its end. Anything that might start, finish or wait goes to Run.
        if (!(target < entry.midwayUntil)) {
            Run(entry, target);
            continue;
        }
        // The common case, stepped here rather than through the walk in
        // RunUnguarded, which would come to the same single apply.
        Step& step = entry.steps[0];
        if (step.apply) {
            entry.busy = true;
            try {
                step.apply(Evaluate(step.ease, static_cast<float>(target / step.duration)));
            } catch (...) {
                ReleaseAfterThrow(entry);
                throw;
            }
            entry.busy = false;
        }
        // A Kill() from the apply above only set the flag, so the slot is released here.
        if (entry.killed) {
            Release(entry);
        } else if (!entry.completeRequested) {
            entry.elapsed = target;
        } else {
            // Complete() from its own apply: the walk runs it to the end.
            entry.completeRequested = false;
            entry.elapsed = target;
            Run(entry, kForever);
        }
    }
}

void TweenRunner::ReleaseAfterThrow(Entry& entry) {
    // A callback threw: the tween ends here so it cannot throw again every frame.
    entry.busy = false;
    if (entry.inUse) Release(entry);
}

// On an exception the tween is released and the exception passed on, which also ends the current
// update before the remaining entries are stepped.
void TweenRunner::Run(Entry& entry, double target) {
    try {
        RunUnguarded(entry, target);
    } catch (...) {
        ReleaseAfterThrow(entry);
        throw;
    }
}

// Moves one tween from its current time to `target`, stopping at each boundary between. With steps
// 0 to 0.5 and 0.5 to 1.0, a single update of 0.7 stops at 0, 0.5 and 0.7: the first step starts,
// then it finishes and the second starts, then the second is applied at 0.4.
void TweenRunner::RunUnguarded(Entry& entry, double target) {
    entry.busy = true;
    if (EndsLoneStep(entry, target)) {
        FinishLoneStep(entry, target);
        return;
    }
    bool killed = false;
    double now = entry.elapsed;
    bool walk = true;
    if (StartsLoneStep(entry, now, target)) {
        killed = StartLoneStep(entry, now, target);
        walk = !killed && now < target;
    }
    // Visits every step start and end between `now` and `target` in time order,
    // so one long update calls back in the same order as many short ones.
    while (walk && !killed) {
        double stop = target;
        for (size_t i = entry.firstPending; i < entry.steps.size(); ++i) {
            const Step& step = entry.steps[i];
            if (step.phase == Phase::Done) continue;
            // The tolerance here matches the one in RunStepsAt, so a step found due is started in
            // that pass and the loop cannot stop at the same point for it again.
            if (step.phase == Phase::Waiting && step.start <= now + kEndTolerance) {
                stop = now;  // start it here before anything moves on
                break;
            }
            double boundary = step.phase == Phase::Waiting ? step.start : step.start + step.duration;
            if (boundary > now + kEndTolerance && boundary < stop) stop = boundary;
        }
        killed = RunStepsAt(entry, stop);
        now = stop;
        if (entry.completeRequested && !killed) {
            // Complete() from one of this tween's own callbacks.
            entry.completeRequested = false;
            target = kForever;
        }
        if (now >= target) break;
    }
    if (!killed) {
        entry.elapsed = std::min(target, entry.total);
        // Both conditions are needed: a trailing interval keeps the tween alive after its last
        // step is done, and a sequence with no steps still has to sit out its time.
        if (entry.firstPending == entry.steps.size() && target >= entry.total - kEndTolerance) {
            if (entry.onComplete) entry.onComplete();
            killed = true;  // finished: release below
        }
    }
    entry.busy = false;
    if (killed || entry.killed) Release(entry);
}

// The total must equal the step's duration, because a trailing interval would keep the tween going
// after the step ends.
bool TweenRunner::EndsLoneStep(const Entry& entry, double target) {
    if (entry.steps.size() != 1) return false;
    const Step& step = entry.steps[0];
    return step.phase == Phase::Running && step.start == 0 && entry.total == step.duration &&
           target >= step.duration - kEndTolerance;
}

// What the walk in RunUnguarded comes to for a lone running step that ends
// by `target`, without its searches for the next start or end.
void TweenRunner::FinishLoneStep(Entry& entry, double target) {
    Step& step = entry.steps[0];
    if (step.apply) step.apply(1.0f);
    if (!entry.killed) {
        step.phase = Phase::Done;
        entry.midwayUntil = -kForever;
        if (step.onComplete) step.onComplete();
    }
    if (!entry.killed) {
        entry.firstPending = 1;
        // A Complete() during these callbacks needs no second run, since the tween is ending
        // already; it only sets the clock to the end. Release clears the request.
        entry.elapsed = entry.completeRequested ? entry.total : std::min(target, entry.total);
        if (entry.onComplete) entry.onComplete();
    }
    entry.busy = false;
    Release(entry);
}

// True once the delay is over and the step will not also end by `target`; a zero-length step
// therefore goes through the walk.
bool TweenRunner::StartsLoneStep(const Entry& entry, double now, double target) {
    if (entry.steps.size() != 1) return false;
    const Step& step = entry.steps[0];
    return step.phase == Phase::Waiting && step.start == 0 && entry.total == step.duration &&
           now + kEndTolerance >= 0 && target < step.duration - kEndTolerance;
}

// The walk's first passes for a lone step that starts at `now` and is still
// running at `target`: the start at `now`, then the move to `target`. Leaves
// `now` and `target` where the walk would go on from; true when killed.
bool TweenRunner::StartLoneStep(Entry& entry, double& now, double& target) {
    Step& step = entry.steps[0];
    step.phase = Phase::Running;
    entry.midwayUntil = step.duration - kEndTolerance;
    if (step.onStart) step.onStart();
    if (entry.killed) return true;
    // The first update applies twice, at the start and at the target: with a duration of 0.5 and
    // an update of 0.1, at progress 0 and then 0.2.
    if (step.apply) step.apply(Evaluate(step.ease, static_cast<float>((now - step.start) / step.duration)));
    if (entry.killed) return true;
    if (entry.completeRequested) {
        entry.completeRequested = false;
        target = kForever;
        return false;
    }
    if (now >= target) return false;
    if (step.apply) step.apply(Evaluate(step.ease, static_cast<float>((target - step.start) / step.duration)));
    if (entry.killed) return true;
    now = target;
    if (entry.completeRequested) {
        entry.completeRequested = false;
        target = kForever;
    }
    return false;
}

// Brings every unfinished step that has begun by `time` up to that time, starting and finishing
// steps as needed. Returns true as soon as a callback has killed the tween, and no further step
// callback runs.
bool TweenRunner::RunStepsAt(Entry& entry, double time) {
    for (size_t i = entry.firstPending; i < entry.steps.size(); ++i) {
        Step& step = entry.steps[i];
        if (step.phase == Phase::Done) continue;
        if (time < step.start - kEndTolerance) break;
        if (step.phase == Phase::Waiting) {
            step.phase = Phase::Running;
            if (entry.steps.size() == 1 && step.start == 0) entry.midwayUntil = step.duration - kEndTolerance;
            if (step.onStart) step.onStart();
            if (entry.killed) return true;
        }
        // A step can start and end in the same pass. Zero-length steps always take this branch, so
        // the division below never sees a zero duration.
        if (time >= step.start + step.duration - kEndTolerance) {
            if (step.apply) step.apply(1.0f);
            if (entry.killed) return true;
            step.phase = Phase::Done;
            entry.midwayUntil = -kForever;
            if (step.onComplete) step.onComplete();
            if (entry.killed) return true;
        } else {
            float t = static_cast<float>((time - step.start) / step.duration);
            if (step.apply) step.apply(Evaluate(step.ease, t));
            if (entry.killed) return true;
        }
    }
    // Only a leading run of finished steps is skipped. A short step that ends before an earlier,
    // longer one stays in the scan, hence the Done checks in the loops.
    while (entry.firstPending < entry.steps.size() && entry.steps[entry.firstPending].phase == Phase::Done) {
        ++entry.firstPending;
    }
    return false;
}

// Runs the remaining starts, ends and completion callbacks before returning, without waiting for
// any delay. Called from one of the tween's own callbacks, it only leaves a request that the code
// running the tween picks up afterwards.
bool TweenRunner::Complete(TweenHandle handle) {
    Entry* entry = Find(handle);
    if (!entry) return false;
    if (entry->busy) entry->completeRequested = true;
    else Run(*entry, kForever);
    return true;
}

// Leaves the value where the last apply put it and calls no onComplete; only the release callbacks
// run.
bool TweenRunner::Kill(TweenHandle handle) {
    Entry* entry = Find(handle);
    if (!entry) return false;
    KillEntry(*entry);
    return true;
}

template <class Pick>
size_t TweenRunner::KillWhere(Pick pick) {
    size_t killed = 0;
    for (size_t at = 0; at < inUse_.size();) {
        Entry& entry = *inUse_[at];
        if (entry.killed || !pick(entry)) {
            ++at;
            continue;
        }
        KillEntry(entry);
        ++killed;
        // Found again by slot index because the list may have changed. This moves past the entry
        // whether it was erased or, being busy, is still listed.
        at = InUseFrom(entry.index + 1);  // its release callbacks may have started others
    }
    return killed;
}

size_t TweenRunner::KillOwner(uint64_t owner) {
    return KillWhere([owner](const Entry& entry) { return entry.owner == owner; });
}

size_t TweenRunner::KillAll() {
    return KillWhere([](const Entry&) { return true; });
}

bool TweenRunner::IsActive(TweenHandle handle) const { return Find(handle) != nullptr; }

std::vector<TweenRunner::Progress> TweenRunner::ProgressOf(uint64_t owner) const {
    std::vector<Progress> found;
    for (const Entry* entry : inUse_)
        if (!entry->killed && entry->owner == owner) found.push_back({std::max(0.0, entry->elapsed), entry->total});
    return found;
}

TweenRunner::Entry& TweenRunner::Acquire(uint64_t owner) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(pool_.size());
        // inUse_, slots_ and the walk hold addresses of entries while callbacks may add more, so
        // pool_ must be a container that does not move its elements when it grows.
        pool_.emplace_back();
        pool_.back().index = index;
        slots_.push_back(&pool_.back());
    }
    Entry& entry = pool_[index];
    entry.inUse = true;
    const size_t at = InUseFrom(index);
    inUse_.insert(inUse_.begin() + static_cast<std::ptrdiff_t>(at), &entry);
    if (at < walkNext_) ++walkNext_;
    entry.owner = owner;
    // Marks a tween started by a callback so that the running walk passes over it; one started
    // between updates is advanced by the next.
    entry.startedInUpdate = inUpdate_ ? updateSerial_ : 0;
    entry.firstPending = 0;
    entry.midwayUntil = -kForever;
    ++active_;
    return entry;
}

const TweenRunner::Entry* TweenRunner::Find(TweenHandle handle) const {
    if (handle.index >= pool_.size()) return nullptr;
    const Entry& entry = pool_[handle.index];
    // A killed tween counts as gone although its slot is held until its callback returns. The
    // generation rejects handles from an earlier use of the slot.
    if (!entry.inUse || entry.killed || entry.generation != handle.generation) return nullptr;
    return &entry;
}

TweenRunner::Entry* TweenRunner::Find(TweenHandle handle) {
    return const_cast<Entry*>(std::as_const(*this).Find(handle));
}

void TweenRunner::KillEntry(Entry& entry) {
    if (entry.busy) {
        // Its callback is still on the stack; Run releases it when that returns.
        entry.killed = true;
        // Counted out at once; Release sees the killed flag and does not subtract a second time.
        --active_;
    } else {
        Release(entry);
    }
}

void TweenRunner::Release(Entry& entry) {
    if (!entry.killed) --active_;
    // Each release function is taken out of its step before the call, so it runs once. The slot
    // joins free_ only at the very end, so a tween started by one of these callbacks cannot land
    // in it.
    for (Step& step : entry.steps)
        if (step.onRelease) std::exchange(step.onRelease, nullptr)();
    entry.steps.clear();  // keeps its capacity for the next tween in this slot
    entry.midwayUntil = -kForever;
    entry.onComplete = nullptr;
    entry.inUse = false;
    const size_t at = InUseFrom(entry.index);
    inUse_.erase(inUse_.begin() + static_cast<std::ptrdiff_t>(at));
    // Keeps the walk in place: when the entry at position 2 is released with walkNext_ at 3, the
    // next one slides into position 2 and walkNext_ follows it.
    if (at < walkNext_) --walkNext_;
    entry.killed = false;
    entry.busy = false;
    entry.completeRequested = false;
    ++entry.generation;
    free_.push_back(entry.index);
}

}  // namespace anvil
