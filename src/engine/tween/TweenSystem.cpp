/*
 * Tweens a scene object's transform by pairing a getter with a setter for the runner to drive. The
 * functions that start a tween find the runner of the object's scene through TweensOf and register
 * under the object's Id, the key by which TweenSystem kills its tweens on removal. The Spec
 * functions only build a description for a sequence: they start nothing and need no tween system.
 */
#include "engine/tween/TweenSystem.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"

namespace anvil {

TweenRunner& TweensOf(const GameObject& object) {
    auto* system = object.GetScene().FindSystem<TweenSystem>();
    // Thrown before anything is started, so a failed call leaves no tween behind.
    if (!system) throw std::logic_error("the scene has no tween system");
    return system->runner;
}

// The lambdas hold the object by reference and the spec is given no owner id, so whoever starts it
// must tie it to the object's life.
TweenSpec ScaleSpec(GameObject& o, Vec3 to, float duration, Ease ease) {
    return Vec3Tween([&o] { return o.LocalScale(); }, [&o](Vec3 v) { o.SetLocalScale(v); }, to, duration, ease);
}

TweenSpec LocalPositionSpec(GameObject& o, Vec3 to, float duration, Ease ease) {
    return Vec3Tween([&o] { return o.LocalPosition(); }, [&o](Vec3 v) { o.SetLocalPosition(v); }, to, duration, ease);
}

TweenSpec LocalEulerSpec(GameObject& o, Vec3 to, float duration, Ease ease) {
    return Vec3Tween([&o] { return o.LocalEuler(); }, [&o](Vec3 v) { o.SetLocalEuler(v); }, to, duration, ease);
}

TweenHandle TweenScale(GameObject& o, Vec3 to, float duration, Ease ease) {
    return TweensOf(o).Start(o.Id(), ScaleSpec(o, to, duration, ease));
}

TweenHandle TweenPosition(GameObject& o, Vec3 to, float duration, Ease ease) {
    return TweensOf(o).TweenVec3(o.Id(), [&o] { return o.Position(); }, [&o](Vec3 v) { o.SetPosition(v); }, to,
                                 duration, ease);
}

TweenHandle TweenLocalPosition(GameObject& o, Vec3 to, float duration, Ease ease) {
    return TweensOf(o).Start(o.Id(), LocalPositionSpec(o, to, duration, ease));
}

TweenHandle TweenLocalEuler(GameObject& o, Vec3 to, float duration, Ease ease) {
    return TweensOf(o).Start(o.Id(), LocalEulerSpec(o, to, duration, ease));
}

TweenHandle TweenRotation(GameObject& o, Quat to, float duration, Ease ease) {
    return TweensOf(o).TweenQuat(o.Id(), [&o] { return o.Rotation(); }, [&o](Quat q) { o.SetRotation(q); }, to,
                                 duration, ease);
}

TweenHandle ShakePosition(GameObject& o, float duration, float strength, float vibrato, float randomness, bool fadeOut) {
    // The shake works on the local position, so the object still follows a moving parent, and it
    // draws on the scene's own random source.
    return TweensOf(o).Shake(o.Id(), [&o] { return o.LocalPosition(); }, [&o](Vec3 v) { o.SetLocalPosition(v); },
                             duration, strength, vibrato, randomness, fadeOut, o.GetScene().GetRandom());
}

}  // namespace anvil
