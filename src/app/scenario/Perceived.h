#pragma once
// What a player hears and sees moving, as the scenario driver reports it:
// the sounds played, an animator's layers, an object's running tweens.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenario/Selector.h"
#include "engine/audio/AudioBackend.h"

namespace anvil {

class Animator;
class GameObject;

// [{"clip", "source", "volume", "kind": "oneShot"|"song", "at"}], in order.
nlohmann::json SoundsJson(const std::vector<AudioPlay>& plays);

// {"path", "speed", "layers": [{"layer", "state", "normalizedTime", "speed", "inTransition"}]};
// a layer's speed is its state's speed times the animator's.
nlohmann::json AnimatorJson(const Animator& animator);

// [{"elapsed", "duration", "progress"}] of the object's live tweens.
nlohmann::json TweensJson(const GameObject& object);

// `Sounds.count`, `Sounds#n.clip|source|volume|kind|at`: the sounds the last
// `sounds` command listed. None when the selector does not start with "Sounds";
// throws SelectorError for a bad step or index.
std::optional<Selection> SelectHeard(const std::vector<AudioPlay>& heard, const std::string& selector);

}  // namespace anvil
