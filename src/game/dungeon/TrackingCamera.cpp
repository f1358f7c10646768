#include "game/dungeon/TrackingCamera.h"

#include "engine/scene/GameObject.h"

namespace anvil::game {

void TrackingCamera::OnFrame() {
    if (!target) return;
    Vec3 p = Object().Position();
    const float z = target->Position().z - targetDistance;
    // A still target leaves the camera where it is, not a rounding away from it.
    if (z != p.z) Object().SetPosition({p.x, p.y, z});
}

void TrackingCamera::Bind(Binder<TrackingCamera> b) {
    b.Field("target", &TrackingCamera::target);
    b.Field("targetDistance", &TrackingCamera::targetDistance);
}

}  // namespace anvil::game
