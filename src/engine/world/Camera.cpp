/*
 * Turns a camera toward its target, chooses which camera is in force and turns its settings into
 * the view the renderer takes. ViewportPoint goes through the same ViewOf as the drawn frame, so
 * both share one lens.
 */
#include "engine/world/Camera.h"

#include "engine/render/WorldPass.h"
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
    // With the target practically at the eye there is no direction to look along, so the last
    // rotation stays.
    if (Length(along) >= 1e-6f) eye.SetRotation(look_.Along(along));
}

Camera* ActiveCamera(const Scene& scene) {
    Camera* best = nullptr;
    for (Component* c : scene.LiveComponents()) {
        auto* cam = ExactlyA<Camera>(c);
        // The strict comparison leaves a tie with the camera met first.
        if (cam && cam->IsActiveAndEnabled() && (!best || cam->priority > best->priority)) best = cam;
    }
    return best;
}

CameraView ViewOf(const Camera& camera) {
    const GameObject& eye = camera.Object();
    CameraView view;
    // Scale is fixed at one, so scaling the object cannot distort the view; the inverse takes
    // world space to camera space.
    view.view = Mat4::TRS(eye.Position(), eye.Rotation(), {1, 1, 1}).AffineInverse();
    view.orthographic = camera.orthographic;
    view.verticalFov = camera.verticalFov;
    view.orthoSize = camera.orthographicSize;
    view.nearPlane = camera.nearPlane;
    view.farPlane = camera.farPlane;
    view.clear = camera.clear;
    return view;
}

std::optional<Vec2> ViewportPoint(const Camera& camera, Vec3 world, float aspect) {
    // A picture one unit high and `aspect` wide, so the point comes out in fractions.
    std::optional<ProjectedPoint> seen = WorldProjection(ViewOf(camera), {0, 0, aspect, 1}).ProjectWorld(world);
    if (!seen) return std::nullopt;
    // At aspect 0.5, a screen x of 0.25 is halfway across and comes out as 0.5.
    return Vec2{seen->screen.x / aspect, seen->screen.y};
}

}  // namespace anvil
