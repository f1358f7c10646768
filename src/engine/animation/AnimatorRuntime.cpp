/*
 * Steps a controller's layers through their states and turns the playheads into a pose. An Advance
 * either moves a layer's time along a planned course or sends the layer through AdvanceLayer,
 * which tries transitions, moves the playheads, fires the events passed and plans the next course.
 * The parameter values are shared by the layers, and valuesVersion_ stamps what was concluded from
 * them, so raising it voids the quiet records and courses. poseVersion_ rises when a playhead, a
 * fade or a float parameter may have changed the pose. Sample only reads this state, so it can be
 * called for the whole pose or for one property without moving time.
 */
#include "engine/animation/AnimatorRuntime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace anvil {

namespace {

// Frame times summed in double land a hair short of a clip's length; this
// close to the end counts as the end.
constexpr double kEndTolerance = 1e-6;
// Transitions one layer may take in one Advance, so states that lead into
// each other with nothing to wait for cannot loop forever.
constexpr int kMaxHopsPerAdvance = 8;

// Opacity travels in x with the other components zero, so a single number goes through the same
// track sampling and Lerp as the vectors.
Vec3 Read(const TargetPose& pose, TrackProperty property) {
    switch (property) {
        case TrackProperty::Position: return pose.positionOffset;
        case TrackProperty::Scale: return pose.scaleFactor;
        case TrackProperty::Rotation: return pose.rotationOffset;
        case TrackProperty::Opacity: return {pose.opacity, 0, 0};
    }
    return {};
}

// The counterpart of Read: for opacity only x is kept.
void Write(TargetPose& pose, TrackProperty property, Vec3 value) {
    switch (property) {
        case TrackProperty::Position: pose.positionOffset = value; break;
        case TrackProperty::Scale: pose.scaleFactor = value; break;
        case TrackProperty::Rotation: pose.rotationOffset = value; break;
        case TrackProperty::Opacity: pose.opacity = value.x; break;
    }
}

// The time of the clip's first event at `time` or later; infinite when there is none.
double NextEventTime(const AnimationClip& clip, double time) {
    // Takes the first match in list order, which is the earliest one only if the clip's events are
    // sorted by time. The short path in Advance skips Fire on the strength of this result.
    for (const ClipEvent& event : clip.events)
        if (static_cast<double>(event.time) >= time) return event.time;
    return std::numeric_limits<double>::infinity();
}

}  // namespace

// The other methods dereference controller_ without a check, so a null one is refused here.
AnimatorRuntime::AnimatorRuntime(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    if (!controller_) throw std::invalid_argument("AnimatorRuntime needs a controller");
    Reset();
}

// The versions go up instead of back to zero, so whoever remembers an earlier version still sees a
// change.
void AnimatorRuntime::Reset() {
    ++poseVersion_;
    ++valuesVersion_;
    atRest_ = false;
    values_.clear();
    for (const AnimatorParameter& parameter : controller_->parameters) values_.push_back(parameter.defaultValue);
    layers_.assign(controller_->layers.size(), LayerRun{});
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].current.state = controller_->layers[i].defaultState;
}

// ---- parameters ----

std::optional<size_t> AnimatorRuntime::FindParameter(std::string_view name, ParameterKind kind) const {
    // A parameter of another kind counts as not found, so SetBool on a trigger's name returns
    // false and leaves the value alone.
    auto index = controller_->FindParameter(name);
    if (!index || controller_->parameters[*index].kind != kind) return std::nullopt;
    return index;
}

// valuesVersion_ rises even for an unknown name, which costs no more than testing the transitions
// again. poseVersion_ stays, because a trigger shows in the pose only once a transition takes it.
bool AnimatorRuntime::SetTrigger(std::string_view name) {
    atRest_ = false;
    auto index = FindParameter(name, ParameterKind::Trigger);
    if (index) values_[*index] = 1;
    ++valuesVersion_;
    return index.has_value();
}

bool AnimatorRuntime::ResetTrigger(std::string_view name) {
    atRest_ = false;
    auto index = FindParameter(name, ParameterKind::Trigger);
    if (index) values_[*index] = 0;
    ++valuesVersion_;
    return index.has_value();
}

bool AnimatorRuntime::SetBool(std::string_view name, bool value) {
    atRest_ = false;
    auto index = FindParameter(name, ParameterKind::Bool);
    if (index) values_[*index] = value ? 1.0f : 0.0f;
    ++valuesVersion_;
    return index.has_value();
}

bool AnimatorRuntime::SetFloat(std::string_view name, float value) {
    atRest_ = false;
    auto index = FindParameter(name, ParameterKind::Float);
    // A float can be a state's cycle offset, which ClipTime adds to the playhead, so a new value
    // can change the pose without time passing.
    if (index && values_[*index] != value) {
        values_[*index] = value;
        ++poseVersion_;
    }
    ++valuesVersion_;
    return index.has_value();
}

std::optional<bool> AnimatorRuntime::GetBool(std::string_view name) const {
    auto index = FindParameter(name, ParameterKind::Bool);
    if (!index) return std::nullopt;
    return values_[*index] != 0;
}

std::optional<float> AnimatorRuntime::GetFloat(std::string_view name) const {
    auto index = FindParameter(name, ParameterKind::Float);
    if (!index) return std::nullopt;
    return values_[*index];
}

std::optional<bool> AnimatorRuntime::IsTriggerSet(std::string_view name) const {
    auto index = FindParameter(name, ParameterKind::Trigger);
    if (!index) return std::nullopt;
    return values_[*index] != 0;
}

// ---- states ----

const AnimatorState& AnimatorRuntime::StateOf(size_t layer, const Playhead& head) const {
    return controller_->layers[layer].states[head.state];
}

// An unknown state or a layer out of range returns false before anything is touched. Events before
// the starting point do not fire, as the playhead is set there directly.
bool AnimatorRuntime::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer < 0 || layer >= LayerCount()) return false;
    auto index = controller_->FindState(static_cast<size_t>(layer), state);
    if (!index) return false;
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    ++poseVersion_;
    atRest_ = false;
    // Any fade is cut off, so the new state shows at full weight. The course belongs to the old
    // playhead and must go, while the quiet record may stay: it is compared with the state, end
    // and values before use.
    run.fading = false;
    run.course = Course::Unknown;
    run.current = Playhead{*index, 0, 0};
    const AnimationClip* clip = StateOf(static_cast<size_t>(layer), run.current).clip.get();
    // Negative and non-finite starting points become 0.
    double t = std::isfinite(normalizedTime) ? std::max(0.0, static_cast<double>(normalizedTime)) : 0.0;
    // For a looping clip 2 seconds long, 2.25 becomes 2 finished passes and a time of 0.5. A clip
    // that does not loop is held at its end for anything above 1.
    if (clip && clip->loop) {
        double whole = std::floor(t);
        run.current.passes = static_cast<uint64_t>(whole);
        run.current.time = (t - whole) * clip->length;
    } else if (clip) {
        run.current.time = std::min(t, 1.0) * clip->length;
    }
    return true;
}

std::string_view AnimatorRuntime::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return StateOf(static_cast<size_t>(layer), layers_[static_cast<size_t>(layer)].current).name;
}

// The inverse of Play: 2 passes and 0.5 seconds into a 2 second clip give 2.25. The cycle offset
// is left out, and a state without a clip reads as finished, in line with HasEnded.
std::optional<float> AnimatorRuntime::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return std::nullopt;
    const Playhead& head = layers_[static_cast<size_t>(layer)].current;
    const AnimationClip* clip = StateOf(static_cast<size_t>(layer), head).clip.get();
    if (!clip) return 1.0f;
    return static_cast<float>(static_cast<double>(head.passes) + head.time / clip->length);
}

std::optional<float> AnimatorRuntime::StateSpeed(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return std::nullopt;
    return StateOf(static_cast<size_t>(layer), layers_[static_cast<size_t>(layer)].current).speed;
}

bool AnimatorRuntime::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].fading;
}

// A state without a clip has ended as soon as it is entered, so its exit-time transitions can be
// taken at once. A looping clip never ends here; AdvanceLayer marks the moment a pass is completed
// by itself.
bool AnimatorRuntime::HasEnded(size_t layer, const Playhead& head) const {
    const AnimationClip* clip = StateOf(layer, head).clip.get();
    if (!clip) return true;
    return !clip->loop && head.time >= clip->length - kEndTolerance;
}

// Shifts a looping clip by a share of its length: at 1.5 of 2 seconds, an offset of 0.5 gives 2.5,
// wrapped to 0.5. fmod keeps the sign, so a negative result is lifted by one length. Sampling uses
// this time, while events and pass ends go by the unshifted playhead.
double AnimatorRuntime::ClipTime(size_t layer, const Playhead& head) const {
    const AnimatorState& state = StateOf(layer, head);
    if (!state.clip || !state.clip->loop || !state.cycleOffset) return head.time;
    double length = state.clip->length;
    double shifted = std::fmod(head.time + values_[*state.cycleOffset] * length, length);
    return shifted < 0 ? shifted + length : shifted;
}

// ---- advancing ----

void AnimatorRuntime::Advance(float dt, std::vector<FiredEvent>& out) {
    // Negative or non-finite time counts as none. Such a frame still tests transitions on layers
    // without a valid Still course, which is why rest skips the work only when there is time to
    // spend.
    double scaled = static_cast<double>(dt) * static_cast<double>(speed);
    if (!std::isfinite(scaled) || scaled < 0) scaled = 0;
    if (atRest_ && scaled > 0) return;
    const uint64_t before = poseVersion_;
    const size_t fired = out.size();
    for (size_t layer = 0; layer < layers_.size(); ++layer) {
        LayerRun& run = layers_[layer];
        // A course holds only for the values it was planned with. A transition taken on one layer
        // raises valuesVersion_, so layers after it in this same loop go the full way too.
        if (run.courseValues == valuesVersion_) {
            if (run.course == Course::Still) continue;
            // Most frames a clip plays on within its pass: just its time
            // moves, and the events it passes fire.
            if ((run.course == Course::Loop || run.course == Course::Play) && scaled > 0) {
                const double to = run.current.time + scaled * run.courseSpeed;
                // A transition that waits for the end takes the frame that comes within reach of it.
                const bool clearOfExit =
                    !run.courseExit || !((run.courseLength - run.current.time) / run.courseSpeed <= scaled + kEndTolerance);
                // The limit is a hair before the clip's end, so a step that completes a pass is
                // left to AdvanceLayer. With length 1 and time 0.95, a step of 0.1 reaches 1.05
                // and is not taken here.
                if (to < run.courseLimit && clearOfExit) {
                    ++poseVersion_;
                    // Fire leaves out an event exactly at `to`, and the new search starts at `to`
                    // inclusive, so that event is found for the next frame.
                    if (run.courseNextEvent < to) {
                        Fire(layer, run.current, run.current.time, to, false, out);
                        run.courseNextEvent = NextEventTime(*StateOf(layer, run.current).clip, to);
                    }
                    run.current.time = to;
                    continue;
                }
            }
        }
        AdvanceLayer(layer, scaled, out);
    }
    // Rest means that a frame with time to spend changed neither pose nor events, so another like
    // it can be skipped until a setter, Play or Reset clears the flag. A frame without time proves
    // nothing and leaves it false.
    atRest_ = scaled > 0 && poseVersion_ == before && out.size() == fired;
}

// Must end in the same state as calling Advance `frames` times with the same dt. Without positive,
// finite time the gliding part is skipped and the loop at the bottom plays all the frames.
void AnimatorRuntime::Glide(float dt, uint64_t frames, std::vector<FiredEvent>& out) {
    const double scaled = static_cast<double>(dt) * static_cast<double>(speed);
    uint64_t f = 0;
    if (scaled > 0 && std::isfinite(scaled)) {
        // Only the end of a pass can change the course; between ends each
        // looping layer's time just moves on.
        while (f < frames && Glides()) {
            // The frames before the first pass ends: each looping layer's time
            // moves on by the same step, summed frame by frame as Advance sums it.
            uint64_t calm = frames - f;
            // Finds how many frames pass before any layer reaches its limit; each layer can only
            // lower the count. With length 1, time 0.75 and step 0.1 the sums are 0.85 and 0.95,
            // and 1.05 is too far, so 2 frames are calm.
            for (const LayerRun& run : layers_) {
                if (run.course == Course::Still) continue;
                const double step = scaled * run.courseSpeed;
                double time = run.current.time;
                uint64_t n = 0;
                for (; n < calm && time + step < run.courseLimit; ++n) time += step;
                calm = n;
            }
            for (LayerRun& run : layers_) {
                if (run.course == Course::Still) continue;
                const double step = scaled * run.courseSpeed;
                // Repeated addition rounds differently from one multiplication by calm, and the
                // times must match those of single frames to the last bit.
                for (uint64_t n = 0; n < calm; ++n) run.current.time += step;
                // One per layer and frame, as Advance counts, so the version does not reveal
                // whether frames were glided or advanced.
                poseVersion_ += calm;
            }
            f += calm;
            if (calm > 0) atRest_ = false;  // a looping layer moved
            if (f == frames) break;
            // The frame in which a pass ends.
            for (size_t layer = 0; layer < layers_.size(); ++layer) {
                LayerRun& run = layers_[layer];
                if (run.course == Course::Still) continue;
                const double to = run.current.time + scaled * run.courseSpeed;
                if (to < run.courseLimit) {
                    ++poseVersion_;
                    run.current.time = to;
                } else {
                    // The full way wraps the playhead and plans the layer anew, so Glides() has to
                    // be asked again before the next calm stretch.
                    AdvanceLayer(layer, scaled, out);
                }
            }
            atRest_ = false;
            ++f;
        }
    }
    // Plays whatever could not be glided, one frame at a time.
    for (; f < frames; ++f) Advance(dt, out);
}

// Decides whether later Advances may pass over AdvanceLayer. That needs a quiet record, made by
// TryTransition for this same state and these values; while a fade runs or without such a record
// the course stays Unknown and the next Advance tests the transitions again.
void AnimatorRuntime::PlanCourse(LayerRun& run, size_t layer) {
    run.course = Course::Unknown;
    if (run.fading || !run.quiet || run.quietState != run.current.state || run.quietValues != valuesVersion_) return;
    // No transition holds at this end (or away from it) with these parameters.
    const bool atEnd = HasEnded(layer, run.current);
    // If a clip that does not loop has just reached its end, its record was made away from the
    // end. Exit-time transitions are then still untested, so no course may be planned yet.
    if (atEnd != run.quietAtEnd) return;
    const AnimatorState& state = StateOf(layer, run.current);
    const AnimationClip* clip = state.clip.get();
    // Time alone cannot move this layer any more: it has no clip, no forward speed, or a finished
    // clip. Writing the test as !(speed > 0) also catches NaN.
    if (!clip || !(state.speed > 0) || (!clip->loop && atEnd)) {
        run.course = Course::Still;
    } else {
        // A looping clip never counts as ended: there is always a pass to play on.
        run.course = clip->loop && !state.hasExitTime ? Course::Loop : Course::Play;
        // Kept beside the playhead so that a step needs no lookup of state or clip. A clip of
        // length 1 gets a limit of 0.999999.
        run.courseSpeed = state.speed;
        run.courseLength = clip->length;
        run.courseLimit = clip->length - kEndTolerance;
        run.courseEvents = !clip->events.empty();
        run.courseExit = state.hasExitTime;
        run.courseNextEvent = NextEventTime(*clip, run.current.time);
    }
    run.courseValues = valuesVersion_;
}

// The order matters: the running fade is aged first, then transitions are tried, then the current
// state moves. A fade begun further down therefore starts at 0 and gets its first time in the next
// call.
void AnimatorRuntime::AdvanceLayer(size_t layer, double dt, std::vector<FiredEvent>& out) {
    LayerRun& run = layers_[layer];
    if (run.fading) {
        // The outgoing state plays on at its own speed, but without an event list, so its events
        // stay silent during the fade.
        Move(layer, run.fadingFrom, dt * StateOf(layer, run.fadingFrom).speed, nullptr);
        // The weight changes even if the outgoing clip stands still, so the pose counts as
        // changed.
        if (dt > 0) ++poseVersion_;
        run.fadeElapsed += dt;
        if (run.fadeElapsed >= run.fadeDuration - kEndTolerance) {
            run.fading = false;
            ++poseVersion_;
        }
    }

    double left = dt;
    bool atEnd = HasEnded(layer, run.current);
    int hops = 0;
    for (;;) {
        // Several transitions can follow each other within one call. Once the hops are used up,
        // the layer just moves on in the state it reached, and testing resumes with the next
        // Advance.
        if (hops < kMaxHopsPerAdvance && TryTransition(layer, atEnd)) {
            ++hops;
            atEnd = HasEnded(layer, run.current);
            continue;
        }
        // The end of a looping clip's pass counts only at the moment it is reached.
        atEnd = HasEnded(layer, run.current);
        const AnimatorState& state = StateOf(layer, run.current);
        // Also ends the loop when stopping at a clip's end used up the time, where the tolerance
        // can leave `left` slightly below zero.
        if (!(left > 0) || !(state.speed > 0) || !state.clip) break;
        // In layer time, not clip time: with length 1, time 0.8 and speed 2 the end is 0.1 away.
        // If 0.25 was left, 0.15 remains for the state that follows.
        double untilEnd = (state.clip->length - run.current.time) / state.speed;
        if (state.hasExitTime && !atEnd && untilEnd <= left + kEndTolerance) {
            // Stop at the end so an exit-time transition can take the rest of dt.
            MoveToEnd(layer, run.current, out);
            left -= untilEnd;
            atEnd = true;
            continue;
        }
        Move(layer, run.current, left * state.speed, &out);
        break;
    }
    // Comes last, as the plan depends on where the playhead ended up and on the latest quiet
    // record.
    PlanCourse(run, layer);
}

// All conditions must hold, and a transition with no conditions and no exit time holds at once.
// The float tests are strict, so a value equal to the threshold passes neither, and NaN fails
// both. Triggers are only read here; Take clears them.
bool AnimatorRuntime::Holds(const AnimatorTransition& transition, bool atEnd) const {
    if (transition.exitTime && !atEnd) return false;
    for (const AnimatorCondition& condition : transition.conditions) {
        float value = values_[condition.parameter];
        switch (condition.kind) {
            case ConditionKind::Trigger:
                if (value == 0) return false;
                break;
            case ConditionKind::BoolEquals:
                if ((value != 0) != condition.expected) return false;
                break;
            case ConditionKind::FloatGreater:
                if (!(value > condition.threshold)) return false;
                break;
            case ConditionKind::FloatLess:
                if (!(value < condition.threshold)) return false;
                break;
        }
    }
    return true;
}

// Takes at most one transition: any-state ones come before the state's own, and within each list
// the first that holds wins.
bool AnimatorRuntime::TryTransition(size_t layer, bool atEnd) {
    const AnimatorLayer& data = controller_->layers[layer];
    LayerRun& run = layers_[layer];
    const Playhead& current = run.current;
    // Whether a transition holds depends only on the state, the end and the parameters.
    if (run.quiet && run.quietState == current.state && run.quietAtEnd == atEnd &&
        run.quietValues == valuesVersion_)
        return false;
    for (const AnimatorTransition& transition : data.anyState) {
        // Skipping the current state keeps a condition that stays true from restarting it over and
        // over. A state's own transitions have no such test and may lead back to it.
        if (transition.to != current.state && Holds(transition, atEnd)) {
            Take(layer, transition);
            return true;
        }
    }
    for (const AnimatorTransition& transition : StateOf(layer, current).transitions) {
        if (Holds(transition, atEnd)) {
            Take(layer, transition);
            return true;
        }
    }
    // Nothing held, so the same question need not be asked again until the state, the end or the
    // values differ.
    run.quiet = true;
    run.quietState = current.state;
    run.quietAtEnd = atEnd;
    run.quietValues = valuesVersion_;
    return false;
}

void AnimatorRuntime::Take(size_t layer, const AnimatorTransition& transition) {
    // The values are shared, so a trigger used up here is already gone for the layers that advance
    // after this one.
    for (const AnimatorCondition& condition : transition.conditions) {
        if (condition.kind == ConditionKind::Trigger) values_[condition.parameter] = 0;
    }
    ++valuesVersion_;
    LayerRun& run = layers_[layer];
    ++poseVersion_;
    // Without a blend the new state cuts in at once. If a fade was still running, its outgoing
    // state is replaced by the current one and drops out of the mix.
    run.fading = transition.blend > 0;
    if (run.fading) {
        run.fadingFrom = run.current;
        run.fadeElapsed = 0;
        run.fadeDuration = transition.blend;
    }
    run.course = Course::Unknown;
    run.current = Playhead{transition.to, 0, 0};
}

// `seconds` is clip time, with the state's speed already applied. A null `out` moves the playhead
// without firing events.
void AnimatorRuntime::Move(size_t layer, Playhead& head, double seconds, std::vector<FiredEvent>* out) {
    const AnimationClip* clip = StateOf(layer, head).clip.get();
    if (!clip || !(seconds > 0)) return;
    double length = clip->length;
    double to = head.time + seconds;
    if (!clip->loop) {
        // A finished clip stays put, so an event at its very end does not fire again.
        if (head.time >= length - kEndTolerance) return;
        ++poseVersion_;
        bool ends = to >= length - kEndTolerance;
        if (ends) to = length;
        if (out) Fire(layer, head, head.time, to, ends, *out);
        head.time = to;
        return;
    }
    ++poseVersion_;
    // Each completed pass fires its events up to and including the end. From 0.75 in a clip of
    // length 1, moving 1.5 gives 2.25: events fire over 0.75 to 1, then 0 to 1, then 0 to just
    // before 0.25, and passes grows by 2. max() catches a pass that counted as complete within the
    // tolerance.
    while (to >= length - kEndTolerance) {
        if (out) Fire(layer, head, head.time, length, true, *out);
        to = std::max(0.0, to - length);
        ++head.passes;
        head.time = 0;
    }
    if (out) Fire(layer, head, head.time, to, false, *out);
    head.time = to;
}

// A looping playhead is already at the start of the next pass when this returns, so AdvanceLayer
// has to carry the fact that the end was reached in its own atEnd.
void AnimatorRuntime::MoveToEnd(size_t layer, Playhead& head, std::vector<FiredEvent>& out) {
    const AnimationClip* clip = StateOf(layer, head).clip.get();
    if (!clip) return;
    ++poseVersion_;
    Fire(layer, head, head.time, clip->length, true, out);
    if (clip->loop) {
        ++head.passes;
        head.time = 0;
    } else {
        head.time = clip->length;
    }
}

// The range includes `from` but not `to`, so an event on the border of two frames fires once: one
// at 0.5 is left out of 0.4 to 0.5 and fires in 0.5 to 0.6. `withEnd` closes the range where no
// later step would cover its end. The state must have a clip.
void AnimatorRuntime::Fire(size_t layer, const Playhead& head, double from, double to, bool withEnd,
                           std::vector<FiredEvent>& out) const {
    const AnimatorState& state = StateOf(layer, head);
    for (const ClipEvent& event : state.clip->events) {
        double t = event.time;
        if (t >= from && (t < to || (withEnd && t <= to))) {
            out.push_back({event.call, state.name, static_cast<int>(layer), event.time});
        }
    }
}

// ---- sampling ----

void AnimatorRuntime::Sample(Pose& out, std::optional<TrackProperty> only) const {
    const AnimatorController& controller = *controller_;
    // A pose can be reused between calls; paths and animated flags are filled in again only when
    // it was laid out for another controller or its target count differs.
    if (out.layout != &controller || out.targets.size() != controller.targets.size()) {
        out.layout = &controller;
        out.targets.assign(controller.targets.size(), TargetPose{});
        for (size_t i = 0; i < controller.targets.size(); ++i) out.targets[i].path = controller.targets[i];
        for (const AnimationChannel& channel : controller.channels) {
            out.targets[channel.target].animated[static_cast<size_t>(channel.property)] = true;
        }
    }
    // Starting from rest keeps the last sample from leaking into this one. With `only`, the other
    // properties keep whatever values they had.
    for (TargetPose& target : out.targets) {
        if (only) {
            Write(target, *only, RestValue(*only));
            continue;
        }
        target.positionOffset = RestValue(TrackProperty::Position);
        target.scaleFactor = RestValue(TrackProperty::Scale);
        target.rotationOffset = RestValue(TrackProperty::Rotation);
        target.opacity = RestValue(TrackProperty::Opacity).x;
    }

    // Layers are laid in order, each over the result of those before it.
    for (size_t layer = 0; layer < layers_.size(); ++layer) {
        const LayerRun& run = layers_[layer];
        const AnimatorState& to = StateOf(layer, run.current);
        const AnimatorState* from = run.fading ? &StateOf(layer, run.fadingFrom) : nullptr;
        float toTime = static_cast<float>(ClipTime(layer, run.current));
        float fromTime = from ? static_cast<float>(ClipTime(layer, run.fadingFrom)) : 0.0f;
        // A fade 0.1 into 0.4 gives the new state a weight of 0.25. The division is sound because
        // Take starts a fade only for a blend above zero.
        float weight = from ? static_cast<float>(run.fadeElapsed / run.fadeDuration) : 1.0f;
        // With `only`, just the channels of that property.
        const std::vector<size_t>* picked = only ? &controller.channelsOf[static_cast<size_t>(*only)] : nullptr;
        const size_t count = picked ? picked->size() : controller.channels.size();
        for (size_t k = 0; k < count; ++k) {
            const size_t c = picked ? (*picked)[k] : k;
            int toTrack = to.trackOfChannel[c];
            int fromTrack = from ? from->trackOfChannel[c] : -1;
            // Neither state drives this channel, so the value from the layers below shows through.
            if (toTrack < 0 && fromTrack < 0) continue;
            const AnimationChannel& channel = controller.channels[c];
            TargetPose& target = out.targets[channel.target];
            // Stands in for whichever side of a fade lacks a track. Fading from opacity 0 to a
            // state without an opacity track, over a value of 1 below, gives 0.25 at weight 0.25.
            Vec3 below = Read(target, channel.property);
            Vec3 toValue =
                toTrack >= 0 ? SampleTrack(to.clip->tracks[static_cast<size_t>(toTrack)], toTime) : below;
            // Outside a fade the track's value replaces the one below outright, without mixing.
            if (!from) {
                Write(target, channel.property, toValue);
                continue;
            }
            Vec3 fromValue =
                fromTrack >= 0 ? SampleTrack(from->clip->tracks[static_cast<size_t>(fromTrack)], fromTime) : below;
            Write(target, channel.property, Lerp(fromValue, toValue, weight));
        }
    }
}

}  // namespace anvil
