/*
 * Smooths the point being looked at, not the rotation itself, so the turn follows from where that
 * point has moved.
 */
#include "game/presentation/LookAtTarget.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace anvil::game {

void LookAtTarget::OnFrame() {
    if (!_target) return;
    // At speed 0.5 a frame of 0.02 s closes 1% of the gap. The clamp keeps a long frame from
    // overshooting the target.
    const float step = std::clamp(GetScene().GetTime().deltaTime * _speed, 0.0f, 1.0f);
    _lookAtTarget += (_target->Position() - _lookAtTarget) * step;
    GameObject& self = Object();
    const Vec3 along = _lookAtTarget - self.Position();
    // A point on top of the object gives no direction, so the last rotation stays.
    if (Length(along) < 1e-6f) return;
    self.SetRotation(look_.Along(along));
}

void LookAtTarget::Bind(Binder<LookAtTarget> b) {
    b.Field("_target", &LookAtTarget::_target);
    b.Field("_speed", &LookAtTarget::_speed);
    b.FieldOf("_lookAtTargetX", [](LookAtTarget& l) -> auto& { return l._lookAtTarget.x; });
    b.FieldOf("_lookAtTargetY", [](LookAtTarget& l) -> auto& { return l._lookAtTarget.y; });
    b.FieldOf("_lookAtTargetZ", [](LookAtTarget& l) -> auto& { return l._lookAtTarget.z; });
}

}  // namespace anvil::game
