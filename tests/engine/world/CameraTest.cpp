/*
 * Compares two separate ways of finding where a world point falls in the picture: ViewportPoint,
 * which works from the Camera component, and WorldProjection, which works from a CameraView filled
 * in by hand from the same camera. The test runs once per lens, perspective and orthographic.
 */
#include "engine/world/Camera.h"

#include <gtest/gtest.h>

#include "engine/render/WorldPass.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFixture.h"

namespace anvil {
namespace {

// What points at a world object (the tutorial's arrows) must find it where the
// picture shows it: the camera's viewport point and the renderer's projection agree.
class ViewportPointTest : public testing::SceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ViewportPointTest, FallsWhereTheRendererDrawsThePoint) {
    const bool orthographic = GetParam();
    GameObject& eye = scene.CreateObject("Eye");
    eye.SetLocalPosition({0.5f, 2.6f, -3.6f});
    eye.LookAt({0, -0.9f, 4.6f});
    auto& camera = eye.AddComponent<Camera>();
    camera.orthographic = orthographic;
    camera.verticalFov = 60;
    camera.orthographicSize = 4;

    CameraView view;
    // Inverting the eye's placement gives the transform from world space into the camera's space.
    view.view = Mat4::TRS(eye.Position(), eye.Rotation(), {1, 1, 1}).AffineInverse();
    view.orthographic = orthographic;
    view.verticalFov = camera.verticalFov;
    view.orthoSize = camera.orthographicSize;
    view.nearPlane = camera.nearPlane;
    view.farPlane = camera.farPlane;
    const float width = 540, height = 960;
    WorldProjection projection(view, {0, 0, width, height});

    for (Vec3 point : {Vec3{1.25f, 1.72f, 4.2f}, Vec3{-1.05f, 0.3f, 4.6f}, Vec3{0, 3, 8}}) {
        std::optional<Vec2> seen = ViewportPoint(camera, point, width / height);
        std::optional<ProjectedPoint> drawn = projection.ProjectWorld(point);
        // Both results are optional, so the test stops here rather than read an empty one.
        ASSERT_TRUE(seen && drawn);
        // The viewport point is a fraction of the picture and needs the size in pixels to match
        // the screen position.
        EXPECT_NEAR(seen->x * width, drawn->screen.x, 0.01f);
        EXPECT_NEAR(seen->y * height, drawn->screen.y, 0.01f);
    }
    // The eye at z = -3.6 looks towards growing z, so z = -10 lies behind it and gives no point
    // with either lens.
    EXPECT_FALSE(ViewportPoint(camera, {0.5f, 2.6f, -10}, width / height)) << "behind the camera";
}

INSTANTIATE_TEST_SUITE_P(Lenses, ViewportPointTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Orthographic" : "Perspective"; });

}  // namespace
}  // namespace anvil
