#pragma once
// Animation clips and controllers, read from JSON files and checked once at
// load. A file holds clips and controllers by name:
//
// {
//   "clips": {
//     "PopJump": {
//       "length": 0.25,                  seconds, > 0
//       "loop": false,                   optional, default false
//       "tracks": [{                     optional
//         "target": "Arm/Hammer",        optional; "" (the default) is the animated
//                                        object itself, else a path of child names
//         "property": "scale",           "position" | "scale" | "rotation" | "opacity"
//         "keys": [{"time": 0, "value": 1}, {"time": 0.125, "value": [1.25, 1.25, 1]}]
//       }],
//       "events": [{"time": 0.1, "call": "HitEnemy"}]      optional
//     }
//   },
//   "controllers": {
//     "Pop": {
//       "parameters": [                  optional
//         {"name": "Jump", "type": "trigger"},
//         {"name": "EnemyIsNear", "type": "bool", "default": false},
//         {"name": "Cycle Offset", "type": "float", "default": 0}
//       ],
//       "layers": [{
//         "name": "Base",                optional
//         "default": "Idle",             optional; the first state otherwise
//         "states": [{
//           "name": "Idle",
//           "clip": "PopIdle",           optional; a state without a clip drives nothing
//                                        and has ended as soon as it is entered
//           "speed": 1,                  optional, >= 0
//           "cycleOffset": "Cycle Offset",   optional float parameter (looping clips):
//                                        the clip is drawn that fraction of its length
//                                        ahead; events and exit times keep the state's
//                                        own time
//           "transitions": [TRANSITION, ...]
//         }],
//         "anyState": [TRANSITION, ...]  optional; checked before the state's own, and
//                                        never into the state already playing
//       }]
//     }
//   }
// }
//
// TRANSITION: {"to": "Jump", "conditions": [CONDITION, ...], "exitTime": false, "blend": 0}
//   fires when every condition holds and, with "exitTime": true, when the clip
//   has reached its end (every pass of a looping clip; any time after the end
//   of a clip that does not loop). It needs a condition or an exit time.
//   "blend" > 0 crossfades the two states over that many seconds.
// CONDITION: {"trigger": "Jump"}, {"bool": "EnemyIsNear", "equals": true},
//   {"float": "Speed", "greater": 0.5} or {"float": "Speed", "less": 0.5}.
//   A transition that fires consumes the triggers of its conditions.
//
// Track values animate the object relative to its rest pose: "position" is an
// offset added to the rest local position, "scale" a factor multiplying the
// rest scale, "rotation" Euler degrees added to the rest angles, "opacity" a
// factor multiplying the rest opacity. A value is [x, y, z] or one number for
// all three axes; opacity takes one number. Values are interpolated linearly
// between keys and hold the first and last key's value before and after them.
// Key and event times lie within [0, length], keys in ascending order.
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace anvil {

class ContentEntry;

enum class TrackProperty : unsigned char { Position, Scale, Rotation, Opacity };
inline constexpr size_t kTrackPropertyCount = 4;

// The value that leaves the rest pose as it is.
inline Vec3 RestValue(TrackProperty property) {
    switch (property) {
        case TrackProperty::Scale: return {1, 1, 1};
        case TrackProperty::Opacity: return {1, 0, 0};
        case TrackProperty::Position:
        case TrackProperty::Rotation: break;
    }
    return {};
}

struct Keyframe {
    float time = 0;
    Vec3 value;  // opacity in x
};

struct AnimationTrack {
    std::string target;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;  // at least one, ascending in time
};

// The track's value at `time` seconds.
Vec3 SampleTrack(const AnimationTrack& track, float time);

struct ClipEvent {
    float time = 0;
    std::string call;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<ClipEvent> events;  // ascending in time
};

enum class ParameterKind : unsigned char { Trigger, Bool, Float };

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Trigger;
    float defaultValue = 0;  // a bool's default as 0 or 1
};

enum class ConditionKind : unsigned char { Trigger, BoolEquals, FloatGreater, FloatLess };

struct AnimatorCondition {
    ConditionKind kind = ConditionKind::Trigger;
    size_t parameter = 0;  // into AnimatorController::parameters
    float threshold = 0;
    bool expected = true;
};

struct AnimatorTransition {
    size_t to = 0;  // into the layer's states
    std::vector<AnimatorCondition> conditions;
    bool exitTime = false;
    float blend = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none for an empty state
    float speed = 1;
    std::optional<size_t> cycleOffset;  // a float parameter
    std::vector<AnimatorTransition> transitions;
    bool hasExitTime = false;  // some transition of its own waits for the clip's end
    // For each of the controller's channels, the clip track that drives it, or -1.
    std::vector<int> trackOfChannel;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    size_t defaultState = 0;
};

// One animated property of one target.
struct AnimationChannel {
    size_t target = 0;  // into AnimatorController::targets
    TrackProperty property = TrackProperty::Position;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;  // at least one, each with at least one state
    std::vector<std::string> targets;   // every target path a clip of the controller animates
    std::vector<AnimationChannel> channels;
    std::array<std::vector<size_t>, kTrackPropertyCount> channelsOf;  // indices into channels, by property

    std::optional<size_t> FindParameter(std::string_view name) const;
    std::optional<size_t> FindState(size_t layer, std::string_view name) const;
};

class AnimationLibrary {
public:
    // Throws ContentError naming the file and the entry at fault.
    static AnimationLibrary LoadFile(const std::string& path);
    // `source` names the text in error messages.
    static AnimationLibrary Parse(std::string_view jsonText, std::string_view source);

    std::shared_ptr<const AnimatorController> FindController(std::string_view name) const;
    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
    std::vector<std::string> ControllerNames() const;

private:
    static AnimationLibrary Read(ContentEntry& file);
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace anvil
