#include "engine/tween/TweenSystem.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"

namespace anvil {

namespace {
// The scene last asked about and its tween system: finding it casts through
// every system added before it, and game code starts tweens by the thousand.
// A scene only ever gains systems, so its first tween system stays its first;
// the pair is forgotten when that scene is cleared (which its end includes) or
// when the system goes.
struct Lookup {
    const Scene* scene = nullptr;
    TweenSystem* system = nullptr;
};
Lookup g_lastLookup;
}  // namespace

TweenSystem::~TweenSystem() {
    if (g_lastLookup.system == this) g_lastLookup = {};
}

void TweenSystem::OnSceneCleared(Scene& scene) {
    runner.KillAll();
    if (g_lastLookup.scene == &scene) g_lastLookup = {};
}

TweenRunner& TweensOf(const GameObject& object) {
    const Scene& scene = object.GetScene();
    if (g_lastLookup.scene != &scene) {
        auto* system = scene.FindSystem<TweenSystem>();
        if (!system) throw std::logic_error("the scene has no tween system");
        g_lastLookup = {&scene, system};
    }
    return g_lastLookup.system->runner;
}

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
    return TweensOf(o).Shake(o.Id(), [&o] { return o.LocalPosition(); }, [&o](Vec3 v) { o.SetLocalPosition(v); },
                             duration, strength, vibrato, randomness, fadeOut, o.GetScene().GetRandom());
}

}  // namespace anvil
