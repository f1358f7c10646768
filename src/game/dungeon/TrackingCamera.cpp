#include "game/dungeon/TrackingCamera.h"

#include "engine/scene/GameObject.h"

namespace anvil::game {

void TrackingCamera::OnFrame() {
    if (!target) return;
    Vec3 p = Object().Position();
    Object().SetPosition({p.x, p.y, target->Position().z - targetDistance});
}

void TrackingCamera::Bind(Binder<TrackingCamera> b) {
    b.Field("target", &TrackingCamera::target);
    b.Field("targetDistance", &TrackingCamera::targetDistance);
}

}  // namespace anvil::game
