#include "engine/world/Camera.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/world/ExactType.h"

namespace anvil {

void Camera::Bind(Binder<Camera> b) {
    b.Field("orthographic", &Camera::orthographic);
    b.Field("verticalFov", &Camera::verticalFov);
    b.Field("orthographicSize", &Camera::orthographicSize);
    b.Field("priority", &Camera::priority);
    b.Field("lookAt", &Camera::lookAt);
    b.Field("aspect", &Camera::aspect);
}

void Camera::OnFrame() {
    if (lookAt) Object().LookAt(lookAt->Position());
}

Camera* ActiveCamera(const Scene& scene) {
    Camera* best = nullptr;
    for (Component* c : scene.LiveComponents()) {
        auto* cam = ExactlyA<Camera>(c);
        if (cam && cam->IsActiveAndEnabled() && (!best || cam->priority > best->priority)) best = cam;
    }
    return best;
}

}  // namespace anvil
