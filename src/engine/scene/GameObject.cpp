/*
 * Keeps a tree of objects and works out their world transforms only when read. A write marks the
 * object and its subtree out of date; a read brings the parent up to date first, then compares
 * stamps to see whether its own kept value still holds. Transform reads and writes settle an owed
 * pose before touching the local values. Changes of parent or active flag walk down the subtree
 * and tell the scene which objects went on or off.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace anvil {

GameObject::GameObject(Scene& scene, std::string name, uint64_t id)
    : scene_(&scene), name_(std::move(name)), id_(id), transformEpoch_(&scene.transformEpoch_) {}

GameObject::~GameObject() {
    // Cleared by hand so that children, then components, are gone before the scene forgets this
    // object; member destruction would come after Forget and take components first.
    children_.clear();
    components_.clear();
    scene_->Forget(*this);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

// Takes one name per turn: "A/B" looks for A here, then B under A. The first match in sibling
// order wins without backtracking, inactive children count, and an empty path gives this object
// itself.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

int GameObject::SiblingIndex() const {
    if (!parent_) {
        auto& roots = scene_->Roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; });
    if (it == list.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    // Clamped after the erase, so the list's size is the last place: in A, B, C, moving A to
    // INT32_MAX gives 2 and the order B, C, A.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
    const uint64_t before = scene_->StructureVersion();
    scene_->NoteStructureChange();
    scene_->NotifySubtreeChanged(*this, before);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    // Read before the move, while they still go through the old parent.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();

    // Take ownership out of the old place.
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
    };
    take(parent_ ? parent_->children_ : scene_->roots_);
    if (!self) return;

    parent_ = newParent;
    ++*transformEpoch_;
    localChanged_ = true;
    MarkMoved();
    (newParent ? newParent->children_ : scene_->roots_).push_back(std::move(self));
    scene_->NoteStructureChange();

    if (keepWorldPosition) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scale of 3 gives local 2. Under a parent scale of 0 no
        // local value can restore it, so the world value is kept as the local one.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }
    if (!isTemplate_) UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (isTemplate_) return;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && !isTemplate_;
    if (now == activeInHierarchy_) {
        // Children may still differ after a re-parent.
        for (auto& c : children_) c->UpdateActiveInHierarchy(now);
        return;
    }
    activeInHierarchy_ = now;
    if (now) scene_->OnActivated(*this);
    else scene_->OnDeactivated(*this);
    // The size is read again each turn and no iterator is held, so a child appended during these
    // calls is still reached.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
}

void GameObject::DeferPose(DeferredPose* pose) {
    deferredPose_ = pose;
    // What it owes changes what this object and everything under it will read.
    if (pose) MarkMoved();
}

Mat4 GameObject::WorldMatrix() const { return KeptWorld(); }

void GameObject::RefreshWorld() const {
    // The parent first: settling a pose on the way may move this object too.
    const uint64_t parentStamp = parent_ ? (parent_->KeptWorld(), parent_->worldStamp_) : 0;
    // The kept matrix can stand only if it was built on this same parent and the parent's matrix
    // has not changed value since.
    const bool sameBase = worldKnown_ && parent_ == worldParent_ && parentStamp == parentStamp_;
    if (localChanged_ || !sameBase) {
        const Mat4 local = LocalMatrix();
        const Mat4 world = parent_ ? parent_->world_ * local : local;
        // Children built on the old value need not work theirs out again when it did not change.
        if (!worldKnown_ || std::memcmp(&world, &world_, sizeof world) != 0) {
            world_ = world;
            // A write has already moved the epoch on, say from 7 to 8, so stamp 8 differs from the
            // one children kept and they rebuild.
            worldStamp_ = *transformEpoch_;
        }
        worldParent_ = parent_;
        parentStamp_ = parentStamp;
        localChanged_ = false;
        worldKnown_ = true;
    }
    worldDirty_ = false;
}

Vec3 GameObject::WorkOutPosition() const {
    SettledPose();
    if (!parent_) {
        position_ = localPosition_;
        positionParent_ = nullptr;
    } else {
        // The parent first: settling a pose on the way may move this object too.
        const Mat4& parentWorld = parent_->KeptWorld();
        // Turning or scaling this object marks its position too, but changes none of these three,
        // so the kept value stands. A null positionParent_ forces the first calculation under a
        // parent.
        if (positionParent_ != parent_ || positionParentStamp_ != parent_->worldStamp_ ||
            std::memcmp(&positionLocal_, &localPosition_, sizeof localPosition_) != 0) {
            position_ = parentWorld.TransformPoint(localPosition_);
            positionLocal_ = localPosition_;
            positionParentStamp_ = parent_->worldStamp_;
            positionParent_ = parent_;
        }
    }
    positionDirty_ = false;
    return position_;
}

void GameObject::SetPosition(Vec3 world) {
    SettledPose();
    if (!parent_) return Write(localPosition_, world);
    const Mat4& parentWorld = parent_->KeptWorld();
    if (!parentInverse_) parentInverse_ = std::make_unique<KeptInverse>();
    KeptInverse& kept = *parentInverse_;
    // The inverse is reused while the parent's stamp holds, so placing an object repeatedly under
    // a still parent costs one point transform each time.
    if (kept.parent != parent_ || kept.parentStamp != parent_->worldStamp_) {
        kept.inverse = parentWorld.AffineInverse();
        kept.parentStamp = parent_->worldStamp_;
        kept.parent = parent_;
    }
    Write(localPosition_, kept.inverse.TransformPoint(world));
}

Quat GameObject::Rotation() const {
    SettledPose();
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void GameObject::SetRotation(Quat world) {
    SettledPose();
    // World is parent times local, so local is the parent's inverse times world; the order
    // matters, as quaternion products do not commute.
    Write(localRotation_, parent_ ? parent_->Rotation().Inverse() * world : world);
}

Vec3 GameObject::LossyScale() const {
    SettledPose();
    if (!scaleDirty_) return lossyScale_;
    // The parent first: settling a pose on the way may scale this object too.
    if (parent_) {
        const Vec3 above = parent_->LossyScale();
        lossyScale_ = Scale(above, localScale_);
    } else {
        lossyScale_ = localScale_;
    }
    // The parent's scale was brought up to date first, so no up-to-date scale sits under an
    // outdated one. MarkMoved relies on that when it stops early.
    scaleDirty_ = false;
    return lossyScale_;
}

void GameObject::LookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 dir = worldPoint - Position();
    // A target this close gives no usable direction, so the rotation stays as it is.
    if (Length(dir) < 1e-6f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Set before the scene hears of the component, which finds its object through this pointer.
    component->object_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    scene_->OnAttached(ref);
}

}  // namespace anvil
