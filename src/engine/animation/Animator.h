#pragma once
// An animation controller on a scene object: plays the controller's states,
// lays the sampled pose over the rest pose of the object and its animated
// children, and calls the operations its clip events name on the components
// of its own object.
//
// The pose is sampled again only when the controller's time or state moved.
// When the animation system defers poses (nothing draws them), an animator
// lays the transforms of its pose only when one of its objects' transforms is
// next read or written; opacity, which is read without asking the object, it
// still lays each frame, sampling only the opacity tracks. Events fire on time
// either way.
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/animation/AnimatorRuntime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace anvil {

class Image;
class Label;
class Solid;

class Animator;
class AnimationSystem;

// A setting of an animator, read and written as a plain value; writing a new
// value wakes an animator that rests out of the frame's list.
template <class T>
class AnimatorSetting {
public:
    AnimatorSetting(Animator& owner, T value) : owner_(&owner), value_(value) {}
    AnimatorSetting(const AnimatorSetting&) = delete;
    AnimatorSetting& operator=(const AnimatorSetting& other) { return *this = other.value_; }
    AnimatorSetting& operator=(T value);
    operator T() const { return value_; }

private:
    Animator* owner_;
    T value_;
};

class Animator : public ComponentOf<Animator>, private DeferredPose {
public:
    static constexpr std::string_view kTypeName = "Animator";

    AnimatorSetting<float> speed{*this, 1};  // playback speed
    // Position tracks set the local position outright instead of moving it
    // from where the object rests (for things placed by their animation).
    AnimatorSetting<bool> absolutePosition{*this, false};

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }
    Animator(const Animator& other);

    void SetSpeed(float value) { speed = value; }
    void SetAbsolutePosition(bool value) { absolutePosition = value; }

    void SetController(std::shared_ptr<const AnimatorController> controller);
    bool HasController() const { return runtime_ != nullptr; }

    // Play state `state` of `layer` from `normalizedTime` (0 its start).
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const;
    std::string_view CurrentState(int layer = 0) const;
    // What plays on each layer; none without a controller.
    const AnimatorRuntime* Runtime() const {
        CatchUp();
        return runtime_.get();
    }

    // Called by the animation system once a frame; `deferPose`: lay the pose
    // only when something reads it.
    void Advance(float scaledDt, bool deferPose = false);
    // This frame's Advance would change nothing: the controller is at rest
    // and its pose is still owed by objects nothing has touched since.
    // Whatever sets a parameter or a state settles the pose first, so the
    // next frame advances in full. A sleeping animator leaves the animation
    // system's list until it settles or a setting changes.
    bool Sleeps(float scaledDt, bool deferPose) const {
        const double scaled = static_cast<double>(scaledDt) * static_cast<double>(speed);
        return deferPose && posePending_ && restingAfterAdvance_ && !movesOpacity_ &&
               pendingAbsolute_ == absolutePosition &&
               scaled > 0 && scaled <= std::numeric_limits<double>::max();
    }

    // After this frame's Advance, every Advance until something changes it
    // would only move time on inside its runtime: the animator can glide, out
    // of the animation system's list, and play those frames when next read.
    bool Glides(bool deferPose) const {
        return deferPose && runtime_ && posePending_ && !movesOpacity_ && !restingAfterAdvance_ && events_.empty() &&
               pendingAbsolute_ == absolutePosition && speed > 0 && std::isfinite(speed) && runtime_->Glides();
    }

    static void Bind(Binder<Animator> b);
    // Each clip event's receivers: the components of this object with the operation it names.
    void ResolveBindings() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    template <class T>
    friend class AnimatorSetting;
    void Wake();
    // Plays the frames it glided through, as their Advances would have.
    void CatchUp() const;

    // A target as found once, with the parts its opacity lives in.
    struct Rest {
        GameObject* object = nullptr;
        Vec3 position, scale, euler;
        float opacity = 1;
        Image* image = nullptr;
        Label* label = nullptr;
        Solid* solid = nullptr;
        // The last sampled pose laid over the rest, and which properties it sets.
        std::array<bool, kTrackPropertyCount> animates{};
        Vec3 posedPosition, posedScale;
        Quat posedRotation;
        Vec3 posedEuler;  // the angles posedRotation was made from, once rotationPosed
        bool rotationPosed = false;
        float posedOpacity = 1;
    };
    void CaptureRest();
    void Apply(bool absolute, bool withOpacity);
    void Resample(bool absolute);
    void LayOpacity();
    void Defer();
    void Settle() override;
    void Complain(std::string_view what, std::string_view name) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::unique_ptr<AnimatorRuntime> runtime_;
    Pose pose_;
    std::vector<Rest> rest_;
    mutable std::vector<FiredEvent> events_;
    struct EventReceiver {
        std::string_view call;  // the clip's own text, matched by address
        BoundOperation operation;
    };
    std::vector<EventReceiver> receivers_;
    bool restCaptured_ = false;
    bool movesOpacity_ = false;
    bool sampled_ = false;  // rest_ holds the pose of runtime version sampledVersion_
    bool sampledAbsolute_ = false;
    uint64_t sampledVersion_ = 0;
    bool opacitySampled_ = false;  // each Rest's posedOpacity is that of runtime version opacityVersion_
    uint64_t opacityVersion_ = 0;
    bool posePending_ = false;  // its objects wait for the pose
    bool pendingAbsolute_ = false;
    mutable bool restingAfterAdvance_ = false;  // the runtime was at rest after the last Advance
    // Where the animation system keeps it: its place in the order of
    // registration, and whether it sleeps out of the list walked each frame.
    AnimationSystem* system_ = nullptr;
    uint64_t order_ = 0;
    bool asleep_ = false;
    bool gliding_ = false;  // asleep with its time moving: frames from glideFrom_ on are still to play
    mutable uint64_t glideFrom_ = 0;
};

template <class T>
AnimatorSetting<T>& AnimatorSetting<T>::operator=(T value) {
    if (value != value_) {
        // Woken first: frames it slept through are played at the old value.
        owner_->Wake();
        value_ = value;
    }
    return *this;
}

// Advances the enabled animators once a frame, in the order they were
// enabled. An animator that sleeps leaves the walk until it wakes; a frame
// without time to spend, or with poses laid each frame, wakes them all.
class AnimationSystem : public FrameSystem {
public:
    // Nothing draws the poses: animators lay them only when read.
    void DeferPoses(bool defer);
    void Register(Animator* a);
    void Unregister(Animator* a);
    void OnAnimation(Scene&, float scaledDt) override;
    void OnSceneCleared(Scene&) override;
    size_t AwakeCount() const { return awake_.size(); }
    size_t SleepingCount() const { return sleeping_.size(); }

private:
    friend class Animator;
    void Wake(Animator& a);
    void WakeAll();
    // The frames a gliding animator has to play by now: this one too once its
    // turn in this frame's walk has come.
    uint64_t GlideEnd(const Animator& a) const { return walking_ && a.order_ > walkOrder_ ? frame_ : frame_ + 1; }
    // Plays frames [from, end) of the log on `runtime`.
    void Replay(AnimatorRuntime& runtime, uint64_t from, uint64_t end, std::vector<FiredEvent>& out) const;
    // Most frames either nothing glides or the frame's time is the last one's.
    void Log(float scaledDt) {
        if (gliding_ == 0 ? log_.empty() : !log_.empty() && log_.back().dt == scaledDt && log_.size() < kLongestLog) {
            ++frame_;
            if (gliding_ != 0) ++log_.back().frames;
            return;
        }
        LogAnew(scaledDt);
    }
    void LogAnew(float scaledDt);
    void AdvanceAwake(float scaledDt);

    std::vector<Animator*> awake_;  // by order of registration
    std::vector<Animator*> sleeping_;
    uint64_t registered_ = 0;
    bool changed_ = false;  // awake_ changed while an animator advanced
    bool deferPoses_ = false;
    // Each frame's time while animators glide, from frame logFirst_ on, as
    // runs of frames of the same time.
    // Glides through changing frame times are played out now and then, so the log stays short.
    static constexpr size_t kLongestLog = 1024;
    struct LoggedRun {
        float dt = 0;
        uint64_t frames = 0;
    };
    uint64_t frame_ = 0;
    std::vector<LoggedRun> log_;
    uint64_t logFirst_ = 0;
    size_t gliding_ = 0;
    bool walking_ = false;
    uint64_t walkOrder_ = 0;  // the animator advancing in the walk
};

// Opacity of what an object shows: its image, label or solid.
float OpacityOf(const GameObject& object);
void SetOpacity(GameObject& object, float opacity);

}  // namespace anvil
