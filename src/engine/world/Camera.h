#pragma once
// A camera (the "lens" of a virtual camera): perspective with a vertical
// field of view, or orthographic with a size. The active camera with the
// highest priority is what the window draws. When `lookAt` is set the camera
// turns toward it every frame.
#include <optional>

#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace anvil {

class Camera : public ComponentOf<Camera> {
public:
    static constexpr std::string_view kTypeName = "Camera";
    bool orthographic = false;
    float verticalFov = 60.0f;   // degrees
    float orthographicSize = 5;  // half the view height
    float nearPlane = 0.1f;
    float farPlane = 500.0f;
    int priority = 0;
    GameObject* lookAt = nullptr;
    float aspect = 720.0f / 1280.0f;  // width / height of the output, set by the renderer's owner
    Color clear{0.07f, 0.06f, 0.08f, 1};

    static void Bind(Binder<Camera> b);
    void OnFrame() override;

private:
    KeptLookRotation look_;
};

// The camera the window draws: the active one with the highest priority.
Camera* ActiveCamera(const Scene& scene);

// What the renderer needs of the camera: where it stands and its lens.
CameraView ViewOf(const Camera& camera);

// Where a world point falls in the camera's picture of the given width/height
// ratio, as fractions of its width and height from the top-left corner; none
// when the point is before the near plane or beyond the far one.
std::optional<Vec2> ViewportPoint(const Camera& camera, Vec3 world, float aspect);

}  // namespace anvil
