#include "game/presentation/CameraWidth.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/world/Camera.h"

namespace anvil::game {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

float CameraWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
    return 2 * std::atan(std::tan(hFovInDeg * 0.017453292f / 2) / aspectRatio) * 57.29578f;
}

void CameraWidth::OnFirstFrame() {
    componentCamera = Object().GetComponent<Camera>();
    if (!componentCamera) return;
    initialSize = componentCamera->orthographicSize;
    initialFov = componentCamera->verticalFov;
    targetAspect = DefaultResolution.x / DefaultResolution.y;
    horizontalFov = CalcVerticalFov(initialFov, 1 / targetAspect);
}

void CameraWidth::OnFrame() {
    if (!componentCamera) return;
    const float aspect = GetScene().GetScreen().Aspect();
    const float blend = expandWhenWider && aspect > targetAspect ? 1.0f : WidthOrHeight;
    if (componentCamera->orthographic)
        componentCamera->orthographicSize = Lerp(initialSize * targetAspect / aspect, initialSize, blend);
    else
        componentCamera->verticalFov = Lerp(FittedVerticalFov(aspect), initialFov, blend);
}

float CameraWidth::FittedVerticalFov(float aspect) {
    if (!fitted_.known || fitted_.horizontalFov != horizontalFov || fitted_.aspect != aspect)
        fitted_ = {horizontalFov, aspect, CalcVerticalFov(horizontalFov, aspect), true};
    return fitted_.verticalFov;
}

void CameraWidth::Bind(Binder<CameraWidth> b) {
    b.FieldOf("DefaultResolutionX", [](CameraWidth& c) -> auto& { return c.DefaultResolution.x; });
    b.FieldOf("DefaultResolutionY", [](CameraWidth& c) -> auto& { return c.DefaultResolution.y; });
    b.Field("WidthOrHeight", &CameraWidth::WidthOrHeight);
    b.Field("expandWhenWider", &CameraWidth::expandWhenWider);
    b.Field("componentCamera", &CameraWidth::componentCamera);
    b.Field("initialSize", &CameraWidth::initialSize);
    b.Field("targetAspect", &CameraWidth::targetAspect);
    b.Field("initialFov", &CameraWidth::initialFov);
    b.Field("horizontalFov", &CameraWidth::horizontalFov);
}

}  // namespace anvil::game
