/*
 * Owns the tree of objects and takes their components through creation, enabling, first frame,
 * per-frame calls and removal. Frame advances the clock and then runs input, first frames, fixed
 * steps, frame calls, routines, tweens, animation and removals in that order, with a requested
 * restart last. Objects are owned by their parent, roots_ or templates_, while live_, the call
 * lists, the class lists and the queues hold plain pointers. Removal therefore has two stages:
 * DestroyNow takes an object out of the tree and the id table, and FreeRemoved clears the
 * remaining pointers before the memory goes. Templates are not tracked and get no calls; CloneInto
 * turns them into live objects.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/Log.h"

namespace anvil {

namespace {
// Forgives rounding in the accumulator: 0.01999995 still counts as a full step of 0.02.
constexpr double kStepSlack = 1e-7;
// A delayed removal falls due this much before its time.
constexpr double kRemovalSlack = 1e-6;
#ifdef ANVIL_CHECKED
// Turns on the pointer scan in CloneInto. It is tested with a plain if, so the scan is compiled in
// both builds.
constexpr bool kCheckClones = true;
#else
constexpr bool kCheckClones = false;
#endif
// The most fixed steps one frame runs. Time beyond them is dropped, so a
// frame that took seconds (a stalled window) or a tiny step cannot make the
// next frames ever longer.
constexpr int kMaxFixedStepsPerFrame = 100;

template <class F>
void ForEachInTree(GameObject& root, F&& f) {
    // Parents come before their children, which CloneInto relies on. The child count is asked for
    // again each turn, so children added by f are visited as well.
    f(root);
    for (size_t i = 0; i < root.ChildCount(); ++i) ForEachInTree(root.Child(i), f);
}
}  // namespace

// The log is dereferenced here, so services must come with one.
Scene::Scene(Services services) : services_(services), routines_(*services.log) {}

// Clear runs while the members still exist, so the components' last callbacks can use the scene.
Scene::~Scene() { Clear(); }

// Keeps `build` for Restart. While loading_ is set, attached components are only queued, so no
// creation call sees a half-built scene. If the build throws, the queue is dropped and the
// exception goes on to the caller.
void Scene::Load(std::function<void(Scene&)> build) {
    build_ = std::move(build);
    loading_ = true;
    try {
        build_(*this);
    } catch (...) {
        loading_ = false;
        pendingCreation_.clear();
        throw;
    }
    loading_ = false;
    // Names are resolved once everything exists: a misspelt one stops the start here.
    for (auto* list : {&roots_, &templates_})
        for (auto& root : *list)
            ForEachInTree(*root, [](GameObject& o) {
                for (auto& c : o.components_) c->ResolveBindings();
            });
    // Swapped into a local list so that nothing done by a creation call changes the list being
    // walked. Components on inactive objects are passed over here and get their creation calls
    // from OnActivated.
    std::vector<Component*> pending;
    pending.swap(pendingCreation_);
    for (Component* c : pending)
        if (!c->removed_ && c->object_->ActiveInHierarchy()) RunCreation(*c);
}

void Scene::Restart() {
    // Lowered first, so that a request made during the clear or the load is kept and served at the
    // end of a later frame.
    restartRequested_ = false;
    Clear();
    // Runs on an empty scene, between the old objects and the new. The exchange makes it run once
    // and lets it set a new one for the next restart.
    if (auto between = std::exchange(betweenScenes_, {})) between();
    if (build_) Load(build_);
}

void Scene::Quit() {
    // Components made by an OnQuit are not called.
    const size_t count = live_.size();
    // Walked by index, since an OnQuit that makes components can move live_.
    for (size_t i = 0; i < count; ++i)
        if (Component* c = live_[i]; c->created_ && !c->removed_) c->OnQuit();
}

void Scene::Clear() {
    // Disable, then remove, everything live; templates last.
    for (Component* c : live_)
        if (!c->removed_ && c->enabledCalled_) {
            SetEnableCalled(*c, false);
            c->OnDisable();
        }
    for (Component* c : live_)
        if (!c->removed_) {
            // Set before the callback, so that anything OnRemove leads to already finds the
            // component marked as removed.
            c->removed_ = true;
            c->OnRemove();
            c->ClearSlot();
            EndSchedules(*c);
        }
    // Systems hear of it while the objects still exist and can drop what they keep about them.
    for (auto* s : systems_) s->OnSceneCleared(*this);
    // The lists of plain pointers are emptied before roots_ and templates_ free the components
    // they point at. The disabling above takes components out of the class lists.
    live_.clear();
    oldestRemoved_ = kNoneRemoved;
    frameCallers_.Clear();
    fixedStepCallers_.Clear();
    firstFrameQueue_.clear();
    removalQueue_.clear();
    delayedRemovals_.clear();
    removalsDueAt_ = kForever;
    pendingCreation_.clear();
    roots_.clear();
    templates_.clear();
    destroyed_.clear();
    byId_.Clear();
    // A restarted scene must not begin with a part of a step left from the old one.
    time_.fixedAccumulator = 0;
    NoteStructureChange();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    NoteStructureChange();
    auto obj = std::make_unique<GameObject>(*this, std::move(name), nextObjectId_++);
    // Stays valid when `obj` is moved into a list, since only the owning pointer moves and not the
    // object.
    GameObject& ref = *obj;
    byId_.Insert(ref.id_, &ref);
    ref.parent_ = parent;
    if (parent) {
        // A child of a template becomes part of that template and, through the flag below, is
        // inactive like it.
        ref.isTemplate_ = parent->isTemplate_;
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(obj));
    } else {
        ref.activeInHierarchy_ = true;
        roots_.push_back(std::move(obj));
    }
    return ref;
}

GameObject& Scene::CreateTemplate(std::string name) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name), nextObjectId_++);
    GameObject& ref = *obj;
    byId_.Insert(ref.id_, &ref);
    // With this flag OnAttached leaves the components alone, and with activeInHierarchy_ false the
    // tree counts as inactive.
    ref.isTemplate_ = true;
    ref.activeInHierarchy_ = false;
    templates_.push_back(std::move(obj));
    return ref;
}

// For "a/b/c" the first root named "a" is asked for "b/c". When that root has no such child, a
// later root of the same name is not tried.
GameObject* Scene::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_)
        if (r->Name() == head)
            return slash == std::string_view::npos ? r.get() : r->FindChild(path.substr(slash + 1));
    return nullptr;
}

// Decides when a new component gets its creation calls: not at all in a template, after the build
// while loading, at once on an active object, and otherwise when the object is activated.
void Scene::OnAttached(Component& c) {
    NoteStructureChange();
    if (c.object_->isTemplate_) return;
    Track(c);
    if (loading_) {
        pendingCreation_.push_back(&c);
        return;
    }
    if (c.object_->ActiveInHierarchy()) RunCreation(c);
}

void Scene::Track(Component& c) {
    // Orders only rise, so appending keeps live_ sorted by them. The binary searches in
    // CompactLive and the class lists depend on that. An order of 0 marks a component that was not
    // tracked.
    c.creationOrder_ = nextCreationOrder_++;
    live_.push_back(&c);
    c.callsWanted_ = c.CallsWanted();
}

// Changes to enabledCalled_ go through here, because the call lists and class lists must change
// with it. A component is in a call list only while it is enabled and has had its first frame;
// whichever comes second makes it join.
void Scene::SetEnableCalled(Component& c, bool called) {
    if (c.enabledCalled_ == called) return;
    c.enabledCalled_ = called;
    if (c.firstFrameDone_) UpdateCallLists(c, called);
    if (!classLists_.empty()) UpdateClassLists(c, called);
}

void Scene::UpdateClassLists(Component& c, bool member) {
    for (ClassList& list : classLists_) {
        if (std::find(list.tags.begin(), list.tags.end(), c.classTag_) == list.tags.end()) continue;
        // Orders are unique, so this finds either the component itself or its place: with members
        // 3 and 8, a component of order 5 goes between them.
        auto at = std::lower_bound(list.members.begin(), list.members.end(), c.creationOrder_,
                                   [](const Component* m, uint64_t order) { return m->creationOrder_ < order; });
        if (member) list.members.insert(at, &c);
        else if (at != list.members.end() && *at == &c) list.members.erase(at);
    }
}

// The first request for a set of tags builds its list, and SetEnableCalled keeps it up to date
// from then on. Tags are compared in sequence, so the same tags in another order get a list of
// their own. The result is the kept list itself: enabling or disabling such a component changes it
// under a caller that is looping over it.
const std::vector<Component*>& Scene::ActiveOfClasses(std::span<const void* const> classTags) const {
    for (const ClassList& list : classLists_)
        if (std::equal(list.tags.begin(), list.tags.end(), classTags.begin(), classTags.end())) return list.members;
    ClassList& list = classLists_.emplace_back();
    list.tags.assign(classTags.begin(), classTags.end());
    // live_ is in creation order, so the new list starts out sorted as UpdateClassLists needs it.
    for (Component* c : live_)
        if (c->enabledCalled_ && !c->removed_ &&
            std::find(list.tags.begin(), list.tags.end(), c->classTag_) != list.tags.end())
            list.members.push_back(c);
    return list.members;
}

void Scene::SetFirstFrameDone(Component& c) {
    if (c.firstFrameDone_) return;
    c.firstFrameDone_ = true;
    if (c.enabledCalled_) UpdateCallLists(c, true);
}

void Scene::EndSchedules(Component& c) {
    // The flags spare components that never started anything a search through the scheduler's
    // slots.
    if (c.startedRoutines_) routines_.StopOwner(&c);
    if (c.startedRepeating_) routines_.CancelRepeatingOwner(&c);
}

void Scene::UpdateCallLists(Component& c, bool member) {
    const uint8_t calls = c.callsWanted_;
    if (calls == 0) [[likely]]
        return;  // most components take neither call
    auto update = [&](CallList& list) {
        if (member) list.Join(c.creationOrder_, &c);
        else list.Leave(c.creationOrder_);
    };
    if (calls & Component::kFrameCall) update(frameCallers_);
    if (calls & Component::kFixedStepCall) update(fixedStepCallers_);
}

void Scene::SetFrameCalls(Component& c, bool wanted) {
    if (((c.callsWanted_ & Component::kFrameCall) != 0) == wanted) return;
    // Only a live component of a class with an OnFrame takes frame calls.
    if (c.creationOrder_ == 0 || !(c.CallsWanted() & Component::kFrameCall)) return;
    // The bit is known to differ from `wanted` here, so flipping it sets the wanted value.
    c.callsWanted_ ^= Component::kFrameCall;
    if (!c.enabledCalled_ || !c.firstFrameDone_) return;  // joins once it can take calls
    if (wanted) frameCallers_.Join(c.creationOrder_, &c);
    else frameCallers_.Leave(c.creationOrder_);
}

void Scene::CompactLive() {
    // Each list is in creation order, and what is removed is mostly young:
    // only the tail from the oldest removed component on is read.
    auto compact = [&](std::vector<Component*>& list) {
        auto from = std::lower_bound(list.begin(), list.end(), oldestRemoved_,
                                     [](const Component* c, uint64_t order) { return c->creationOrder_ < order; });
        list.erase(std::remove_if(from, list.end(), [](const Component* c) { return c->removed_; }), list.end());
    };
    // With oldestRemoved_ at 880, components of order 879 and below are neither read nor moved.
    compact(live_);
    oldestRemoved_ = kNoneRemoved;
}

// May be called again on each activation: the flags keep OnCreate to one call and OnEnable to one
// call per time enabled. The order is creation, enabling, then a place in the first-frame queue.
void Scene::RunCreation(Component& c) {
    if (!c.created_) {
        // Set before OnCreate, so that an activation caused from inside it does not create the
        // component a second time.
        c.created_ = true;
        c.RegisterSlot();
        c.OnCreate();
    }
    // Tested after OnCreate, which may have disabled, deactivated or removed the component, or
    // already had it enabled through a nested call.
    if (c.enabled_ && c.object_->ActiveInHierarchy() && !c.enabledCalled_ && !c.removed_) {
        SetEnableCalled(c, true);
        c.OnEnable();
    }
    QueueFirstFrame(c);
}

void Scene::QueueFirstFrame(Component& c) {
    // The flag keeps a component from standing in the queue twice when it is switched off and on
    // before its turn.
    if (c.firstFrameDone_ || c.queuedForFirstFrame_) return;
    if (!c.IsActiveAndEnabled()) return;
    c.queuedForFirstFrame_ = true;
    // Kept in creation order; most arrive in it (one that enables others
    // before its own turn comes in behind them).
    auto later = [](uint64_t order, const Component* q) { return order < q->creationOrder_; };
    if (firstFrameQueue_.empty() || firstFrameQueue_.back()->creationOrder_ < c.creationOrder_)
        firstFrameQueue_.push_back(&c);
    else
        firstFrameQueue_.insert(std::upper_bound(firstFrameQueue_.begin(), firstFrameQueue_.end(), c.creationOrder_, later), &c);
}

void Scene::OnActivated(GameObject& object) {
    // Read before the change is noted, so that systems learn which version held before it.
    const uint64_t before = structureVersion_;
    NoteStructureChange();
    NotifySubtreeChanged(object, before);
    if (loading_) return;  // creation runs when loading ends
    // Walked by index because a creation call may attach components to this object and move the
    // array. One reached a second time that way is not created again.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.removed_) RunCreation(c);
    }
}

void Scene::OnDeactivated(GameObject& object) {
    const uint64_t before = structureVersion_;
    NoteStructureChange();
    NotifySubtreeChanged(object, before);
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enabledCalled_) {
            SetEnableCalled(c, false);
            c.OnDisable();
        }
        // Only routines end on deactivation. Repeating calls go on until EndSchedules cancels them
        // on removal.
        if (c.startedRoutines_) routines_.StopOwner(&c);
    }
}

// Disabling a component stops its calls but leaves its routines running, unlike deactivating its
// object. One enabled during loading is left to the pass at the end of Load.
void Scene::OnComponentEnabledChanged(Component& c) {
    if (c.object_->isTemplate_) return;
    if (c.enabled_) {
        if (!loading_ && c.object_->ActiveInHierarchy()) RunCreation(c);
    } else if (c.enabledCalled_) {
        SetEnableCalled(c, false);
        c.OnDisable();
    }
}

// Copies the source depth first and records each original with its copy, parents before children.
// CloneInto uses the pairs to redirect references and to make the creation calls in that same
// order.
GameObject& Scene::CloneTree(const GameObject& source, GameObject* parent, ObjectPairs& objects,
                             ComponentPairs& components) {
    // Built detached (as a template part) so nothing runs until the copy is complete.
    auto obj = std::make_unique<GameObject>(*this, source.name_, nextObjectId_++);
    GameObject& copy = *obj;
    byId_.Insert(copy.id_, &copy);
    copy.isTemplate_ = true;
    copy.activeSelf_ = source.activeSelf_;
    // Comes before the three reads below, which take the source's stored local pose.
    source.SettledPose();
    copy.localPosition_ = source.localPosition_;
    copy.localRotation_ = source.localRotation_;
    copy.localScale_ = source.localScale_;
    copy.parent_ = parent;
    // The root of the copy waits in templates_ and not under its final parent, so cloning an
    // object into its own subtree does not copy the copy again.
    if (parent) parent->children_.push_back(std::move(obj));
    else templates_.push_back(std::move(obj));
    objects.emplace_back(&source, &copy);
    copy.components_.reserve(source.components_.size());
    copy.children_.reserve(source.children_.size());
    for (auto& c : source.components_) {
        // A removed component awaiting its release gets no copy and so no pair.
        if (c->removed_) continue;
        auto clone = c->Clone();
        clone->object_ = &copy;
        components.emplace_back(c.get(), clone.get());
        copy.components_.push_back(std::move(clone));
    }
    for (auto& child : source.children_) CloneTree(*child, &copy, objects, components);
    return copy;
}

namespace {
using ObjectPairs = Scene::ObjectPairs;
using ComponentPairs = Scene::ComponentPairs;

// Points references to the source's parts at the copy's parts.
class ReferenceRemapper final : public ReferenceVisitor {
public:
    ReferenceRemapper(const ObjectPairs& objects, const ComponentPairs& components)
        : objects_(objects), components_(components) {}
    // A reference without a pair, such as null or an object outside the source, is left as it is,
    // so the copy shares it with the source. The return matters too: `c` has changed by then and
    // must not be matched again.
    void Visit(Component*& c) override {
        for (auto& [from, to] : components_)
            if (from == c) {
                c = to;
                return;
            }
    }
    void Visit(GameObject*& o) override {
        for (auto& [from, to] : objects_)
            if (from == o) {
                o = to;
                return;
            }
    }

private:
    const ObjectPairs& objects_;
    const ComponentPairs& components_;
};

// A pointer into the source left in a copy (one its class did not bind as a
// reference) would make the copy act on the template. Looks at every
// pointer-sized word of each copied component.
void CheckNoPointerIntoSource(const ObjectPairs& objects, const ComponentPairs& components) {
    // Most clones have few parts: their addresses are then kept on the stack.
    constexpr size_t kOnStack = 32;
    std::array<uintptr_t, kOnStack> few;
    std::vector<uintptr_t> many;
    // At least 1, since the root is always paired, so the first and last entries read below exist.
    const size_t count = objects.size() + components.size();
    uintptr_t* source = few.data();
    if (count > kOnStack) {
        many.resize(count);
        source = many.data();
    }
    size_t filled = 0;
    for (auto& [from, to] : objects) source[filled++] = reinterpret_cast<uintptr_t>(from);
    for (auto& [from, to] : components) source[filled++] = reinterpret_cast<uintptr_t>(from);
    std::sort(source, source + count);
    // Most words (numbers, flags, pointers elsewhere) fall outside the source's span.
    const uintptr_t lowest = source[0], span = source[count - 1] - lowest;
    for (auto& [from, to] : components) {
        auto [bytes, size] = to->Footprint();
        // Pointers lie at aligned offsets, so stepping by the alignment meets each one that the
        // component holds directly. Bytes at the end too few for a whole word are not read.
        for (size_t at = 0; at + sizeof(uintptr_t) <= size; at += alignof(uintptr_t)) {
            uintptr_t word;
            std::memcpy(&word, bytes + at, sizeof word);
            // One unsigned comparison tests both ends: with lowest 1000 and span 200, the word
            // 1100 gives 100 and goes on to the search, while 900 wraps round to a huge number and
            // is skipped.
            if (word - lowest > span || !std::binary_search(source, source + count, word)) continue;
            throw std::logic_error("clone of " + from->Object().Path() + ": " + std::string(to->TypeName()) +
                                   " still points into its template at byte " + std::to_string(at) +
                                   "; bind that reference in its class's Bind so clones remap it");
        }
    }
}
}  // namespace

GameObject& Scene::Clone(const GameObject& source, GameObject* parent) { return CloneInto(source, parent, nullptr, nullptr); }

GameObject& Scene::Clone(const GameObject& source, Vec3 worldPosition, Quat worldRotation, GameObject* parent) {
    return CloneInto(source, parent, &worldPosition, &worldRotation);
}

// Copies the source apart from the scene, redirects its references, moves it under its parent, and
// only then tracks it and makes the creation calls. These can run game code, so everything the
// copy needs has to be in place before them.
GameObject& Scene::CloneInto(const GameObject& source, GameObject* parent, const Vec3* worldPosition,
                             const Quat* worldRotation) {
    const uint64_t before = structureVersion_;
    NoteStructureChange();
    // The pair lists of the last clone are taken over for their room; a clone
    // made by a creation call below starts its own.
    ObjectPairs objects = std::move(cloneObjects_);
    ComponentPairs components = std::move(cloneComponents_);
    objects.clear();
    components.clear();
    GameObject& copy = CloneTree(source, nullptr, objects, components);
    ReferenceRemapper remap(objects, components);
    // References are redirected in the whole copy before any binding is resolved, so that
    // resolving meets the copy's own parts.
    for (auto& [from, to] : components) to->Bindings().VisitReferences(*to, remap);
    if (kCheckClones) CheckNoPointerIntoSource(objects, components);
    for (auto& [from, to] : components) to->ResolveBindings();

    // Move the finished copy into the live scene; it went in last.
    auto it = std::find_if(templates_.rbegin(), templates_.rend(), [&](auto& t) { return t.get() == &copy; });
    // `it` is a reverse iterator, whose base lies one past its element; the base of the next one
    // is the element itself, as erase needs it.
    std::unique_ptr<GameObject> owned = std::move(*it);
    templates_.erase(std::next(it).base());
    copy.parent_ = parent;
    bool intoTemplate = parent && parent->isTemplate_;
    // Ends the detached state that CloneTree gave each part, unless the copy becomes part of
    // another template.
    ForEachInTree(copy, [&](GameObject& o) { o.isTemplate_ = intoTemplate; });
    (parent ? parent->children_ : roots_).push_back(std::move(owned));
    // Without a place given, the copy keeps the source's local transform under its new parent.
    if (worldPosition) copy.SetPosition(*worldPosition);
    // The pose is set before the creation calls below, so an OnCreate already finds the object in
    // its place.
    if (worldRotation) copy.SetRotation(*worldRotation);
    // Inside a template the work ends here: its components are not tracked and get no creation
    // calls.
    if (intoTemplate) {
        KeepClonePairs(objects, components);
        return copy;
    }

    // The whole copy is tracked before the first creation call, so components made by such a call
    // come after it in creation order.
    for (auto& [from, to] : components) Track(*to);
    // Parents are visited first, so each object reads a flag that is already worked out: below an
    // inactive parent, even a part with activeSelf_ set ends up inactive.
    ForEachInTree(copy, [&](GameObject& o) {
        bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
        o.activeInHierarchy_ = parentActive && o.activeSelf_;
    });
    // Systems know the new subtree before any OnCreate can ask them about it.
    NotifySubtreeChanged(copy, before);
    if (loading_) {
        for (auto& [from, to] : components) pendingCreation_.push_back(to);
    } else {
        // Activity and removal are tested again for each component, because the creation call of
        // an earlier one can change them.
        for (auto& [from, to] : components)
            if (to->object_->activeInHierarchy_ && !to->removed_) RunCreation(*to);
    }
    KeepClonePairs(objects, components);
    return copy;
}

// Keeps whichever lists have more room, since a nested clone may have handed its own back already.
// Their old pairs are not read again: CloneInto clears them first.
void Scene::KeepClonePairs(ObjectPairs& objects, ComponentPairs& components) {
    if (objects.capacity() > cloneObjects_.capacity()) cloneObjects_ = std::move(objects);
    if (components.capacity() > cloneComponents_.capacity()) cloneComponents_ = std::move(components);
}

void Scene::Remove(GameObject& object, float delaySeconds) {
    // A delayed removal holds the id and not a pointer, because the object may be gone when the
    // time comes. At time 12.0 a delay of 0.5 falls due at 12.5; zero or less goes into the queue
    // below.
    if (delaySeconds > 0) {
        const double at = time_.time + static_cast<double>(delaySeconds);
        delayedRemovals_.push_back({object.Id(), at});
        removalsDueAt_ = std::min(removalsDueAt_, at);
        return;
    }
    // An object enters the queue once, however often it is removed.
    if (object.removalQueued_) return;
    object.removalQueued_ = true;
    removalQueue_.push_back(&object);
    // Lower than any time, so the next check in Frame runs the removals.
    removalsDueAt_ = -kForever;
}

// Goes over the tree twice, so that every OnDisable comes before the first OnRemove and can still
// work with the other components.
void Scene::NotifyRemoved(GameObject& object) {
    ForEachInTree(object, [&](GameObject& o) {
        for (auto& c : o.components_) {
            if (c->removed_) continue;
            if (c->enabledCalled_) {
                SetEnableCalled(*c, false);
                c->OnDisable();
            }
        }
    });
    ForEachInTree(object, [&](GameObject& o) {
        for (auto& c : o.components_) {
            if (c->removed_) continue;
            c->removed_ = true;
            // Template components have order 0 and are not in live_, so they must not lower the
            // mark from which CompactLive reads.
            if (c->creationOrder_ != 0) oldestRemoved_ = std::min(oldestRemoved_, c->creationOrder_);
            // A component whose object was never active had no OnCreate and so gets no OnRemove.
            if (c->created_) {
                c->OnRemove();
                c->ClearSlot();
            }
            EndSchedules(*c);
        }
        for (auto* s : systems_) s->OnObjectRemoved(*this, o);
    });
}

void Scene::NotifySubtreeChanged(const GameObject& root, uint64_t versionBefore) {
    for (auto* s : systems_) s->OnSubtreeChanged(*this, root, versionBefore);
}

void Scene::DestroyNow(GameObject& object) {
    const uint64_t before = structureVersion_;
    NoteStructureChange();
    // Sent while the object is still in the hierarchy, so systems can walk the subtree that is
    // about to go.
    NotifySubtreeChanged(object, before);
    NotifyRemoved(object);
    // Out of the hierarchy and out of reach by id at once; freed only after
    // the lists that still point at its components are compacted.
    ForEachInTree(object, [&](GameObject& o) { byId_.Erase(o.id_); });
    auto& list = object.parent_ ? object.parent_->children_ : (object.isTemplate_ ? templates_ : roots_);
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &object; });
    if (it == list.end()) return;
    // Holds the memory on, as live_ and the first-frame queue may still point at its components.
    destroyed_.push_back(std::move(*it));
    list.erase(it);
}

// The call lists and class lists need no pass here, because disabling took the components out of
// them. live_ and the first-frame queue do, and must be compacted before the objects are freed.
void Scene::FreeRemoved() {
    if (destroyed_.empty()) return;
    CompactLive();
    std::erase_if(firstFrameQueue_, [](Component* c) { return c->removed_; });
    destroyed_.clear();
}

void Scene::ProcessRemovals() {
    if (!delayedRemovals_.empty()) {
        for (size_t i = 0; i < delayedRemovals_.size();) {
            if (time_.time + kRemovalSlack >= delayedRemovals_[i].at) {
                if (GameObject* o = FindById(delayedRemovals_[i].objectId)) Remove(*o);
                // The last entry takes this place, and `i` stays so that it is examined next. The
                // order of the entries does not matter, as each has its own time.
                delayedRemovals_[i] = delayedRemovals_.back();
                delayedRemovals_.pop_back();
            } else {
                ++i;
            }
        }
    }
    // OnDisable and OnRemove may queue more removals, so this goes on until none are left.
    while (!removalQueue_.empty()) {
        removalBatch_.swap(removalQueue_);
        // An object may already be gone with a removed ancestor.
        removalIds_.clear();
        // With parent 7 and child 8 both queued, destroying 7 erases both ids, and the lookup of 8
        // then finds nothing. The pointers can be read here because nothing is freed before
        // FreeRemoved.
        for (GameObject* o : removalBatch_) removalIds_.push_back(o->Id());
        removalBatch_.clear();
        for (uint64_t id : removalIds_)
            if (GameObject* o = FindById(id)) DestroyNow(*o);
    }
    FreeRemoved();
    // Freeing the objects runs destructors, which may queue further removals; those are due on the
    // next frame.
    removalsDueAt_ = removalQueue_.empty() ? kForever : -kForever;
    for (const DelayedRemoval& d : delayedRemovals_) removalsDueAt_ = std::min(removalsDueAt_, d.at);
}

void Scene::RunFirstFrames() {
    std::vector<Component*>& batch = firstFrameBatch_;
    batch.clear();
    // Components queued by an OnFirstFrame go into the emptied queue and have their turn on the
    // next frame.
    batch.swap(firstFrameQueue_);
    for (Component* c : batch) {
        c->queuedForFirstFrame_ = false;
        if (c->removed_ || c->firstFrameDone_) continue;
        if (!c->IsActiveAndEnabled()) continue;  // queued again when it is enabled
        // Done before the call, so the component is already in its call lists and can take fixed
        // steps and frame calls later in this same frame.
        SetFirstFrameDone(*c);
        c->OnFirstFrame();
    }
}

void Scene::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    // A step of zero or less turns fixed steps off, and no time is saved up meanwhile.
    if (step <= 0) return;
    time_.fixedAccumulator += time_.deltaTime;
    // deltaTime reads as the step while a step runs, so the frame's own value is kept here and put
    // back after each one.
    const float frameDelta = time_.deltaTime;
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01 for the next frame.
    for (int steps = 0; time_.fixedAccumulator + kStepSlack >= step; ++steps) {
        // With a step of 0.02 at most 2 seconds are made up: a frame of 5 seconds runs 100 steps
        // and drops the other 3.
        if (steps == kMaxFixedStepsPerFrame) {
            time_.fixedAccumulator = 0;
            break;
        }
        time_.fixedAccumulator -= step;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        ++time_.fixedStepCount;
        // Components made during the step wait for the next one.
        fixedStepCallers_.Run(nextCreationOrder_, [](Component& c) { c.OnFixedStep(); });
        for (auto* s : fixedStepSystems_) s->AfterFixedStep(*this);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        // No more steps for a scene about to be cleared; Clear drops the time that is left.
        if (restartRequested_) break;
    }
    // A step taken a little early through kStepSlack leaves a tiny negative rest.
    if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;
}

void Scene::RunFrameCalls() {
    // Components made during the frame calls wait for the next frame.
    frameCallers_.Run(nextCreationOrder_, [](Component& c) { c.OnFrame(); });
}

void Scene::Frame(float unscaledDt) {
    time_.unscaledDeltaTime = unscaledDt;
    // With a time scale of 0 the scaled clock stands still and timed waits do not advance, yet
    // frames are still counted and NextFrame waits still end.
    time_.deltaTime = unscaledDt * time_.timeScale;
    time_.unscaledTime += unscaledDt;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    // Set before any callback of this frame, so waits begun in one count from the new time.
    routines_.SetClock(time_.time, time_.frameCount);

    for (auto* s : inputSystems_) s->OnInput(*this);
    // Comes before the fixed steps and frame calls, so a component has its OnFirstFrame ahead of
    // those.
    if (!firstFrameQueue_.empty()) RunFirstFrames();
    RunFixedSteps();
    RunFrameCalls();
    routines_.RunDue();
    for (auto* s : tweenSystems_) s->OnTweens(*this, time_.deltaTime);
    for (auto* s : animationSystems_) s->OnAnimation(*this, time_.deltaTime);
    // Written so that a time that is not a number still takes the full pass.
    if (!(time_.time + kRemovalSlack < removalsDueAt_)) ProcessRemovals();
    if (oldestRemoved_ != kNoneRemoved) CompactLive();
    // Comes last because Restart frees every object, and by now no loop of this frame is still
    // walking the scene's lists.
    if (restartRequested_) Restart();
}

}  // namespace anvil
