/*
 * Turns JSON text into animation clips and controllers, and samples a track at a given time.
 * Loading runs in dependency order: clips first, then for each controller its parameters, its
 * layers and finally its channels, because each step looks names up in what the earlier steps
 * filled. Names are resolved to indices or shared pointers on the way, so playback need not search
 * by text. Bad content is reported through ContentEntry::Fail, and the code after such a call
 * relies on it not returning.
 */
#include "engine/animation/AnimationData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"

namespace anvil {

// Holds the first and last value outside the keys and interpolates between them. With keys 1 at 0
// s and 1.25 at 0.125 s, a time of 0.05 s is 0.4 of the way and gives 1.1. A track without keys
// yields the value that leaves the rest pose unchanged.
Vec3 SampleTrack(const AnimationTrack& track, float time) {
    const auto& keys = track.keys;
    if (keys.empty()) return RestValue(track.property);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave a time strictly between the first and last key, so the search finds
    // a key that has a predecessor. Where several keys share a time, that exact time takes the
    // last of them as `a`, which makes the value jump there.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    return span > 0 ? Lerp(a.value, b.value, (time - a.time) / span) : b.value;
}

// The index returned is what conditions and cycle offsets store, so the order of `parameters` must
// not change after loading.
std::optional<size_t> AnimatorController::FindParameter(std::string_view wanted) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == wanted) return i;
    }
    return std::nullopt;
}

// A layer out of range gives the same empty result as an unknown state name.
std::optional<size_t> AnimatorController::FindState(size_t layer, std::string_view wanted) const {
    if (layer >= layers.size()) return std::nullopt;
    const auto& states = layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == wanted) return i;
    }
    return std::nullopt;
}

namespace {

using nlohmann::json;

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

// Streaming keeps messages short: 0.25 prints as 0.25, where std::to_string would print 0.250000.
std::string Seconds(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Passed as both bounds where a number has no limit of its own, or where the caller tests the
// range itself to give a more telling message.
constexpr float kAnyNumber = std::numeric_limits<float>::max();

std::string Range(float length) { return "(0 to " + Seconds(length) + " s)"; }

TrackProperty ReadProperty(ContentEntry& track) {
    return track.Choice<TrackProperty>("property", {{"position", TrackProperty::Position},
                                                     {"scale", TrackProperty::Scale},
                                                     {"rotation", TrackProperty::Rotation},
                                                     {"opacity", TrackProperty::Opacity}});
}

// Spreads a single number over the three axes, except for opacity, which lives in x alone: 2
// becomes {2, 2, 2} for a scale and {2, 0, 0} for an opacity.
Vec3 ReadValue(ContentEntry& key, TrackProperty property) {
    const json& value = key.Raw("value");
    if (value.is_number()) {
        float v = key.Number("value", -kAnyNumber, kAnyNumber);
        return property == TrackProperty::Opacity ? Vec3{v, 0, 0} : Vec3{v, v, v};
    }
    // Tested before the array shape, so that a three-number opacity gets this message instead of
    // passing as a vector.
    if (property == TrackProperty::Opacity) key.Fail("an opacity value is one number");
    if (!value.is_array() || value.size() != 3) key.Fail("'value' must be a number or [x, y, z]");
    auto v = key.Numbers("value", 3, -kAnyNumber, kAnyNumber);
    return {v[0], v[1], v[2]};
}

// The length is read first because key and event times are checked against it.
AnimationClip ReadClip(const std::string& name, ContentEntry& entry) {
    AnimationClip clip;
    clip.name = name;
    clip.length = entry.Number("length", -kAnyNumber, kAnyNumber);
    // Written as a negation so that NaN is refused too; `length <= 0` would let it through.
    if (!(clip.length > 0)) entry.Fail("length must be greater than 0 s, got " + Seconds(clip.length));
    clip.loop = entry.BoolOr("loop", false);

    if (entry.Has("tracks"))
        entry.ForEach("tracks", [&](ContentEntry& source) {
            AnimationTrack track;
            // A missing target and an explicit empty string mean the same: the animated object
            // itself.
            if (source.Has("target")) {
                if (!source.Raw("target").is_string()) source.Fail("'target' must be a string");
                track.target = source.Raw("target").get<std::string>();
            }
            // Must be known before the keys are read, since ReadValue picks the accepted shape by
            // property.
            track.property = ReadProperty(source);
            source.ForEach(
                "keys",
                [&](ContentEntry& keyEntry) {
                    Keyframe key;
                    key.time = keyEntry.Number("time", -kAnyNumber, kAnyNumber);
                    // Both ends are allowed: a clip of 0.25 s accepts keys at 0 and at 0.25 but
                    // not at 0.3.
                    if (key.time < 0 || key.time > clip.length)
                        keyEntry.Fail("time " + Seconds(key.time) + " s lies outside the clip " + Range(clip.length));
                    // Equal times pass and form a step in the value. Descending ones must not,
                    // because SampleTrack does a binary search over the keys.
                    if (!track.keys.empty() && key.time < track.keys.back().time) keyEntry.Fail("key times must ascend");
                    key.value = ReadValue(keyEntry, track.property);
                    track.keys.push_back(key);
                },
                1);
            // Compared before the track is added, so it can't match itself. BindChannels keeps one
            // track per state and channel, so a second one for the same pair would hide the first.
            for (const AnimationTrack& other : clip.tracks)
                if (other.target == track.target && other.property == track.property)
                    source.Fail("a second track for the same target and property");
            clip.tracks.push_back(std::move(track));
        });

    if (entry.Has("events"))
        entry.ForEach("events", [&](ContentEntry& at) {
            ClipEvent event;
            event.call = at.Text("call");
            event.time = at.Number("time", -kAnyNumber, kAnyNumber);
            if (event.time < 0 || event.time > clip.length)
                at.Fail("event " + Quoted(event.call) + " at " + Seconds(event.time) + " s lies outside the clip " +
                        Range(clip.length));
            clip.events.push_back(std::move(event));
        });
    // Unlike keys, events may be written in any order. The stable sort keeps events of equal time
    // in the order of the file.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return clip;
}

// Defaults of both kinds share one float: a bool is stored as 1 or 0, and a trigger keeps the
// initial 0.
std::vector<AnimatorParameter> ReadParameters(ContentEntry& entry) {
    std::vector<AnimatorParameter> parameters;
    if (!entry.Has("parameters")) return parameters;
    entry.ForEach("parameters", [&](ContentEntry& at) {
        AnimatorParameter parameter;
        parameter.name = at.Text("name");
        std::string type = at.Text("type");
        if (type == "trigger") {
            parameter.kind = ParameterKind::Trigger;
            if (at.Has("default")) at.Fail("a trigger has no default");
        } else if (type == "bool") {
            parameter.kind = ParameterKind::Bool;
            parameter.defaultValue = at.BoolOr("default", false) ? 1.0f : 0.0f;
        } else if (type == "float") {
            parameter.kind = ParameterKind::Float;
            parameter.defaultValue = at.NumberOr("default", -kAnyNumber, kAnyNumber, 0.0f);
        } else {
            at.Fail("unknown type " + Quoted(type) + " (expected trigger, bool or float)");
        }
        // Names have to be unique because conditions refer to parameters by name and FindParameter
        // stops at the first match.
        for (const AnimatorParameter& other : parameters)
            if (other.name == parameter.name) at.Fail("declared twice");
        parameters.push_back(std::move(parameter));
    });
    return parameters;
}

// Resolves a name to its index and insists on the kind, so that a condition can't, for instance,
// compare a trigger with a threshold. Fail must not return here, as the index is dereferenced
// right after the check.
size_t ParameterOfKind(const AnimatorController& controller, const std::string& name, ParameterKind kind,
                       const char* kindName, const ContentEntry& where) {
    auto index = controller.FindParameter(name);
    if (!index) where.Fail("unknown parameter " + Quoted(name));
    if (controller.parameters[*index].kind != kind) where.Fail("parameter " + Quoted(name) + " is not a " + kindName);
    return *index;
}

// The first field present, in the order trigger, bool, float, decides the kind. The controller's
// parameters must already be read.
AnimatorCondition ReadCondition(ContentEntry& entry, const AnimatorController& controller) {
    AnimatorCondition condition;
    if (entry.Has("trigger")) {
        condition.kind = ConditionKind::Trigger;
        condition.parameter = ParameterOfKind(controller, entry.Text("trigger"), ParameterKind::Trigger, "trigger", entry);
    } else if (entry.Has("bool")) {
        condition.kind = ConditionKind::BoolEquals;
        condition.parameter = ParameterOfKind(controller, entry.Text("bool"), ParameterKind::Bool, "bool", entry);
        // The field is demanded here, so the fallback passed to BoolOr below does not come into
        // play.
        if (!entry.Has("equals")) entry.Fail("a bool condition needs 'equals'");
        condition.expected = entry.BoolOr("equals", true);
    } else if (entry.Has("float")) {
        condition.parameter = ParameterOfKind(controller, entry.Text("float"), ParameterKind::Float, "float", entry);
        bool greater = entry.Has("greater");
        // The two flags are equal both when neither field is given and when both are, so one
        // comparison refuses both cases.
        if (greater == entry.Has("less")) entry.Fail("a float condition needs exactly one of 'greater' and 'less'");
        condition.kind = greater ? ConditionKind::FloatGreater : ConditionKind::FloatLess;
        condition.threshold = entry.Number(greater ? "greater" : "less", -kAnyNumber, kAnyNumber);
    } else {
        entry.Fail("a condition names a 'trigger', a 'bool' or a 'float'");
    }
    return condition;
}

// States are read before their transitions, so a transition may name any state of its layer.
std::vector<AnimatorTransition> ReadTransitions(ContentEntry& owner, const char* field, const AnimatorController& controller,
                                                const AnimatorLayer& layer) {
    // Serves a state's own transitions and the layer's \"anyState\" list alike; a missing field
    // gives an empty list.
    std::vector<AnimatorTransition> transitions;
    if (!owner.Has(field)) return transitions;
    owner.ForEach(field, [&](ContentEntry& at) {
        AnimatorTransition transition;
        std::string to = at.Text("to");
        auto target = std::find_if(layer.states.begin(), layer.states.end(),
                                   [&](const AnimatorState& s) { return s.name == to; });
        if (target == layer.states.end()) at.Fail("transition to missing state " + Quoted(to));
        // Stored as a position in the layer's states, so those must not be reordered or removed
        // afterwards.
        transition.to = static_cast<size_t>(target - layer.states.begin());
        if (at.Has("conditions"))
            at.ForEach("conditions", [&](ContentEntry& c) { transition.conditions.push_back(ReadCondition(c, controller)); });
        transition.exitTime = at.BoolOr("exitTime", false);
        // With neither, nothing would hold the transition back, since an empty list of conditions
        // is met at once.
        if (transition.conditions.empty() && !transition.exitTime)
            at.Fail("a transition needs a condition or \"exitTime\": true");
        transition.blend = at.NumberOr("blend", -kAnyNumber, kAnyNumber, 0.0f);
        if (transition.blend < 0) at.Fail("blend must be 0 s or more");
        transitions.push_back(std::move(transition));
    });
    return transitions;
}

// Works in two passes over the states: the first creates them with names, clips and speeds, the
// second fills in transitions, which may point forward to states further down the list.
AnimatorLayer ReadLayer(ContentEntry& entry, const AnimatorController& controller, const AnimationLibrary& library) {
    AnimatorLayer layer;
    if (entry.Has("name")) {
        if (!entry.Raw("name").is_string()) entry.Fail("'name' must be a string");
        layer.name = entry.Raw("name").get<std::string>();
    }
    // Each state's transitions are read once every state of the layer is known.
    if (!entry.Has("states") || !entry.Raw("states").is_array() || entry.Raw("states").empty())
        entry.Fail("a layer needs at least one state");
    // The entries are kept so that the second pass can go on reading them; entry i belongs to
    // layer.states[i].
    std::vector<ContentEntry> states = entry.Entries("states", 1);
    for (ContentEntry& at : states) {
        AnimatorState state;
        state.name = at.Text("name");
        for (const AnimatorState& other : layer.states)
            if (other.name == state.name) at.Fail("two states of one layer share the name");
        if (at.Has("clip")) {
            std::string clip = at.Text("clip");
            // The library already holds the file's clips at this point, so an unknown name is an
            // error and not a matter of order.
            state.clip = library.FindClip(clip);
            if (!state.clip) at.Fail("unknown clip " + Quoted(clip));
        }
        // Zero is accepted; only negative speeds are refused.
        state.speed = at.NumberOr("speed", -kAnyNumber, kAnyNumber, 1.0f);
        if (state.speed < 0) at.Fail("speed must be 0 or more");
        if (at.Has("cycleOffset"))
            state.cycleOffset = ParameterOfKind(controller, at.Text("cycleOffset"), ParameterKind::Float, "float", at);
        layer.states.push_back(std::move(state));
    }
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorState& state = layer.states[i];
        state.transitions = ReadTransitions(states[i], "transitions", controller, layer);
        // Covers the state's own transitions only; an exit time in \"anyState\" does not set it.
        state.hasExitTime = std::any_of(state.transitions.begin(), state.transitions.end(),
                                        [](const AnimatorTransition& t) { return t.exitTime; });
        // Finishing waits for the second pass, because the transitions are read from the entry
        // only there.
        states[i].Finish();
    }
    layer.anyState = ReadTransitions(entry, "anyState", controller, layer);
    // Without this field defaultState stays 0, the first state, which exists because an empty list
    // was refused above.
    if (entry.Has("default")) {
        std::string name = entry.Text("default");
        auto found = std::find_if(layer.states.begin(), layer.states.end(),
                                  [&](const AnimatorState& s) { return s.name == name; });
        if (found == layer.states.end()) entry.Fail("default state " + Quoted(name) + " is not a state of the layer");
        layer.defaultState = static_cast<size_t>(found - layer.states.begin());
    }
    return layer;
}

// Gathers every (target, property) the controller's clips drive and maps each
// state's tracks onto them.
void BindChannels(AnimatorController& controller) {
    // First pass: collect targets and channels without duplicates, in the order in which layers,
    // states and tracks mention them.
    for (const AnimatorLayer& layer : controller.layers) {
        for (const AnimatorState& state : layer.states) {
            if (!state.clip) continue;
            for (const AnimationTrack& track : state.clip->tracks) {
                auto target = std::find(controller.targets.begin(), controller.targets.end(), track.target);
                // Taken before the push_back, which may invalidate the iterator. For a new target
                // it equals the old size, which is the place the target is about to get: with two
                // targets known, a third gets index 2.
                size_t targetIndex = static_cast<size_t>(target - controller.targets.begin());
                if (target == controller.targets.end()) controller.targets.push_back(track.target);
                bool known = std::any_of(controller.channels.begin(), controller.channels.end(), [&](const auto& c) {
                    return c.target == targetIndex && c.property == track.property;
                });
                if (!known) controller.channels.push_back({targetIndex, track.property});
            }
        }
    }
    // Groups channel indices by property, so that one property can be visited without scanning the
    // rest.
    for (size_t c = 0; c < controller.channels.size(); ++c)
        controller.channelsOf[static_cast<size_t>(controller.channels[c].property)].push_back(c);
    for (AnimatorLayer& layer : controller.layers) {
        for (AnimatorState& state : layer.states) {
            // Needs the complete channel list, hence the second pass. With channels (\"\", scale)
            // and (\"Arm\", rotation), a clip whose sole track rotates Arm gets {-1, 0}, and a
            // state without a clip gets -1 throughout.
            state.trackOfChannel.assign(controller.channels.size(), -1);
            if (!state.clip) continue;
            for (size_t c = 0; c < controller.channels.size(); ++c) {
                const AnimationChannel& channel = controller.channels[c];
                const auto& tracks = state.clip->tracks;
                for (size_t t = 0; t < tracks.size(); ++t) {
                    if (tracks[t].target == controller.targets[channel.target] &&
                        tracks[t].property == channel.property) {
                        state.trackOfChannel[c] = static_cast<int>(t);
                    }
                }
            }
        }
    }
}

}  // namespace

AnimationLibrary AnimationLibrary::LoadFile(const std::string& path) {
    return ReadContentFile(path, [](ContentEntry& file) { return Read(file); });
}

// Reports malformed JSON as ContentError too, so callers handle one kind of exception for syntax
// and content.
AnimationLibrary AnimationLibrary::Parse(std::string_view jsonText, std::string_view source) {
    json root;
    try {
        root = json::parse(jsonText.begin(), jsonText.end());
    } catch (const json::exception& error) {
        throw ContentError(std::string(source) + ": not valid JSON: " + error.what());
    }
    ContentEntry file(root, std::string(source));
    AnimationLibrary library = Read(file);
    // Comes after Read, once the fields in use have been asked for.
    file.Finish();
    return library;
}

AnimationLibrary AnimationLibrary::Read(ContentEntry& file) {
    AnimationLibrary library;
    // Must precede the controllers: ReadLayer looks clips up in this same library.
    if (file.Has("clips"))
        file.ForEachNamed("clips", [&](const std::string& name, ContentEntry& entry) {
            library.clips_[name] = std::make_shared<const AnimationClip>(ReadClip(name, entry));
        });
    if (file.Has("controllers"))
        file.ForEachNamed("controllers", [&](const std::string& name, ContentEntry& entry) {
            // Built through a non-const pointer and stored as pointer to const, so it can't be
            // changed through the library once shared.
            auto controller = std::make_shared<AnimatorController>();
            controller->name = name;
            controller->parameters = ReadParameters(entry);
            // ReadLayer receives the controller while it is still being filled; it uses the
            // parameters, which are complete by now.
            entry.ForEach(
                "layers", [&](ContentEntry& layer) { controller->layers.push_back(ReadLayer(layer, *controller, library)); },
                1);
            // Runs after the last layer, because the channel list spans the clips of all layers.
            BindChannels(*controller);
            library.controllers_[name] = std::move(controller);
        });
    return library;
}

// Gives null for an unknown name. The shared pointer keeps the controller alive even after the
// library is gone.
std::shared_ptr<const AnimatorController> AnimationLibrary::FindController(std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

// The names come out sorted, as the map is ordered by key.
std::vector<std::string> AnimationLibrary::ControllerNames() const {
    std::vector<std::string> names;
    for (const auto& [name, controller] : controllers_) names.push_back(name);
    return names;
}

}  // namespace anvil
