#pragma once
// The furnace's light flickers along `lightIntensity`, a cycle that starts
// again from 0 once it has run its length, and every 7 to 19 whole seconds a
// burst of sparks is cloned from `particles` under `particlesParent`.
#include "engine/scene/Component.h"
#include "game/common/CostCurve.h"

namespace anvil {
class PointLight;
}

namespace anvil::game {

class FurnaceLightController : public ComponentOf<FurnaceLightController> {
public:
    static constexpr std::string_view kTypeName = "FurnaceLightController";
    static inline FurnaceLightController* Instance = nullptr;

    static constexpr int kSparkWaitMin = 7;   // seconds, inclusive
    static constexpr int kSparkWaitMax = 19;  // seconds, inclusive

    CostCurve lightIntensity;  // intensity over seconds of one cycle
    float currentTime = 0;
    float totalTime = 0;  // the time of the curve's last key
    float lightCoefficient = 1;
    PointLight* furnaceLight = nullptr;
    GameObject* particles = nullptr;  // template of one burst
    GameObject* particlesParent = nullptr;

    void OnFirstFrame() override;
    void OnFrame() override;
    static void Bind(Binder<FurnaceLightController> b);

private:
    Routine Sparks();
};

}  // namespace anvil::game
