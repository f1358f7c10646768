#pragma once
// The customer at the anvil: taps keep a 2 s boost timer full and raise the
// income by a fifth while it runs; the smith works faster meanwhile.
#include "engine/scene/Component.h"

namespace anvil {
class Animator;
class ParticleBurst;
class UiRect;
}  // namespace anvil

namespace anvil::game {

class CustomerController : public ComponentOf<CustomerController> {
public:
    static constexpr std::string_view kTypeName = "CustomerController";
    static inline CustomerController* Instance = nullptr;

    GameObject* tapCirclePrefab = nullptr;
    UiRect* canvasTransform = nullptr;
    Animator* swordAnvilAnimator = nullptr;
    Animator* characterAnimator = nullptr;
    ParticleBurst* particles = nullptr;
    float currentTapTimerValue = 0;
    float maxTapTimerValue = 2;

    // A tap on the customer.
    void TapCustomer();
    void SpawnTapCircle();
    void PlayAnvilParticles();

    void OnFixedStep() override;
    static void Bind(Binder<CustomerController> b);
};

}  // namespace anvil::game
