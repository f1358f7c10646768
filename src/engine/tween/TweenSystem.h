#pragma once
// Runs the scene's tweens after the routines of each frame, and ends an
// object's tweens when it is removed. The free functions tween scene objects.
#include "engine/scene/Scene.h"
#include "engine/tween/TweenRunner.h"

namespace anvil {

class TweenSystem final : public FrameSystem {
public:
    TweenRunner runner;

    void OnTweens(Scene&, float scaledDt) override { runner.Update(scaledDt); }
    void OnObjectRemoved(Scene&, GameObject& object) override { runner.KillOwner(object.Id()); }
    // A tween left running when the scene ends would write into its freed objects.
    void OnSceneCleared(Scene&) override { runner.KillAll(); }
};

TweenRunner& TweensOf(const GameObject& object);

TweenHandle TweenScale(GameObject& object, Vec3 to, float duration, Ease ease = kDefaultEase);
TweenHandle TweenPosition(GameObject& object, Vec3 worldTo, float duration, Ease ease = kDefaultEase);
TweenHandle TweenLocalPosition(GameObject& object, Vec3 to, float duration, Ease ease = kDefaultEase);
// Per-angle Euler interpolation: (0, -720, 0) spins two whole turns.
TweenHandle TweenLocalEuler(GameObject& object, Vec3 toDegrees, float duration, Ease ease = kDefaultEase);
// Shortest way to a world orientation.
TweenHandle TweenRotation(GameObject& object, Quat to, float duration, Ease ease = kDefaultEase);
TweenHandle ShakePosition(GameObject& object, float duration, float strength, float vibrato, float randomness,
                          bool fadeOut);

// Specs for sequences.
TweenSpec LocalPositionSpec(GameObject& object, Vec3 to, float duration, Ease ease = kDefaultEase);
TweenSpec LocalEulerSpec(GameObject& object, Vec3 toDegrees, float duration, Ease ease = kDefaultEase);
TweenSpec ScaleSpec(GameObject& object, Vec3 to, float duration, Ease ease = kDefaultEase);

}  // namespace anvil
