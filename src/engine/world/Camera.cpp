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
    if (!lookAt) return;
    GameObject& eye = Object();
    const Vec3 along = lookAt->Position() - eye.Position();
    if (Length(along) >= 1e-6f) eye.SetRotation(look_.Along(along));
}

Camera* ActiveCamera(const Scene& scene) {
    Camera* best = nullptr;
    for (Component* c : scene.LiveComponents()) {
        auto* cam = ExactlyA<Camera>(c);
        if (cam && cam->IsActiveAndEnabled() && (!best || cam->priority > best->priority)) best = cam;
    }
    return best;
}

std::optional<Vec2> ViewportPoint(const Camera& camera, Vec3 world, float aspect) {
    const GameObject& eye = camera.Object();
    Vec3 v = Mat4::TRS(eye.Position(), eye.Rotation(), {1, 1, 1}).AffineInverse().TransformPoint(world);
    if (v.z < camera.nearPlane || v.z > camera.farPlane) return std::nullopt;
    Mat4 lens = camera.orthographic ? Mat4::Orthographic(camera.orthographicSize, aspect, camera.nearPlane, camera.farPlane)
                                    : Mat4::Perspective(camera.verticalFov, aspect, camera.nearPlane, camera.farPlane);
    Vec3 ndc = lens.Project(v);
    return Vec2{ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f};
}

}  // namespace anvil
