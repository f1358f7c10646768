#pragma once
// A component is a piece of behaviour attached to a scene object. The scene
// calls it through its life, in this order:
//
//   OnCreate        once, when its object is first active in the hierarchy
//                   (for a scene's own objects: after the whole scene is built)
//   OnEnable        after OnCreate, and each time it becomes active and enabled
//   OnFirstFrame    once, at the start of the first frame it is active and enabled
//   OnFixedStep     every fixed physics step (each followed by trigger detection)
//   OnFrame         every frame
//   OnTriggerEntry  when one of its object's trigger volumes starts to overlap another
//   OnDisable       when it stops being active and enabled
//   OnRemove        when its object is removed (at the end of a frame) or the scene ends
//   OnQuit          when the game quits, before the scene ends (not on a restart)
//
// Timed routines and repeating calls started by a component end with it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/reflect/Describe.h"
#include "engine/scene/Routine.h"
#include "engine/scene/RoutineScheduler.h"

namespace anvil {

class GameObject;
class Scene;
class TriggerVolume;

class Component {
public:
    virtual ~Component() = default;

    virtual std::string_view TypeName() const = 0;
    virtual void Describe(Describer&) {}

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnFrame() {}
    virtual void OnTriggerEntry(TriggerVolume&) {}
    virtual void OnDisable() {}
    virtual void OnRemove() {}
    virtual void OnQuit() {}

    GameObject& Object() const { return *object_; }
    Scene& GetScene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);  // also clears the handle
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // Calls the operation `name` (declared in Describe) after `firstDelay`
    // seconds, then every `period` seconds, in scaled time.
    void InvokeRepeating(std::string_view name, float firstDelay, float period);
    void CancelInvoke();

    // A copy carrying the field values, without life-cycle state.
    virtual std::unique_ptr<Component> Clone() const = 0;

protected:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;   // OnEnable ran and OnDisable has not yet
    bool firstFrameDone_ = false;
    bool queuedForFirstFrame_ = false;
    bool removed_ = false;
    uint64_t creationOrder_ = 0;
};

// Gives a component its type name and clone from its copy constructor:
//   class MoneyHandler : public ComponentOf<MoneyHandler> { static constexpr std::string_view kTypeName = "MoneyHandler"; ... };
template <class Derived>
class ComponentOf : public Component {
public:
    std::string_view TypeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    ComponentOf() = default;
    ComponentOf(const ComponentOf&) = default;
};

}  // namespace anvil
