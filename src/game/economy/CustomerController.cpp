#include "game/economy/CustomerController.h"

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiRect.h"
#include "engine/world/Visuals.h"
#include "game/economy/MoneyHandler.h"
#include "game/presentation/QuietSFX.h"

namespace anvil::game {

void CustomerController::OnCreate() { Instance = this; }

void CustomerController::OnRemove() {
    if (Instance == this) Instance = nullptr;
}

void CustomerController::TapCustomer() {
    SpawnTapCircle();
    currentTapTimerValue = maxTapTimerValue;
    if (MoneyHandler::Instance) MoneyHandler::Instance->IncreaseIncomeByTap();
}

void CustomerController::SpawnTapCircle() {
    if (!tapCirclePrefab || !canvasTransform) return;
    Vec2 pointer = GetScene().GetInput().pointer;
    Vec2 local = canvasTransform->CanvasToLocal(pointer);
    Vec2 canvasPoint = canvasTransform->LocalToCanvas(local);
    GameObject& circle = GetScene().Clone(*tapCirclePrefab, &canvasTransform->Object());
    circle.SetLocalEuler({0, 0, 0});
    if (auto* rect = circle.GetComponent<UiRect>()) rect->SetCanvasPosition(canvasPoint);
}

void CustomerController::OnFixedStep() {
    if (currentTapTimerValue > 0) {
        currentTapTimerValue -= GetScene().GetTime().deltaTime;
        if (characterAnimator) characterAnimator->speed = 1.35f;
    } else {
        if (MoneyHandler::Instance && MoneyHandler::Instance->isIncreasedByTap) MoneyHandler::Instance->DecreaseIncomeByTap();
        if (characterAnimator) characterAnimator->speed = 1.0f;
    }
}

void CustomerController::PlayAnvilParticles() {
    if (particles) particles->Play();
    if (swordAnvilAnimator) swordAnvilAnimator->Play("Jump Scale2", 0, 0);
    if (QuietSFX::Instance) QuietSFX::Instance->PlayAnvilHit();
}

void CustomerController::Describe(Describer& d) {
    d.Field("tapCirclePrefab", tapCirclePrefab);
    d.Field("canvasTransform", canvasTransform);
    d.Field("swordAnvilAnimator", swordAnvilAnimator);
    d.Field("characterAnimator", characterAnimator);
    d.Field("particles", particles);
    d.Field("currentTapTimerValue", currentTapTimerValue);
    d.Field("maxTapTimerValue", maxTapTimerValue);
    d.Op("TapCustomer", [this] { TapCustomer(); });
    d.Op("SpawnTapCircle", [this] { SpawnTapCircle(); });
    d.Op("PlayAnvilParticles", [this] { PlayAnvilParticles(); });
}

}  // namespace anvil::game
