/*
 * Plays a randomly picked flying animation on a new popup and schedules the popup's removal, which
 * happens even when it has no animator.
 */
#include "game/economy/CurrencyPopup.h"

#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"

namespace anvil::game {

void CurrencyPopup::OnCreate() { animator = Object().GetComponent<Animator>(); }

void CurrencyPopup::OnFirstFrame() {
    int n = GetScene().GetRandom().RandInt(1, 4);
    // A draw of 3 plays "CurrencyFlying3", so the animator needs a state for each number that can
    // be drawn.
    if (animator) animator->Play("CurrencyFlying" + std::to_string(n), 0, 0);
    GetScene().Remove(Object(), 8.0f);
}

void CurrencyPopup::Bind(Binder<CurrencyPopup> b) {
    b.Field("currencyText", &CurrencyPopup::currencyText);
    b.Field("animator", &CurrencyPopup::animator);
}

}  // namespace anvil::game
