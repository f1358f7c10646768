/*
 * Asks the shared sound player for the window sound, with OnDisable noting the frame so that
 * OnEnable can stay silent on a hide and show within it.
 */
#include "game/presentation/OnWindowAppear.h"

#include "engine/scene/Scene.h"
#include "game/presentation/SFX.h"

namespace anvil::game {

void OnWindowAppear::OnEnable() {
    // The initial UINT64_MAX matches no real frame, so the first enable passes.
    if (hiddenInFrame_ == GetScene().GetTime().frameCount) return;
    if (activateOnEnable && SFX::Instance) SFX::Instance->PlayWindowAppear();
}

void OnWindowAppear::OnDisable() { hiddenInFrame_ = GetScene().GetTime().frameCount; }

void OnWindowAppear::OnFirstFrame() {
    if (activateOnStart && SFX::Instance) SFX::Instance->PlayWindowAppear();
}

void OnWindowAppear::Bind(Binder<OnWindowAppear> b) {
    b.Field("activateOnEnable", &OnWindowAppear::activateOnEnable);
    b.Field("activateOnStart", &OnWindowAppear::activateOnStart);
}

}  // namespace anvil::game
