/*
 * Drives two independent effects: OnFrame reads the light's brightness from the curve at
 * currentTime and then advances that time, while Sparks loops as a routine with its own random
 * waits. Each effect does nothing while the objects it needs are unset.
 */
#include "game/presentation/FurnaceLightController.h"

#include "engine/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/world/Visuals.h"

namespace anvil::game {

void FurnaceLightController::OnFirstFrame() {
    furnaceLight = Object().GetComponent<PointLight>();
    totalTime = lightIntensity.LastTime();
    StartRoutine(Sparks());
}

void FurnaceLightController::OnFrame() {
    if (furnaceLight) furnaceLight->intensity = lightIntensity.Evaluate(currentTime) * lightCoefficient;
    const float next = currentTime + GetScene().GetTime().deltaTime;
    // The overshoot is dropped, not carried into the next cycle. With a length of 0 the time stays
    // at 0, so the light holds the curve's first value.
    currentTime = next >= totalTime ? 0 : next;
}

Routine FurnaceLightController::Sparks() {
    for (;;) {
        // The upper bound of the draw is exclusive, hence the + 1 that lets 19 come up.
        const int wait = GetScene().GetRandom().RandInt(kSparkWaitMin, kSparkWaitMax + 1);
        co_await WaitSeconds{static_cast<float>(wait)};
        if (particles && particlesParent) GetScene().Clone(*particles, particlesParent);
    }
}

void FurnaceLightController::Bind(Binder<FurnaceLightController> b) {
    b.Field("currentTime", &FurnaceLightController::currentTime);
    b.Field("totalTime", &FurnaceLightController::totalTime);
    b.Field("lightCoefficient", &FurnaceLightController::lightCoefficient);
    b.Field("furnaceLight", &FurnaceLightController::furnaceLight);
    b.Field("particles", &FurnaceLightController::particles);
    b.Field("particlesParent", &FurnaceLightController::particlesParent);
}

}  // namespace anvil::game
