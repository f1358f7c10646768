#pragma once
// Plays one animator controller: keeps its parameters, the state each layer
// is in and how far that state has played. Advance moves time on, takes the
// transitions and reports the clip events passed; Sample gives the pose to lay
// over the object's rest pose. The scene wraps it; nothing here knows objects.
//
// Each Advance, per layer, from the lowest:
// 1. transitions are checked (any-state ones first, then the state's own, in
//    authored order; the first that holds fires and the new state plays from
//    its start), repeatedly, at most a few hops per Advance;
// 2. the state's time moves on by dt x speed x the state's speed, firing every
//    clip event passed, in time order, once per pass (on every loop of a
//    looping clip). An event at time e fires when the time moves from before e
//    to e or later; an event at the very end fires when the end is reached.
//    Time stops at each end of the clip while the state has exit-time
//    transitions; when one fires there, the rest of dt goes to the new state.
// A transition with a blend crossfades: for that many seconds the pose moves
// linearly from the old state's (still playing, its events silent) to the new
// state's. A transition taken during a crossfade drops the old state at once.
//
// Layers combine by override: a higher layer's tracks replace the lower
// layers' values of the same target and property; where a layer's state has
// no track for it the layers below show through.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/animation/AnimationData.h"

namespace anvil {

// The names point into the controller's data and live as long as it does.
struct FiredEvent {
    std::string_view call;   // the operation the event names
    std::string_view state;  // the state whose clip holds it
    int layer = 0;
    float time = 0;          // the event's time in its clip
};

// What the controller makes of one target: lay it over the rest pose as
// localPosition = rest + positionOffset, scale = rest x scaleFactor (per axis),
// Euler angles = rest + rotationOffset, opacity = rest x opacity. Properties
// that no clip of the controller animates stay at rest values and are not
// marked `animated`: leave those properties to whatever else sets them.
struct TargetPose {
    std::string path;  // "" for the animated object itself, else child names joined by '/'
    Vec3 positionOffset{};
    Vec3 scaleFactor{1, 1, 1};
    Vec3 rotationOffset{};
    float opacity = 1;
    std::array<bool, kTrackPropertyCount> animated{};

    bool Animates(TrackProperty property) const { return animated[static_cast<size_t>(property)]; }
};

struct Pose {
    std::vector<TargetPose> targets;
    const AnimatorController* layout = nullptr;  // the controller the targets were laid out for
};

class AnimatorRuntime {
public:
    // Throws std::invalid_argument for a null controller.
    explicit AnimatorRuntime(std::shared_ptr<const AnimatorController> controller);

    // Playback speed: multiplies every Advance's dt.
    float speed = 1;

    // Each returns false for an unknown name or a parameter of another kind.
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    bool SetBool(std::string_view name, bool value);
    bool SetFloat(std::string_view name, float value);
    // Empty for an unknown name or a parameter of another kind.
    std::optional<bool> GetBool(std::string_view name) const;
    std::optional<float> GetFloat(std::string_view name) const;
    std::optional<bool> IsTriggerSet(std::string_view name) const;

    // Jumps to `state` of `layer` at `normalizedTime` (0 its start, 1 its end),
    // ending any crossfade on that layer. False for an unknown state or layer.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    // Back to the default states at their start and the parameters' defaults.
    void Reset();

    // Appends the events passed to `out`. Negative and non-finite dt count as 0.
    void Advance(float dt, std::vector<FiredEvent>& out);
    // Fills `out`; allocates only when `out` was last laid out for another controller.
    // With `only`, sets that property of every target and leaves the others as they were.
    void Sample(Pose& out, std::optional<TrackProperty> only = std::nullopt) const;

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    // Empty for an unknown layer.
    std::string_view CurrentStateName(int layer) const;
    // Passes completed plus the fraction of the current one (a looping clip
    // reads 2.25 a quarter into its third pass); a clip that does not loop
    // stays at 1 once ended. Empty for an unknown layer.
    std::optional<float> NormalizedTime(int layer) const;
    bool IsInTransition(int layer) const;
    // The current state's own speed (before the controller's playback
    // speed). Empty for an unknown layer.
    std::optional<float> StateSpeed(int layer) const;
    const AnimatorController& Controller() const { return *controller_; }
    // Changes whenever what Sample gives may have changed: time moved in a
    // clip, a state or crossfade changed, a float parameter changed. Equal
    // versions sample equal poses.
    uint64_t PoseVersion() const { return poseVersion_; }
    // The last Advance with time to spend moved nothing, fired nothing and
    // took no transition, and no parameter or state was set since: every
    // Advance until then does nothing either.
    bool AtRest() const { return atRest_; }
    // Until a parameter or a state is set, every Advance only moves time on
    // within looping clips that hold no events (at least one): nothing
    // outside changes.
    bool Glides() const;
    // Plays `frames` Advances of `dt` each, as they would play one by one;
    // cheaper while Glides() holds. Events passed go to `out`.
    void Glide(float dt, uint64_t frames, std::vector<FiredEvent>& out);

private:
    struct Playhead {
        size_t state = 0;
        uint64_t passes = 0;  // completed passes of a looping clip
        double time = 0;      // seconds into the current pass
    };
    enum class Course : uint8_t { Unknown, Still, Loop, Play };
    struct LayerRun {
        Playhead current;
        bool fading = false;
        Playhead fadingFrom;
        double fadeElapsed = 0;
        double fadeDuration = 0;
        // No transition held out of `quietState` at `quietAtEnd` while the
        // parameters stood at version `quietValues`: none holds until one changes.
        bool quiet = false;
        bool quietAtEnd = false;
        size_t quietState = 0;
        uint64_t quietValues = 0;
        // What the layer keeps doing while the parameters stay at version
        // `courseValues` and nobody sets its state: holding still, playing on
        // a loop with no transition to look for until the pass ends, or
        // playing towards the end of the pass, where a transition may wait
        // (`courseExit`: one waits for the clip's end).
        Course course = Course::Unknown;
        uint64_t courseValues = 0;
        double courseSpeed = 0;   // the state's speed
        double courseLength = 0;  // the clip's
        double courseLimit = 0;   // where the pass ends, less the tolerance
        bool courseEvents = false;
        bool courseExit = false;
        double courseNextEvent = 0;  // the first event's time not yet passed; infinite when none is left
    };

    const AnimatorState& StateOf(size_t layer, const Playhead& head) const;
    std::optional<size_t> FindParameter(std::string_view name, ParameterKind kind) const;
    bool HasEnded(size_t layer, const Playhead& head) const;
    double ClipTime(size_t layer, const Playhead& head) const;

    void AdvanceLayer(size_t layer, double dt, std::vector<FiredEvent>& out);
    void PlanCourse(LayerRun& run, size_t layer);
    bool TryTransition(size_t layer, bool atEnd);
    bool Holds(const AnimatorTransition& transition, bool atEnd) const;
    void Take(size_t layer, const AnimatorTransition& transition);
    // Moves by `seconds` of clip time, firing events into `out` when it is given.
    void Move(size_t layer, Playhead& head, double seconds, std::vector<FiredEvent>* out);
    // Moves to the end of the current pass (a looping clip then starts its next).
    void MoveToEnd(size_t layer, Playhead& head, std::vector<FiredEvent>& out);
    void Fire(size_t layer, const Playhead& head, double from, double to, bool withEnd,
              std::vector<FiredEvent>& out) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;  // per parameter; bools and triggers as 0 or 1
    uint64_t valuesVersion_ = 0;  // moves on whenever a value in values_ may have changed
    std::vector<LayerRun> layers_;
    uint64_t poseVersion_ = 0;
    bool atRest_ = false;
};

inline bool AnimatorRuntime::Glides() const {
    bool loops = false;
    for (const LayerRun& run : layers_) {
        if (run.courseValues != valuesVersion_) return false;
        if (run.course == Course::Loop && !run.courseEvents) loops = true;
        else if (run.course != Course::Still) return false;
    }
    // With every layer still it comes to rest instead.
    return loops;
}

}  // namespace anvil
