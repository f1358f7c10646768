/*
 * Plays controllers on scene objects. Each frame AnimationSystem advances its awake animators in
 * order of registration; an Animator steps its runtime, combines the sampled pose with the
 * captured rest pose of its targets and then calls the receivers of fired events. With deferral
 * on, transforms are only marked as owed and are written when Settle runs, while opacity is
 * written at once. Animators can also be put to sleep, and a gliding one later makes up the frames
 * it skipped from the system's log of frame times. Methods that change playback settle first, so
 * the owed pose is laid from the state before the change.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Visuals.h"

namespace anvil {

// Reads the first component found, in the order image, label, solid, and gives 1 if the object has
// none of them.
float OpacityOf(const GameObject& o) {
    if (auto* i = o.GetComponent<Image>()) return i->color.a;
    if (auto* l = o.GetComponent<Label>()) return l->color.a;
    if (auto* s = o.GetComponent<Solid>()) return s->opacity;
    return 1;
}

// Writes to each of the three components present, whereas OpacityOf reads just the first.
void SetOpacity(GameObject& o, float opacity) {
    if (auto* i = o.GetComponent<Image>()) i->color.a = opacity;
    if (auto* l = o.GetComponent<Label>()) l->color.a = opacity;
    if (auto* s = o.GetComponent<Solid>()) s->opacity = opacity;
}

namespace {
// Compares bytes, not values: 0 and -0 count as different, and a NaN equals itself if its bits
// match, so it is not rewritten over and over. Meant for plain data without padding.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

// Shares the controller but builds a fresh runtime through SetController, so the copy does not
// take over the other's current states or parameter values.
Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other), speed(*this, other.speed), absolutePosition(*this, other.absolutePosition) {
    SetController(other.controller_);
}

void Animator::Wake() {
    if (asleep_ && system_) system_->Wake(*this);
}

// Replays the frames from glideFrom_ up to, but not including, the end the system gives. It is
// const, so that getters can bring a gliding animator up to date without waking it.
void Animator::CatchUp() const {
    if (!gliding_ || !system_) return;
    const uint64_t end = system_->GlideEnd(*this);
    if (glideFrom_ >= end) return;
    system_->Replay(*runtime_, glideFrom_, end, events_);
    // Moved on before the check below, so the same frames are not replayed again even if that
    // throws.
    glideFrom_ = end;
    // A glide may only span frames without events, since replayed events would not be delivered to
    // the receivers.
    if (!events_.empty()) throw std::logic_error("Animator on " + Object().Path() + ": an event fired while it glided");
    restingAfterAdvance_ = runtime_->AtRest();
}

// Settles while the old runtime still exists, because Apply samples from it. Then the cached
// samples are dropped and the rest pose is captured anew at the next Advance, as the new
// controller may have other targets.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    Settle();
    controller_ = std::move(controller);
    runtime_ = controller_ ? std::make_unique<AnimatorRuntime>(controller_) : nullptr;
    restCaptured_ = false;
    sampled_ = false;
    opacitySampled_ = false;
    movesOpacity_ = false;
    if (controller_)
        for (const AnimationChannel& channel : controller_->channels)
            if (channel.property == TrackProperty::Opacity) movesOpacity_ = true;
}

void Animator::Complain(std::string_view what, std::string_view name) const {
    GetScene().GetLog().Write("Animator on " + Object().Path() + ": no " + std::string(what) + " '" +
                              std::string(name) + "'");
}

// Without a controller this logs the same complaint as for an unknown state. The setters below
// follow the same pattern.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Settle();
    if (!runtime_ || !runtime_->Play(state, layer, normalizedTime)) Complain("state", state);
}

void Animator::SetTrigger(std::string_view name) {
    Settle();
    if (!runtime_ || !runtime_->SetTrigger(name)) Complain("trigger", name);
}

void Animator::ResetTrigger(std::string_view name) {
    Settle();
    if (!runtime_ || !runtime_->ResetTrigger(name)) Complain("trigger", name);
}

void Animator::SetBool(std::string_view name, bool value) {
    Settle();
    if (!runtime_ || !runtime_->SetBool(name, value)) Complain("bool", name);
}

void Animator::SetFloat(std::string_view name, float value) {
    Settle();
    if (!runtime_ || !runtime_->SetFloat(name, value)) Complain("float", name);
}

// An unknown name or a missing controller reads as false, without a complaint.
bool Animator::GetBool(std::string_view name) const {
    return runtime_ && runtime_->GetBool(name).value_or(false);
}

// Catches up first, because the state of a gliding animator lags behind the frames that have
// passed.
std::string_view Animator::CurrentState(int layer) const {
    CatchUp();
    return runtime_ ? runtime_->CurrentStateName(layer) : "";
}

// Goes over the targets twice: once to see whether a parent places one of them, and again to read
// the transforms after the layout has been brought up to date.
void Animator::CaptureRest() {
    restCaptured_ = true;
    sampled_ = false;
    opacitySampled_ = false;
    rest_.clear();
    bool placed = false;
    for (const std::string& path : controller_->targets) {
        const GameObject* object = path.empty() ? &Object() : Object().FindChild(path);
        placed = placed || (object && object->Parent() && PlacesChildren(*object->Parent()));
    }
    // A target's rest is where its layout puts it.
    if (placed) EnsureLayout(GetScene());
    // A target that can't be found still gets an entry, with a null object. Entry i must stay in
    // step with target i of the controller and of the sampled pose.
    for (const std::string& path : controller_->targets) {
        Rest r;
        r.object = path.empty() ? &Object() : Object().FindChild(path);
        if (r.object) {
            r.position = r.object->LocalPosition();
            r.scale = r.object->LocalScale();
            r.euler = r.object->LocalEuler();
            r.image = r.object->GetComponent<Image>();
            r.label = r.object->GetComponent<Label>();
            r.solid = r.object->GetComponent<Solid>();
            // Same precedence as OpacityOf: image, then label, then solid, else 1.
            r.opacity = r.image ? r.image->color.a : r.label ? r.label->color.a : r.solid ? r.solid->opacity : 1.0f;
        }
        rest_.push_back(r);
    }
}

// Computes the posed values from rest and sample but writes to no object; Apply does that. The
// pose version and the absolute flag are noted at the end, so an unchanged pose need not be
// sampled again.
void Animator::Resample(bool absolute) {
    runtime_->Sample(pose_);
    for (size_t i = 0; i < rest_.size(); ++i) {
        Rest& r = rest_[i];
        // Cleared first, so an entry without a sampled target drives nothing.
        r.animates = {};
        if (i >= pose_.targets.size()) continue;
        const TargetPose& p = pose_.targets[i];
        r.animates = p.animated;
        // With a rest x of 10 and a sampled offset of 2, the result is 12, or plain 2 when
        // absolute.
        if (p.Animates(TrackProperty::Position))
            r.posedPosition = absolute ? p.positionOffset : r.position + p.positionOffset;
        if (p.Animates(TrackProperty::Scale)) r.posedScale = Scale(r.scale, p.scaleFactor);
        if (p.Animates(TrackProperty::Rotation)) {
            // A rotation track often holds still while the others move.
            const Vec3 euler = r.euler + p.rotationOffset;
            // Skips the conversion to a quaternion while the angles stay the same bit for bit.
            // rotationPosed tells whether posedEuler holds an earlier result to compare with.
            if (!r.rotationPosed || !SameBits(euler, r.posedEuler)) {
                r.posedRotation = Quat::Euler(euler);
                r.posedEuler = euler;
                r.rotationPosed = true;
            }
        }
        if (p.Animates(TrackProperty::Opacity)) r.posedOpacity = r.opacity * p.opacity;
    }
    sampled_ = true;
    sampledVersion_ = runtime_->PoseVersion();
    sampledAbsolute_ = absolute;
    // A full sample covers opacity as well, so LayOpacity can reuse it for the same version.
    opacitySampled_ = true;
    opacityVersion_ = sampledVersion_;
}

// Samples only the opacity tracks, for frames whose transforms are deferred. It leaves
// sampledVersion_ alone, so a later Apply still notices that the transforms are out of date.
void Animator::LayOpacity() {
    if (!opacitySampled_ || opacityVersion_ != runtime_->PoseVersion()) {
        runtime_->Sample(pose_, TrackProperty::Opacity);
        for (size_t i = 0; i < rest_.size() && i < pose_.targets.size(); ++i)
            if (pose_.targets[i].Animates(TrackProperty::Opacity))
                rest_[i].posedOpacity = rest_[i].opacity * pose_.targets[i].opacity;
        opacitySampled_ = true;
        opacityVersion_ = runtime_->PoseVersion();
    }
    for (size_t i = 0; i < rest_.size() && i < pose_.targets.size(); ++i) {
        const Rest& r = rest_[i];
        if (!r.object || !pose_.targets[i].Animates(TrackProperty::Opacity)) continue;
        if (r.image) r.image->color.a = r.posedOpacity;
        if (r.label) r.label->color.a = r.posedOpacity;
        if (r.solid) r.solid->opacity = r.posedOpacity;
    }
}

// Samples again only if the version or the absolute flag has changed, then writes the transforms
// that differ. Opacity is optional because Settle must leave it out.
void Animator::Apply(bool absolute, bool withOpacity) {
    if (!sampled_ || sampledVersion_ != runtime_->PoseVersion() || sampledAbsolute_ != absolute) Resample(absolute);
    auto animates = [](const Rest& r, TrackProperty property) { return r.animates[static_cast<size_t>(property)]; };
    // A transform written moves every kept world matrix of the scene out of date: a pose that
    // stands still is laid only over what something else changed.
    for (const Rest& r : rest_) {
        if (!r.object) continue;
        if (animates(r, TrackProperty::Position) && !SameBits(r.object->LocalPosition(), r.posedPosition))
            r.object->SetLocalPosition(r.posedPosition);
        if (animates(r, TrackProperty::Scale) && !SameBits(r.object->LocalScale(), r.posedScale))
            r.object->SetLocalScale(r.posedScale);
        if (animates(r, TrackProperty::Rotation) && !SameBits(r.object->LocalRotation(), r.posedRotation))
            r.object->SetLocalRotation(r.posedRotation);
        if (withOpacity && animates(r, TrackProperty::Opacity)) {
            if (r.image) r.image->color.a = r.posedOpacity;
            if (r.label) r.label->color.a = r.posedOpacity;
            if (r.solid) r.solid->opacity = r.posedOpacity;
        }
    }
}

// Marks the targets as waiting for this animator instead of writing to them; Settle pays the debt.
void Animator::Defer() {
    // Updated even if a pose is already pending, so Settle uses the latest setting.
    pendingAbsolute_ = absolutePosition;
    // Nothing has read or written the objects since they were last told to wait: they still wait for this one.
    if (posePending_) return;
    DeferredPose* self = this;
    // Owed again each frame, as the pose moved on.
    for (const Rest& r : rest_) {
        if (!r.object) continue;
        // Another animator's pose owed to the same object is laid first, as it would have been.
        if (DeferredPose* other = r.object->PoseOwed(); other && other != self) other->Settle();
        r.object->DeferPose(self);
    }
    posePending_ = true;
}

// Writes the owed transforms. The steps are ordered: wake, which replays skipped frames, then drop
// the marks on the objects, then apply the pose of the caught-up runtime.
void Animator::Settle() {
    if (!posePending_) return;
    // Cleared first, so a Settle reached again from the steps below returns at once.
    posePending_ = false;
    Wake();
    DeferredPose* self = this;
    // Only marks that still name this animator are removed; another one may have taken the object
    // over since.
    for (const Rest& r : rest_)
        if (r.object && r.object->PoseOwed() == self) r.object->DeferPose(nullptr);
    // Its opacity was laid when it advanced; laying it again here would undo what was written since.
    Apply(pendingAbsolute_, false);
}

// Steps the runtime, lays or defers the pose and then delivers events, so receivers run when the
// new pose is already in place or owed.
void Animator::Advance(float scaledDt, bool deferPose) {
    if (!runtime_ || Sleeps(scaledDt, deferPose)) return;
    // Captured on the first advance that isn't slept through, before this animator has written to
    // its targets for the current controller.
    if (!restCaptured_) CaptureRest();
    runtime_->speed = speed;
    events_.clear();
    runtime_->Advance(scaledDt, events_);
    restingAfterAdvance_ = runtime_->AtRest();
    // A pose not yet laid is replaced whole by this one: the same properties of the same objects.
    if (deferPose) {
        // Transforms wait for a reader, but opacity is written right away, and only if the
        // controller has an opacity channel.
        Defer();
        if (movesOpacity_) LayOpacity();
    } else {
        // Clears marks left from frames that were deferred. The Apply after it adds the opacity
        // that Settle leaves out.
        Settle();
        Apply(absolutePosition, true);
    }
    // Matches by the address of the text, not its content, so the same name in two clips counts as
    // two events. This relies on both sides pointing into the clip's own event string.
    for (const FiredEvent& e : events_)
        for (const EventReceiver& r : receivers_)
            if (r.call.data() == e.call.data()) r.operation();
}

// Looks up each clip event among the operations of the object's other components. More than one
// component may answer the same call; if none does, this throws here and not when the event first
// fires.
void Animator::ResolveBindings() {
    receivers_.clear();
    if (!controller_) return;
    for (const AnimatorLayer& layer : controller_->layers)
        for (const AnimatorState& state : layer.states) {
            if (!state.clip) continue;
            for (const ClipEvent& event : state.clip->events) {
                bool handled = false;
                for (const auto& c : Object().Components()) {
                    // The animator's own operations, such as Reset, can't be called by its clips.
                    if (c.get() == this) continue;
                    if (const OperationBinding* op = c->Bindings().FindOperation(event.call)) {
                        receivers_.push_back({event.call, BoundOperation(*c, *op)});
                        handled = true;
                    }
                }
                if (!handled)
                    throw BindingError(Object().Path() + ": clip '" + state.clip->name + "' calls '" + event.call +
                                       "', which no component on this object has");
            }
        }
}

void Animator::OnEnable() {
    if (auto* s = GetScene().FindSystem<AnimationSystem>()) s->Register(this);
}

// Settles before unregistering, while system_ is still set and skipped frames can be replayed.
void Animator::OnDisable() {
    Settle();
    if (auto* s = GetScene().FindSystem<AnimationSystem>()) s->Unregister(this);
}

void Animator::Bind(Binder<Animator> b) {
    b.Accessor("speed", &Animator::speed, &Animator::SetSpeed);
    b.Accessor("absolutePosition", &Animator::absolutePosition, &Animator::SetAbsolutePosition);
    b.Getter("state", [](const Animator& a) { return Value{std::string(a.CurrentState(0))}; });
    // Layer 0; the driver's `animator` command shows every layer.
    b.Getter("normalizedTime", [](const Animator& a) {
        a.CatchUp();
        auto t = a.runtime_ ? a.runtime_->NormalizedTime(0) : std::nullopt;
        return t ? Value{static_cast<double>(*t)} : Value{};
    });
    // The state's speed times the animator's: 2 and 0.5 report 1.
    b.Getter("stateSpeed", [](const Animator& a) {
        auto s = a.runtime_ ? a.runtime_->StateSpeed(0) : std::nullopt;
        return s ? Value{static_cast<double>(*s * a.speed)} : Value{};
    });
    b.Op("Reset", [](Animator& a) {
        a.Settle();
        if (a.runtime_) a.runtime_->Reset();
    });
}

// Turning deferral off wakes the sleepers at once, since sleeping depends on poses being deferred.
void AnimationSystem::DeferPoses(bool defer) {
    deferPoses_ = defer;
    if (!defer) WakeAll();
}

// The order number grows with each registration, so appending keeps awake_ sorted by order_, which
// the binary searches below rely on.
void AnimationSystem::Register(Animator* a) {
    if (a->system_ == this) return;
    a->system_ = this;
    a->order_ = ++registered_;
    a->asleep_ = false;
    awake_.push_back(a);
    changed_ = true;
}

// Waking first replays what was skipped and moves the animator into awake_, so there is one list
// to erase it from.
void AnimationSystem::Unregister(Animator* a) {
    if (a->system_ != this) return;
    Wake(*a);
    std::erase(awake_, a);
    a->system_ = nullptr;
    changed_ = true;
}

void AnimationSystem::Wake(Animator& a) {
    if (!a.asleep_) return;
    // CatchUp does nothing once gliding_ is false, so the flag is cleared after it.
    if (a.gliding_) {
        a.CatchUp();
        a.gliding_ = false;
        --gliding_;
    }
    a.asleep_ = false;
    std::erase(sleeping_, &a);
    // Puts the animator back at its place by order, so sleeping does not change who is advanced
    // first.
    auto at = std::lower_bound(awake_.begin(), awake_.end(), a.order_,
                               [](const Animator* x, uint64_t order) { return x->order_ < order; });
    awake_.insert(at, &a);
    changed_ = true;
}

// Does the work of Wake in bulk: one append and one sort instead of a search and an insertion per
// animator.
void AnimationSystem::WakeAll() {
    if (sleeping_.empty()) return;
    for (Animator* a : sleeping_) {
        a->CatchUp();
        a->gliding_ = false;
        a->asleep_ = false;
    }
    gliding_ = 0;
    awake_.insert(awake_.end(), sleeping_.begin(), sleeping_.end());
    sleeping_.clear();
    std::sort(awake_.begin(), awake_.end(), [](const Animator* x, const Animator* y) { return x->order_ < y->order_; });
    changed_ = true;
}

// Only forgets the animators; skipped frames are not replayed. Clearing system_ lets them register
// again later.
void AnimationSystem::OnSceneCleared(Scene&) {
    for (auto* list : {&awake_, &sleeping_})
        for (Animator* a : *list) {
            a->system_ = nullptr;
            a->asleep_ = false;
            a->gliding_ = false;
        }
    awake_.clear();
    sleeping_.clear();
    gliding_ = 0;
    log_.clear();
}

// Walks the runs of equal frame time and glides through the overlap of each with [from, end). If
// the log starts at frame 10 with runs of 5 and 3 frames, replaying from 12 to 17 takes 3 frames
// of the first run and 2 of the second.
void AnimationSystem::Replay(AnimatorRuntime& runtime, uint64_t from, uint64_t end, std::vector<FiredEvent>& out) const {
    uint64_t first = logFirst_;
    for (const LoggedRun& run : log_) {
        const uint64_t last = first + run.frames;
        if (last > from && first < end)
            runtime.Glide(run.dt, std::min(last, end) - std::max(first, from), out);
        first = last;
        if (first >= end) break;
    }
}

// Adds a frame to the log, merging it into the last run if the time step is the same: steps 0.5,
// 0.5, 0.25 become runs of 2 and 1 frames.
void AnimationSystem::LogAnew(float scaledDt) {
    // Bounds the log. The sleepers must catch up before it is cleared, as the frames they skipped
    // are recorded only there.
    if (log_.size() >= kLongestLog) {
        for (Animator* a : sleeping_) a->CatchUp();
        log_.clear();
    }
    ++frame_;
    // With nobody gliding, no one will ask for these frames, so only the counter moves on.
    if (gliding_ == 0) {
        log_.clear();
        return;
    }
    // An empty log starts at the current frame; Replay counts the runs from this number.
    if (log_.empty()) logFirst_ = frame_;
    if (!log_.empty() && log_.back().dt == scaledDt) ++log_.back().frames;
    else log_.push_back({scaledDt, 1});
}

void AnimationSystem::OnAnimation(Scene&, float scaledDt) {
    // Sleeping is for frames with time to spend and poses that wait for a reader.
    if (!deferPoses_ || !(scaledDt > 0) || !std::isfinite(scaledDt)) WakeAll();
    // Logged after waking and before advancing: animators woken above do not replay this frame,
    // while those still gliding find it in the log.
    Log(scaledDt);
    if (!awake_.empty()) AdvanceAwake(scaledDt);
}

void AnimationSystem::AdvanceAwake(float scaledDt) {
    // An event may enable, disable or wake animators: the walk goes on after the
    // last one advanced, by order, and leaves those enabled during it for the next frame.
    const uint64_t last = registered_;
    // Resets the flag on leaving the scope, even if an event receiver throws.
    struct Walk {
        bool& flag;
        explicit Walk(bool& f) : flag(f) { flag = true; }
        ~Walk() { flag = false; }
    } walk{walking_};
    size_t i = 0;
    while (i < awake_.size() && awake_[i]->order_ <= last) {
        Animator* a = awake_[i];
        if (a->Sleeps(scaledDt, deferPoses_)) {
            a->asleep_ = true;
            sleeping_.push_back(a);
            // The next animator slides into position i, so the index stays as it is.
            awake_.erase(awake_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const uint64_t order = a->order_;
        walkOrder_ = order;
        // Reset just before the call, so that afterwards it tells whether this one advance altered
        // the lists.
        changed_ = false;
        a->Advance(scaledDt, deferPoses_);
        // Only with the list unchanged is i still sure to be this animator's position, which the
        // erase below needs.
        if (!changed_ && a->Glides(deferPoses_)) {
            a->asleep_ = true;
            a->gliding_ = true;
            // The current frame has just been advanced, so the first one skipped is the next.
            a->glideFrom_ = frame_ + 1;
            ++gliding_;
            sleeping_.push_back(a);
            awake_.erase(awake_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The index may be stale, so the place is found again by order. If awake_ held orders 1,
        // 4, 6 and advancing 4 woke 2, the list is now 1, 2, 4, 6 and the walk goes on at 6.
        if (changed_)
            i = static_cast<size_t>(std::upper_bound(awake_.begin(), awake_.end(), order,
                                                     [](uint64_t o, const Animator* x) { return o < x->order_; }) -
                                    awake_.begin());
        else
            ++i;
    }
}

}  // namespace anvil
