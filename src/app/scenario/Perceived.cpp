/*
 * Builds the JSON that reports sounds, animator layers and tweens, and answers selectors over a
 * list of heard sounds. The JSON builders only read the state they are given. SelectHeard has
 * three outcomes: nothing for a selector that is not about sounds, so the caller can look
 * elsewhere, a value for a good one, and SelectorError for a malformed one.
 */
#include "app/scenario/Perceived.h"

#include <cstdlib>

#include "app/scenario/JsonOut.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"

namespace anvil {

namespace {

const char* KindName(PlayKind kind) { return kind == PlayKind::Song ? "song" : "oneShot"; }

Selection Reading(Value value) { return Selection{std::move(value), std::nullopt}; }

}  // namespace

nlohmann::json SoundsJson(const std::vector<AudioPlay>& plays) {
    nlohmann::json list = nlohmann::json::array();
    // Volume passes through ToJson so that a float 0.8 prints as 0.8 and not 0.800000011920929.
    for (const AudioPlay& play : plays)
        list.push_back({{"clip", play.clip},
                        {"source", play.source},
                        {"volume", ToJson(Value{static_cast<double>(play.volume)})},
                        {"kind", KindName(play.kind)},
                        {"at", play.atSeconds}});
    return list;
}

nlohmann::json AnimatorJson(const Animator& animator) {
    nlohmann::json layers = nlohmann::json::array();
    // An animator without a runtime still reports its path and speed, with an empty layer list.
    if (const AnimatorRuntime* runtime = animator.Runtime()) {
        for (int layer = 0; layer < runtime->LayerCount(); ++layer) {
            const float time = runtime->NormalizedTime(layer).value_or(0);
            // A state speed of 2 under an animator speed of 0.5 reports 1; a layer without a state
            // speed reports 0.
            const float speed = runtime->StateSpeed(layer).value_or(0) * animator.speed;
            layers.push_back({{"layer", layer},
                              {"state", std::string(runtime->CurrentStateName(layer))},
                              {"normalizedTime", ToJson(Value{static_cast<double>(time)})},
                              {"speed", ToJson(Value{static_cast<double>(speed)})},
                              {"inTransition", runtime->IsInTransition(layer)}});
        }
    }
    return {{"path", animator.Object().Path()},
            {"speed", ToJson(Value{static_cast<double>(animator.speed)})},
            {"layers", layers}};
}

nlohmann::json TweensJson(const GameObject& object) {
    nlohmann::json list = nlohmann::json::array();
    for (const TweenRunner::Progress& p : TweensOf(object).ProgressOf(object.Id()))
        list.push_back({{"elapsed", p.elapsed}, {"duration", p.duration}, {"progress", p.Fraction()}});
    return list;
}

std::optional<Selection> SelectHeard(const std::vector<AudioPlay>& heard, const std::string& selector) {
    // Splits at the first dot: "Sounds#2.clip" gives head "Sounds#2" and step "clip". Without a
    // dot the head is the whole selector and the step is empty.
    const std::string head = selector.substr(0, selector.find('.'));
    // rfind at position 0 is a prefix test, so "Soundscape" is not taken for a sound selector.
    if (head != "Sounds" && head.rfind("Sounds#", 0) != 0) return std::nullopt;
    const std::string step = head.size() < selector.size() ? selector.substr(head.size() + 1) : "";
    if (head == "Sounds") {
        if (step == "count") return Reading(Value{static_cast<int64_t>(heard.size())});
        throw SelectorError{"write Sounds.count, or Sounds#n.clip|source|volume|kind|at"};
    }
    char* end = nullptr;
    // 7 is the length of "Sounds#". The next check refuses a missing number, trailing characters
    // as in "Sounds#2x", and negatives.
    const long index = std::strtol(head.c_str() + 7, &end, 10);
    if (end == head.c_str() + 7 || *end != '\0' || index < 0)
        throw SelectorError{"malformed index in '" + head + "': write Sounds#n"};
    // Indexes start at 0, so three sounds allow #0 to #2. A number too large for long comes back
    // from strtol as LONG_MAX and is refused here too.
    if (static_cast<size_t>(index) >= heard.size())
        throw SelectorError{head + ": the last `sounds` listed " + std::to_string(heard.size()) + " sound(s)"};
    const AudioPlay& play = heard[static_cast<size_t>(index)];
    if (step == "clip") return Reading(Value{play.clip});
    if (step == "source") return Reading(Value{play.source});
    if (step == "volume") return Reading(Value{static_cast<double>(play.volume)});
    if (step == "kind") return Reading(Value{std::string(KindName(play.kind))});
    if (step == "at") return Reading(Value{play.atSeconds});
    throw SelectorError{head + " has no field '" + step + "': use clip, source, volume, kind, at"};
}

}  // namespace anvil
