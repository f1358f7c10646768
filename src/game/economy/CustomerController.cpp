/*
 * Runs the tap boost as a countdown. TapCustomer refills the timer and asks MoneyHandler to raise
 * the income; OnFixedStep drains the timer and, once it is empty, has the raise taken back and
 * returns the character animation to normal speed. PlayAnvilParticles stands apart from the timer
 * and fires the effects of one anvil hit.
 */
#include "game/economy/CustomerController.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiRect.h"
#include "engine/world/Visuals.h"
#include "game/economy/MoneyHandler.h"
#include "game/economy/TapCircle.h"
#include "game/presentation/QuietSFX.h"

namespace anvil::game {

void CustomerController::TapCustomer() {
    SpawnTapCircle();
    // Refilled, not added to: a tap with 0.5 s left puts the timer back at 2 s, so quick taps
    // never stack up a longer boost.
    currentTapTimerValue = maxTapTimerValue;
    if (MoneyHandler::Instance) MoneyHandler::Instance->IncreaseIncomeByTap();
}

void CustomerController::SpawnTapCircle() {
    if (!tapCirclePrefab || !canvasTransform) return;
    SpawnTapCircleAtPointer(GetScene(), *tapCirclePrefab, *canvasTransform);
}

void CustomerController::OnFixedStep() {
    if (currentTapTimerValue > 0) {
        // The step that takes the timer to 0 or below still runs at the boosted speed; the next
        // step ends the boost.
        currentTapTimerValue -= GetScene().GetTime().deltaTime;
        if (characterAnimator) characterAnimator->SetSpeed(1.35f);
    } else {
        // This branch runs on each step without a boost, so the flag limits the decrease to an
        // income that a tap has raised.
        if (MoneyHandler::Instance && MoneyHandler::Instance->isIncreasedByTap) MoneyHandler::Instance->DecreaseIncomeByTap();
        if (characterAnimator) characterAnimator->SetSpeed(1.0f);
    }
}

void CustomerController::PlayAnvilParticles() {
    if (particles) particles->Play();
    if (swordAnvilAnimator) swordAnvilAnimator->Play("Jump Scale2", 0, 0);
    if (QuietSFX::Instance) QuietSFX::Instance->PlayAnvilHit();
}

void CustomerController::Bind(Binder<CustomerController> b) {
    b.Field("tapCirclePrefab", &CustomerController::tapCirclePrefab);
    b.Field("canvasTransform", &CustomerController::canvasTransform);
    b.Field("swordAnvilAnimator", &CustomerController::swordAnvilAnimator);
    b.Field("characterAnimator", &CustomerController::characterAnimator);
    b.Field("particles", &CustomerController::particles);
    b.Field("currentTapTimerValue", &CustomerController::currentTapTimerValue);
    b.Field("maxTapTimerValue", &CustomerController::maxTapTimerValue);
    b.Op("TapCustomer", &CustomerController::TapCustomer);
    b.Op("SpawnTapCircle", &CustomerController::SpawnTapCircle);
    b.Op("PlayAnvilParticles", &CustomerController::PlayAnvilParticles);
}

}  // namespace anvil::game
