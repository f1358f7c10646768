#pragma once
// What the scenario driver needs from the running game.
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/audio/AudioBackend.h"

namespace anvil {

class Scene;
class PreferenceStore;
class Log;
struct Input;
class GameObject;

class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;
    virtual Scene& GetScene() = 0;
    virtual PreferenceStore& Store() = 0;
    virtual Log& GetLog() = 0;
    virtual Input& GetInput() = 0;
    virtual void Frame(float unscaledDt) = 0;
    virtual void Restart() = 0;
    // Canvas point at `fraction` of an interface object's rect ((0, 0) its
    // top-left corner, (1, 1) its bottom-right); none for other objects.
    virtual std::optional<Vec2> TapPoint(const GameObject& object, Vec2 fraction) = 0;
    // The sounds played since the last call, in order.
    virtual std::vector<AudioPlay> TakeSounds() = 0;
    // Writes the current frame as PNG; false with `error` set when it cannot.
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
    // The window hidden (minimised, covered) or shown again, as the window reports it.
    virtual void WindowShown(bool shown) = 0;
};

}  // namespace anvil
