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
// Only the calls a class overrides are made: a component without OnFrame is
// never visited by the frame, nor is one that is off, under an inactive
// object, waiting for its first frame or resting (SetFrameCalls).
//
// A class declares its fields and operations once, in a static Bind (see
// engine/reflect/Bindings.h). A class with a class-wide slot, `static inline
// T* Instance` (or another name, given as `static constexpr auto kSlot =
// &T::name`), has it set before OnCreate and cleared after OnRemove.
//
// Timed routines and repeating calls started by a component end with it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/reflect/Bindings.h"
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
    // The class's shared table of fields and operations.
    virtual const ClassBindings& Bindings() const = 0;
    // Resolves names this component binds by itself (an animator's clip
    // events); run once the scene around it is complete, for templates too,
    // and for each clone before its creation. Throws BindingError.
    virtual void ResolveBindings() {}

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
    bool HasObject() const { return object_ != nullptr; }
    Scene& GetScene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    inline bool IsActiveAndEnabled() const;  // defined in GameObject.h

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);  // also clears the handle
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // Calls the operation `name` (declared in Bind) after `firstDelay`
    // seconds, then every `period` seconds, in scaled time. Throws
    // BindingError when the class has no such operation.
    void InvokeRepeating(std::string_view name, float firstDelay, float period);
    void CancelInvoke();

    // A copy carrying the field values, without life-cycle state.
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Which of OnFrame and OnFixedStep the class overrides.
    enum Calls : uint8_t { kFrameCall = 1, kFixedStepCall = 2 };
    virtual uint8_t CallsWanted() const = 0;
    // The component's own bytes, for the check that a clone kept no pointer into its template.
    virtual std::pair<const std::byte*, size_t> Footprint() const = 0;
    // One address per concrete class (see ComponentOf), so a type is asked without a cast.
    const void* ClassTag() const { return classTag_; }

protected:
    Component() = default;
    Component(const Component& other) : classTag_(other.classTag_), enabled_(other.enabled_) {}
    // A class with an OnFrame may leave the frame's calls while it has nothing
    // to do and come back when it has: from then on the frame calls it again,
    // this frame already when it comes later in creation order than the code
    // that brought it back. Each clone starts with the calls on.
    void SetFrameCalls(bool wanted);
    Component& operator=(const Component&) = delete;
    const void* classTag_ = nullptr;

private:
    friend class GameObject;
    friend class Scene;
    virtual void RegisterSlot() {}
    virtual void ClearSlot() {}

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;   // OnEnable ran and OnDisable has not yet
    bool firstFrameDone_ = false;
    bool queuedForFirstFrame_ = false;
    bool removed_ = false;
    uint8_t callsWanted_ = 0;  // CallsWanted(), kept once tracked
    bool startedRoutines_ = false;   // has started a routine; its removal stops them
    bool startedRepeating_ = false;  // has started a repeating call; its removal cancels them
    uint64_t creationOrder_ = 0;
};

// Gives a component its type name and clone from its copy constructor:
//   class MoneyHandler : public ComponentOf<MoneyHandler> { static constexpr std::string_view kTypeName = "MoneyHandler"; ... };
template <class Derived>
class ComponentOf : public Component {
public:
    // The address every component of exactly this class carries as its ClassTag.
    static const void* Tag() { return &kTag; }
    std::string_view TypeName() const override { return Derived::kTypeName; }
    const ClassBindings& Bindings() const override { return BindingsOf<Derived>(); }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    uint8_t CallsWanted() const override {
        uint8_t calls = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::OnFrame), void (Component::*)()>) calls |= kFrameCall;
        if constexpr (!std::is_same_v<decltype(&Derived::OnFixedStep), void (Component::*)()>) calls |= kFixedStepCall;
        return calls;
    }
    std::pair<const std::byte*, size_t> Footprint() const override {
        return {reinterpret_cast<const std::byte*>(static_cast<const Derived*>(this)), sizeof(Derived)};
    }
#ifdef ANVIL_CHECKED
    // Zeroed, so the clone check never takes bytes left in padding for a pointer.
    static void* operator new(std::size_t size) { return std::memset(::operator new(size), 0, size); }
    static void operator delete(void* p) noexcept { ::operator delete(p); }
#endif

protected:
    ComponentOf() { classTag_ = &kTag; }
    ComponentOf(const ComponentOf&) = default;

private:
    static constexpr char kTag = 0;
    void RegisterSlot() override {
        if constexpr (requires { Derived::kSlot; }) *Derived::kSlot = Self();
        else if constexpr (requires { Derived::Instance; }) Derived::Instance = Self();
    }
    void ClearSlot() override {
        if constexpr (requires { Derived::kSlot; }) {
            if (*Derived::kSlot == Self()) *Derived::kSlot = nullptr;
        } else if constexpr (requires { Derived::Instance; }) {
            if (Derived::Instance == Self()) Derived::Instance = nullptr;
        }
    }
    Derived* Self() { return static_cast<Derived*>(this); }
};

}  // namespace anvil
