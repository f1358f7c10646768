#include "engine/animation/AnimationData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

namespace anvil {

Vec3 RestValue(TrackProperty property) {
    switch (property) {
        case TrackProperty::Scale: return {1, 1, 1};
        case TrackProperty::Opacity: return {1, 0, 0};
        case TrackProperty::Position:
        case TrackProperty::Rotation: break;
    }
    return {};
}

Vec3 SampleTrack(const AnimationTrack& track, float time) {
    const auto& keys = track.keys;
    if (keys.empty()) return RestValue(track.property);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    return span > 0 ? Lerp(a.value, b.value, (time - a.time) / span) : b.value;
}

std::optional<size_t> AnimatorController::FindParameter(std::string_view wanted) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == wanted) return i;
    }
    return std::nullopt;
}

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

// Where in which file an entry sits, for error messages.
class Where {
public:
    Where(std::string source, std::string path) : source_(std::move(source)), path_(std::move(path)) {}
    Where operator/(const std::string& part) const { return {source_, path_.empty() ? part : path_ + ": " + part}; }
    [[noreturn]] void Fail(const std::string& problem) const {
        throw std::runtime_error(source_ + ": " + (path_.empty() ? "" : path_ + ": ") + problem);
    }

private:
    std::string source_;
    std::string path_;
};

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

std::string Seconds(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

void RequireObject(const json& value, const Where& where) {
    if (!value.is_object()) where.Fail("expected an object, got " + std::string(value.type_name()));
}

// Misspelt fields are errors, not silently ignored.
void CheckFields(const json& object, std::initializer_list<const char*> known, const Where& where) {
    RequireObject(object, where);
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        bool found = std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
        if (!found) where.Fail("unknown field " + Quoted(key));
    }
}

const json* Optional(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json& Required(const json& object, const char* key, const Where& where) {
    const json* value = Optional(object, key);
    if (!value) where.Fail("missing field " + Quoted(key));
    return *value;
}

float AsNumber(const json& value, const char* key, const Where& where) {
    if (!value.is_number()) where.Fail(Quoted(key) + " must be a number");
    double number = value.get<double>();
    if (!std::isfinite(number)) where.Fail(Quoted(key) + " must be finite");
    return static_cast<float>(number);
}

float NumberOr(const json& object, const char* key, float fallback, const Where& where) {
    const json* value = Optional(object, key);
    return value ? AsNumber(*value, key, where) : fallback;
}

bool BoolOr(const json& object, const char* key, bool fallback, const Where& where) {
    const json* value = Optional(object, key);
    if (!value) return fallback;
    if (!value->is_boolean()) where.Fail(Quoted(key) + " must be true or false");
    return value->get<bool>();
}

std::string Name(const json& object, const char* key, const Where& where) {
    const json& value = Required(object, key, where);
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        where.Fail(Quoted(key) + " must be a non-empty string");
    }
    return value.get<std::string>();
}

// An absent list reads as empty.
const json& ListOr(const json& object, const char* key, const Where& where) {
    static const json kEmpty = json::array();
    const json* value = Optional(object, key);
    if (!value) return kEmpty;
    if (!value->is_array()) where.Fail(Quoted(key) + " must be a list");
    return *value;
}

TrackProperty ReadProperty(const json& track, const Where& where) {
    std::string name = Name(track, "property", where);
    if (name == "position") return TrackProperty::Position;
    if (name == "scale") return TrackProperty::Scale;
    if (name == "rotation") return TrackProperty::Rotation;
    if (name == "opacity") return TrackProperty::Opacity;
    where.Fail("unknown property " + Quoted(name) + " (expected position, scale, rotation or opacity)");
}

Vec3 ReadValue(const json& key, TrackProperty property, const Where& where) {
    const json& value = Required(key, "value", where);
    if (value.is_number()) {
        float v = AsNumber(value, "value", where);
        return property == TrackProperty::Opacity ? Vec3{v, 0, 0} : Vec3{v, v, v};
    }
    if (property == TrackProperty::Opacity) where.Fail("an opacity value is one number");
    if (!value.is_array() || value.size() != 3) where.Fail("'value' must be a number or [x, y, z]");
    return {AsNumber(value[0], "value", where), AsNumber(value[1], "value", where),
            AsNumber(value[2], "value", where)};
}

std::string Range(float length) { return "(0 to " + Seconds(length) + " s)"; }

AnimationClip ReadClip(const std::string& name, const json& entry, const Where& where) {
    CheckFields(entry, {"length", "loop", "tracks", "events"}, where);
    AnimationClip clip;
    clip.name = name;
    clip.length = AsNumber(Required(entry, "length", where), "length", where);
    if (!(clip.length > 0)) where.Fail("length must be greater than 0 s, got " + Seconds(clip.length));
    clip.loop = BoolOr(entry, "loop", false, where);

    const json& tracks = ListOr(entry, "tracks", where);
    for (size_t i = 0; i < tracks.size(); ++i) {
        Where at = where / ("track " + std::to_string(i));
        const json& source = tracks[i];
        CheckFields(source, {"target", "property", "keys"}, at);
        AnimationTrack track;
        if (const json* target = Optional(source, "target")) {
            if (!target->is_string()) at.Fail("'target' must be a string");
            track.target = target->get<std::string>();
        }
        track.property = ReadProperty(source, at);
        const json& keys = ListOr(source, "keys", at);
        if (keys.empty()) at.Fail("a track needs at least one key");
        for (size_t k = 0; k < keys.size(); ++k) {
            Where keyAt = at / ("key " + std::to_string(k));
            CheckFields(keys[k], {"time", "value"}, keyAt);
            Keyframe key;
            key.time = AsNumber(Required(keys[k], "time", keyAt), "time", keyAt);
            if (key.time < 0 || key.time > clip.length) {
                keyAt.Fail("time " + Seconds(key.time) + " s lies outside the clip " + Range(clip.length));
            }
            if (!track.keys.empty() && key.time < track.keys.back().time) keyAt.Fail("key times must ascend");
            key.value = ReadValue(keys[k], track.property, keyAt);
            track.keys.push_back(key);
        }
        for (const AnimationTrack& other : clip.tracks) {
            if (other.target == track.target && other.property == track.property) {
                at.Fail("a second track for the same target and property");
            }
        }
        clip.tracks.push_back(std::move(track));
    }

    const json& events = ListOr(entry, "events", where);
    for (size_t i = 0; i < events.size(); ++i) {
        Where at = where / ("event " + std::to_string(i));
        CheckFields(events[i], {"time", "call"}, at);
        ClipEvent event;
        event.call = Name(events[i], "call", at);
        event.time = AsNumber(Required(events[i], "time", at), "time", at);
        if (event.time < 0 || event.time > clip.length) {
            at.Fail("event " + Quoted(event.call) + " at " + Seconds(event.time) + " s lies outside the clip " +
                    Range(clip.length));
        }
        clip.events.push_back(std::move(event));
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return clip;
}

std::vector<AnimatorParameter> ReadParameters(const json& entry, const Where& where) {
    std::vector<AnimatorParameter> parameters;
    const json& list = ListOr(entry, "parameters", where);
    for (size_t i = 0; i < list.size(); ++i) {
        Where at = where / ("parameter " + std::to_string(i));
        CheckFields(list[i], {"name", "type", "default"}, at);
        AnimatorParameter parameter;
        parameter.name = Name(list[i], "name", at);
        at = where / ("parameter " + Quoted(parameter.name));
        std::string type = Name(list[i], "type", at);
        if (type == "trigger") {
            parameter.kind = ParameterKind::Trigger;
            if (Optional(list[i], "default")) at.Fail("a trigger has no default");
        } else if (type == "bool") {
            parameter.kind = ParameterKind::Bool;
            parameter.defaultValue = BoolOr(list[i], "default", false, at) ? 1.0f : 0.0f;
        } else if (type == "float") {
            parameter.kind = ParameterKind::Float;
            parameter.defaultValue = NumberOr(list[i], "default", 0.0f, at);
        } else {
            at.Fail("unknown type " + Quoted(type) + " (expected trigger, bool or float)");
        }
        for (const AnimatorParameter& other : parameters) {
            if (other.name == parameter.name) at.Fail("declared twice");
        }
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

size_t ParameterOfKind(const AnimatorController& controller, const std::string& name, ParameterKind kind,
                       const char* kindName, const Where& where) {
    auto index = controller.FindParameter(name);
    if (!index) where.Fail("unknown parameter " + Quoted(name));
    if (controller.parameters[*index].kind != kind) where.Fail("parameter " + Quoted(name) + " is not a " + kindName);
    return *index;
}

AnimatorCondition ReadCondition(const json& entry, const AnimatorController& controller, const Where& where) {
    RequireObject(entry, where);
    AnimatorCondition condition;
    if (Optional(entry, "trigger")) {
        CheckFields(entry, {"trigger"}, where);
        condition.kind = ConditionKind::Trigger;
        condition.parameter =
            ParameterOfKind(controller, Name(entry, "trigger", where), ParameterKind::Trigger, "trigger", where);
    } else if (Optional(entry, "bool")) {
        CheckFields(entry, {"bool", "equals"}, where);
        condition.kind = ConditionKind::BoolEquals;
        condition.parameter = ParameterOfKind(controller, Name(entry, "bool", where), ParameterKind::Bool, "bool", where);
        if (!Optional(entry, "equals")) where.Fail("a bool condition needs 'equals'");
        condition.expected = BoolOr(entry, "equals", true, where);
    } else if (Optional(entry, "float")) {
        CheckFields(entry, {"float", "greater", "less"}, where);
        condition.parameter =
            ParameterOfKind(controller, Name(entry, "float", where), ParameterKind::Float, "float", where);
        bool greater = Optional(entry, "greater") != nullptr;
        if (greater == (Optional(entry, "less") != nullptr)) {
            where.Fail("a float condition needs exactly one of 'greater' and 'less'");
        }
        condition.kind = greater ? ConditionKind::FloatGreater : ConditionKind::FloatLess;
        condition.threshold = NumberOr(entry, greater ? "greater" : "less", 0.0f, where);
    } else {
        where.Fail("a condition names a 'trigger', a 'bool' or a 'float'");
    }
    return condition;
}

// States are read before their transitions, so a transition may name any state of its layer.
std::vector<AnimatorTransition> ReadTransitions(const json& list, const AnimatorController& controller,
                                                const AnimatorLayer& layer, const Where& where) {
    std::vector<AnimatorTransition> transitions;
    for (size_t i = 0; i < list.size(); ++i) {
        Where at = where / ("transition " + std::to_string(i));
        CheckFields(list[i], {"to", "conditions", "exitTime", "blend"}, at);
        AnimatorTransition transition;
        std::string to = Name(list[i], "to", at);
        auto target = std::find_if(layer.states.begin(), layer.states.end(),
                                   [&](const AnimatorState& s) { return s.name == to; });
        if (target == layer.states.end()) {
            at.Fail("transition to missing state " + Quoted(to));
        }
        transition.to = static_cast<size_t>(target - layer.states.begin());
        const json& conditions = ListOr(list[i], "conditions", at);
        for (size_t c = 0; c < conditions.size(); ++c) {
            transition.conditions.push_back(ReadCondition(conditions[c], controller, at / ("condition " + std::to_string(c))));
        }
        transition.exitTime = BoolOr(list[i], "exitTime", false, at);
        if (transition.conditions.empty() && !transition.exitTime) {
            at.Fail("a transition needs a condition or \"exitTime\": true");
        }
        transition.blend = NumberOr(list[i], "blend", 0.0f, at);
        if (transition.blend < 0) at.Fail("blend must be 0 s or more");
        transitions.push_back(std::move(transition));
    }
    return transitions;
}

AnimatorLayer ReadLayer(const json& entry, const AnimatorController& controller, const AnimationLibrary& library,
                        const Where& where) {
    CheckFields(entry, {"name", "default", "states", "anyState"}, where);
    AnimatorLayer layer;
    if (const json* name = Optional(entry, "name")) {
        if (!name->is_string()) where.Fail("'name' must be a string");
        layer.name = name->get<std::string>();
    }
    const json& states = ListOr(entry, "states", where);
    if (states.empty()) where.Fail("a layer needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        Where at = where / ("state " + std::to_string(i));
        CheckFields(states[i], {"name", "clip", "speed", "cycleOffset", "transitions"}, at);
        AnimatorState state;
        state.name = Name(states[i], "name", at);
        at = where / ("state " + Quoted(state.name));
        for (const AnimatorState& other : layer.states) {
            if (other.name == state.name) at.Fail("two states of one layer share the name");
        }
        if (Optional(states[i], "clip")) {
            std::string clip = Name(states[i], "clip", at);
            state.clip = library.FindClip(clip);
            if (!state.clip) at.Fail("unknown clip " + Quoted(clip));
        }
        state.speed = NumberOr(states[i], "speed", 1.0f, at);
        if (state.speed < 0) at.Fail("speed must be 0 or more");
        if (Optional(states[i], "cycleOffset")) {
            state.cycleOffset = ParameterOfKind(controller, Name(states[i], "cycleOffset", at), ParameterKind::Float,
                                                "float", at);
        }
        layer.states.push_back(std::move(state));
    }
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorState& state = layer.states[i];
        Where at = where / ("state " + Quoted(state.name));
        state.transitions = ReadTransitions(ListOr(states[i], "transitions", at), controller, layer, at);
        state.hasExitTime = std::any_of(state.transitions.begin(), state.transitions.end(),
                                        [](const AnimatorTransition& t) { return t.exitTime; });
    }
    layer.anyState = ReadTransitions(ListOr(entry, "anyState", where), controller, layer, where / "anyState");
    if (Optional(entry, "default")) {
        std::string name = Name(entry, "default", where);
        auto found = std::find_if(layer.states.begin(), layer.states.end(),
                                  [&](const AnimatorState& s) { return s.name == name; });
        if (found == layer.states.end()) where.Fail("default state " + Quoted(name) + " is not a state of the layer");
        layer.defaultState = static_cast<size_t>(found - layer.states.begin());
    }
    return layer;
}

// Gathers every (target, property) the controller's clips drive and maps each
// state's tracks onto them.
void BindChannels(AnimatorController& controller) {
    for (const AnimatorLayer& layer : controller.layers) {
        for (const AnimatorState& state : layer.states) {
            if (!state.clip) continue;
            for (const AnimationTrack& track : state.clip->tracks) {
                auto target = std::find(controller.targets.begin(), controller.targets.end(), track.target);
                size_t targetIndex = static_cast<size_t>(target - controller.targets.begin());
                if (target == controller.targets.end()) controller.targets.push_back(track.target);
                bool known = std::any_of(controller.channels.begin(), controller.channels.end(), [&](const auto& c) {
                    return c.target == targetIndex && c.property == track.property;
                });
                if (!known) controller.channels.push_back({targetIndex, track.property});
            }
        }
    }
    for (AnimatorLayer& layer : controller.layers) {
        for (AnimatorState& state : layer.states) {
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
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + ": cannot open the animation file");
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path);
}

AnimationLibrary AnimationLibrary::Parse(std::string_view jsonText, std::string_view source) {
    Where file(std::string(source), "");
    json root;
    try {
        root = json::parse(jsonText.begin(), jsonText.end());
    } catch (const json::parse_error& error) {
        file.Fail(std::string("not valid JSON: ") + error.what());
    }
    CheckFields(root, {"clips", "controllers"}, file);

    AnimationLibrary library;
    if (const json* clips = Optional(root, "clips")) {
        RequireObject(*clips, file / "clips");
        for (const auto& [name, entry] : clips->items()) {
            library.clips_[name] = std::make_shared<const AnimationClip>(ReadClip(name, entry, file / ("clip " + Quoted(name))));
        }
    }
    if (const json* controllers = Optional(root, "controllers")) {
        RequireObject(*controllers, file / "controllers");
        for (const auto& [name, entry] : controllers->items()) {
            Where at = file / ("controller " + Quoted(name));
            CheckFields(entry, {"parameters", "layers"}, at);
            auto controller = std::make_shared<AnimatorController>();
            controller->name = name;
            controller->parameters = ReadParameters(entry, at);
            const json& layers = ListOr(entry, "layers", at);
            if (layers.empty()) at.Fail("a controller needs at least one layer");
            for (size_t i = 0; i < layers.size(); ++i) {
                controller->layers.push_back(ReadLayer(layers[i], *controller, library, at / ("layer " + std::to_string(i))));
            }
            BindChannels(*controller);
            library.controllers_[name] = std::move(controller);
        }
    }
    return library;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::FindController(std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AnimationLibrary::ControllerNames() const {
    std::vector<std::string> names;
    for (const auto& [name, controller] : controllers_) names.push_back(name);
    return names;
}

}  // namespace anvil
