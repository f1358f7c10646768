#include "engine/world/Camera.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace anvil {

void Camera::Describe(Describer& d) {
    d.Field("orthographic", orthographic);
    d.Field("verticalFov", verticalFov);
    d.Field("orthographicSize", orthographicSize);
    d.Field("priority", priority);
    d.Field("lookAt", lookAt);
    d.Field("aspect", aspect);
}

void Camera::OnFrame() {
    if (lookAt) Object().LookAt(lookAt->Position());
}

Camera* ActiveCamera(const Scene& scene) {
    Camera* best = nullptr;
    for (Component* c : scene.LiveComponents()) {
        auto* cam = dynamic_cast<Camera*>(c);
        if (cam && cam->IsActiveAndEnabled() && (!best || cam->priority > best->priority)) best = cam;
    }
    return best;
}

}  // namespace anvil
