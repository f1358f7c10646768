#pragma once
// A node of the scene: a name, a parent, ordered children, an active flag,
// a transform and components. The scene owns every object; parents own their
// children.
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace anvil {

class Scene;

// A pose laid on objects only when one of them is next read or written (an
// animator whose pose nothing draws). Settle lays it and forgets the objects.
class DeferredPose {
public:
    virtual void Settle() = 0;

protected:
    ~DeferredPose() = default;
};

class GameObject {
public:
    GameObject(Scene& scene, std::string name, uint64_t id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    uint64_t Id() const { return id_; }
    Scene& GetScene() const { return *scene_; }
    std::string Path() const;  // "Root/Panel/Row"

    // Hierarchy.
    GameObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject& Child(size_t index) const { return *children_.at(index); }
    GameObject* FindChild(std::string_view path) const;  // "A/B"
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
    // Moves under a new parent (nullptr: the scene root).
    void SetParent(GameObject* newParent, bool keepWorldPosition = true);
    bool IsTemplate() const { return isTemplate_; }

    // Activity.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Transform. Rotations read and written as Euler degrees about x, y, z.
    // Writing the value a transform already holds changes nothing and moves nothing.
    Vec3 LocalPosition() const { return SettledPose().localPosition_; }
    void SetLocalPosition(Vec3 p) { Write(localPosition_, p); }
    Quat LocalRotation() const { return SettledPose().localRotation_; }
    void SetLocalRotation(Quat q) { Write(localRotation_, q); }
    Vec3 LocalEuler() const { return SettledPose().localRotation_.ToEuler(); }
    void SetLocalEuler(Vec3 degrees) { Write(localRotation_, Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return SettledPose().localScale_; }
    void SetLocalScale(Vec3 s) { Write(localScale_, s); }

    Mat4 LocalMatrix() const {
        const GameObject& o = SettledPose();
        return Mat4::TRS(o.localPosition_, o.localRotation_, o.localScale_);
    }
    // Kept from the last call; worked out again only when this object's or an
    // ancestor's transform was written since (a write marks the written
    // object's subtree, so a read of anything else stays a single test).
    Mat4 WorldMatrix() const;
    // Moves on whenever the world matrix changes value: while it reads the
    // same, so does WorldMatrix().
    uint64_t WorldStamp() const { return KeptWorld(), worldStamp_; }
    Vec3 Position() const {
        if (!positionDirty_ && !deferredPose_) [[likely]]
            return position_;
        return WorkOutPosition();
    }
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 Euler() const { return Rotation().ToEuler(); }
    void SetEuler(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 LossyScale() const;
    void LookAt(Vec3 worldPoint, Vec3 up = {0, 1, 0});

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_base_of_v<ComponentOf<T>, T>) {
            // Nothing derives from a ComponentOf class under another tag, so the tag decides.
            for (auto& c : components_)
                if (c->ClassTag() == ComponentOf<T>::Tag() && !c->removed_) return static_cast<T*>(c.get());
            return nullptr;
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) return t;
            return nullptr;
        }
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Until the next read or write of this object's transform, `pose` owes it
    // its values; every transform access settles it first. None clears it.
    void DeferPose(DeferredPose* pose);
    DeferredPose* PoseOwed() const { return deferredPose_; }

private:
    const GameObject& SettledPose() const {
        if (deferredPose_) [[unlikely]]
            deferredPose_->Settle();
        return *this;
    }
    GameObject& SettledPose() {
        if (deferredPose_) [[unlikely]]
            deferredPose_->Settle();
        return *this;
    }
    // Settles; a changed value marks what this object and its subtree keep
    // as out of date.
    template <class T>
    void Write(T& field, const T& value) {
        SettledPose();
        if (std::memcmp(&field, &value, sizeof value) == 0) return;
        ++*transformEpoch_;
        localChanged_ = true;
        field = value;
        MarkMoved();
    }
    // An object whose world matrix and lossy scale are both out of date has
    // its whole subtree out of date too, so the marking stops at the first
    // such object.
    void MarkMoved() const {
        positionDirty_ = true;
        if (worldDirty_ && scaleDirty_) return;
        worldDirty_ = scaleDirty_ = true;
        for (const auto& c : children_) c->MarkMoved();
    }
    // Brings world_ up to date with the parent's and this object's transform.
    void RefreshWorld() const;
    Vec3 WorkOutPosition() const;
    const Mat4& KeptWorld() const {
        SettledPose();
        if (worldDirty_) RefreshWorld();
        return world_;
    }
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);

    Scene* scene_;
    std::string name_;
    uint64_t id_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool removalQueued_ = false;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    DeferredPose* deferredPose_ = nullptr;
    uint64_t* transformEpoch_;  // the scene's
    // A kept world matrix is good until a write marks it. After that it still
    // holds if this object was not moved and its parent's world matrix kept
    // the stamp it was built on; a stamp is the epoch in which a world matrix
    // last changed value.
    mutable Mat4 world_;
    mutable bool worldDirty_ = true;
    mutable bool worldKnown_ = false;
    mutable uint64_t worldStamp_ = 0;
    mutable uint64_t parentStamp_ = 0;
    mutable const GameObject* worldParent_ = nullptr;
    mutable bool localChanged_ = true;
    // The last Position(): good until a write marks it, and after that while
    // the parent, its world stamp and the local position are the ones it was
    // worked out from.
    mutable Vec3 position_{};
    mutable bool positionDirty_ = true;
    // The last LossyScale(), good until a write marks it.
    mutable Vec3 lossyScale_{1, 1, 1};
    mutable bool scaleDirty_ = true;
    mutable Vec3 positionLocal_{};
    mutable uint64_t positionParentStamp_ = 0;
    mutable const GameObject* positionParent_ = nullptr;
    // The inverse of the parent's world matrix that SetPosition last used,
    // made on the first such call: few objects are ever placed in world space.
    struct KeptInverse {
        Mat4 inverse;
        uint64_t parentStamp = 0;
        const GameObject* parent = nullptr;
    };
    std::unique_ptr<KeptInverse> parentInverse_;
};

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->ActiveInHierarchy() && !removed_;
}

}  // namespace anvil
