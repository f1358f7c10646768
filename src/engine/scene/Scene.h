#pragma once
// The one scene: owns every scene object and runs the frame.
//
// A frame: input, first-frame calls, as many fixed steps as the accumulated
// scaled time holds (each followed by trigger detection), each-frame calls,
// due routines and repeating calls, tweens, animation controllers and their
// clip events, deferred removals, then the store's commit.
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/CallList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/IdTable.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Time.h"

namespace anvil {

class Log;
class Random;
class PreferenceStore;
class AudioBackend;
class TweenRunner;
class SocialService;
class AnalyticsService;
struct Clipboard;
struct Input;

// What the scene borrows from the engine; kept across restarts.
struct Services {
    Log* log = nullptr;
    Random* random = nullptr;
    PreferenceStore* store = nullptr;
    AudioBackend* audio = nullptr;
    Input* input = nullptr;
    SocialService* social = nullptr;
    AnalyticsService* analytics = nullptr;
    Clipboard* clipboard = nullptr;
};

// Engine systems that take part in the frame (triggers, UI, tweens,
// animation). Each is told about the phases it serves.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void OnInput(Scene&) {}
    virtual void AfterFixedStep(Scene&) {}
    virtual void OnTweens(Scene&, float /*scaledDt*/) {}
    virtual void OnAnimation(Scene&, float /*scaledDt*/) {}
    virtual void OnObjectRemoved(Scene&, GameObject&) {}
    // The scene's structure went from `versionBefore` to its current
    // StructureVersion by `root`'s subtree alone: a clone just placed in the
    // scene (before its creation runs), a subtree about to be removed (before
    // its components hear of it), `root` moved among its siblings, or `root`
    // itself activated or deactivated (before its components hear of it).
    virtual void OnSubtreeChanged(Scene&, const GameObject& /*root*/, uint64_t /*versionBefore*/) {}
    virtual void OnSceneCleared(Scene&) {}
};

class Scene {
public:
    explicit Scene(Services services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const Services& GetServices() const { return services_; }
    Log& GetLog() const { return *services_.log; }
    Random& GetRandom() const { return *services_.random; }
    PreferenceStore* Store() const { return services_.store; }
    Input& GetInput() const { return *services_.input; }
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    // Kept across restarts, like the window it describes.
    Screen& GetScreen() { return screen_; }
    const Screen& GetScreen() const { return screen_; }
    RoutineScheduler& Routines() { return routines_; }

    // A system is told of the frame's phases its class overrides; one whose
    // class is further derived than `T` is told of them all.
    template <class T>
    void AddSystem(T* system) {
        static_assert(std::is_base_of_v<FrameSystem, T>);
        systems_.push_back(system);
        const bool exact = std::is_final_v<T> || typeid(*system) == typeid(T);
        auto serves = [&](bool overridden, std::vector<FrameSystem*>& phase) {
            if (overridden || !exact) phase.push_back(system);
        };
        serves(!std::is_same_v<decltype(&T::OnInput), void (FrameSystem::*)(Scene&)>, inputSystems_);
        serves(!std::is_same_v<decltype(&T::AfterFixedStep), void (FrameSystem::*)(Scene&)>, fixedStepSystems_);
        serves(!std::is_same_v<decltype(&T::OnTweens), void (FrameSystem::*)(Scene&, float)>, tweenSystems_);
        serves(!std::is_same_v<decltype(&T::OnAnimation), void (FrameSystem::*)(Scene&, float)>, animationSystems_);
    }
    template <class T>
    T* FindSystem() const {
        for (auto* s : systems_) {
            // A final class is found by its exact type, without a cast search.
            if constexpr (std::is_final_v<T>) {
                if (typeid(*s) == typeid(T)) return static_cast<T*>(s);
            } else if (auto* t = dynamic_cast<T*>(s)) {
                return t;
            }
        }
        return nullptr;
    }

    // Builds the scene with `build`; creation calls run once it has returned,
    // in creation order, so every component sees its references set.
    void Load(std::function<void(Scene&)> build);
    // Tears everything down and builds the scene again; the store is kept.
    void Restart();
    void RequestRestart() { restartRequested_ = true; }  // at the end of this frame
    // As above; `betweenScenes` runs once the old scene is gone and before the
    // new one is built, when nothing of the old scene can write any more.
    void RequestRestart(std::function<void()> betweenScenes) {
        restartRequested_ = true;
        betweenScenes_ = std::move(betweenScenes);
    }
    // The game is quitting: every created component still in the scene hears
    // OnQuit, in creation order. The scene itself stays until it is destroyed.
    void Quit();

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A template lives outside the running scene: it is never called, only cloned.
    GameObject& CreateTemplate(std::string name);
    // Copies `source` with its subtree and components. References inside the
    // copy to the source's own parts point at the copy's parts. Creation runs
    // before this returns (when the copy is active in the hierarchy).
    // Keeps the source's local position, rotation and scale under `parent`.
    GameObject& Clone(const GameObject& source, GameObject* parent = nullptr);
    GameObject& Clone(const GameObject& source, Vec3 worldPosition, Quat worldRotation, GameObject* parent);

    // Removal happens at the end of the frame, or `delaySeconds` of scaled time later.
    void Remove(GameObject& object, float delaySeconds = 0);

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    GameObject* FindPath(std::string_view path) const;  // "Root/Child"
    GameObject* FindById(uint64_t id) const { return byId_.Find(id); }
    // Called by ~GameObject.
    void Forget(GameObject& object) { byId_.Erase(object.Id()); }
    // Live components in creation order (templates excluded).
    const std::vector<Component*>& LiveComponents() const { return live_; }
    // The active and enabled live components of exactly the classes
    // `classTags` (their ClassTag), in creation order. The list is kept from
    // the first time it is asked for, so reading it later walks nothing else.
    const std::vector<Component*>& ActiveOfClasses(std::span<const void* const> classTags) const;
    // Changes whenever objects are made, removed, moved to another parent,
    // reordered, activated or deactivated, or gain a component; what derives
    // from the hierarchy reads it.
    uint64_t StructureVersion() const { return structureVersion_; }
    void NoteStructureChange() { ++structureVersion_; }

    void Frame(float unscaledDt);

    // Called by GameObject and Component.
    void OnAttached(Component& component);
    void OnActivated(GameObject& object);
    void OnDeactivated(GameObject& object);
    void OnComponentEnabledChanged(Component& component);
    void SetFrameCalls(Component& component, bool wanted);

    // A clone's parts beside the source's parts they were copied from.
    using ObjectPairs = std::vector<std::pair<const GameObject*, GameObject*>>;
    using ComponentPairs = std::vector<std::pair<const Component*, Component*>>;

private:
    friend class GameObject;
    void Track(Component& c);  // a new live component, with the calls it wants
    // The only writers of the two flags that make a component a member of the
    // call lists. OnEnable runs only on an enabled component under an active
    // object, and whatever ends one of those (switching it off, deactivating
    // an ancestor, removal, the scene's end) runs its OnDisable at once, so a
    // member always takes the call: the lists are run without a check.
    void SetEnableCalled(Component& c, bool called);
    void SetFirstFrameDone(Component& c);
    void UpdateCallLists(Component& c, bool member);
    void UpdateClassLists(Component& c, bool member);
    // Stops the routines and repeating calls a removed component started.
    void EndSchedules(Component& c);
    void CompactLive();
    void RunCreation(Component& c);
    void QueueFirstFrame(Component& c);
    void RunFirstFrames();
    void RunFixedSteps();
    void RunFrameCalls();
    void ProcessRemovals();
    void DestroyNow(GameObject& object);
    void FreeRemoved();  // once per frame's removals: one pass over the live lists
    void NotifyRemoved(GameObject& object);
    void NotifySubtreeChanged(const GameObject& root, uint64_t versionBefore);
    void Clear();
    GameObject& CloneInto(const GameObject& source, GameObject* parent, const Vec3* worldPosition,
                          const Quat* worldRotation);
    GameObject& CloneTree(const GameObject& source, GameObject* parent, ObjectPairs& objects, ComponentPairs& components);
    // Keeps the larger of each list's room for the next clone.
    void KeepClonePairs(ObjectPairs& objects, ComponentPairs& components);

    Services services_;
    Time time_;
    Screen screen_;
    RoutineScheduler routines_;
    std::vector<FrameSystem*> systems_;
    // Those of systems_ that override each per-frame phase, in the order they were added.
    std::vector<FrameSystem*> inputSystems_, fixedStepSystems_, tweenSystems_, animationSystems_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<Component*> live_;
    CallList frameCallers_;      // components with an OnFrame that can take it
    CallList fixedStepCallers_;  // components with an OnFixedStep that can take it
    IdTable byId_;
    std::vector<Component*> pendingCreation_;  // while loading
    std::vector<Component*> firstFrameQueue_;  // in creation order
    std::vector<GameObject*> removalQueue_;
    std::vector<std::unique_ptr<GameObject>> destroyed_;  // this frame's removals, freed by FreeRemoved
    ObjectPairs cloneObjects_;  // room kept between clones
    ComponentPairs cloneComponents_;
    std::vector<Component*> firstFrameBatch_;  // room kept between frames
    std::vector<GameObject*> removalBatch_;
    std::vector<uint64_t> removalIds_;
    struct DelayedRemoval {
        uint64_t objectId;
        double at;
    };
    std::vector<DelayedRemoval> delayedRemovals_;
    // The scaled time from which ProcessRemovals has something to do: minus
    // infinity while objects wait in removalQueue_, else the earliest delayed
    // removal's.
    static constexpr double kForever = std::numeric_limits<double>::infinity();
    double removalsDueAt_ = kForever;
    std::function<void(Scene&)> build_;
    uint64_t nextObjectId_ = 1;
    uint64_t structureVersion_ = 0;
    uint64_t transformEpoch_ = 1;  // moves on with every transform written; read by GameObject
    uint64_t nextCreationOrder_ = 1;
    bool loading_ = false;
    bool restartRequested_ = false;
    std::function<void()> betweenScenes_;
    // The creation order of the oldest removed component still in the live lists.
    static constexpr uint64_t kNoneRemoved = UINT64_MAX;
    uint64_t oldestRemoved_ = kNoneRemoved;
    struct ClassList {
        std::vector<const void*> tags;
        std::vector<Component*> members;
    };
    // Those ActiveOfClasses was asked for; a deque, so a list handed out stays where it is.
    mutable std::deque<ClassList> classLists_;
};

}  // namespace anvil
