/*
 * Fits the camera by rewriting its orthographic size or vertical field of view, whichever its mode
 * uses. OnFirstFrame stores the authored values, and each fit is worked out from those, never from
 * the previous result, so errors do not build up. OnFrame compares the current inputs with the
 * last fit and calls Refit only on a difference.
 */
#include "game/presentation/CameraWidth.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/world/Camera.h"

namespace anvil::game {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
// Comparing bits makes a NaN equal to itself, so it does not force a refit on every frame.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
}  // namespace

float CameraWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
    // The tangent of half the angle is proportional to half the view's extent, so that is what the
    // aspect divides. For 90 degrees across at aspect 2: tan 45 is 1, halved 0.5, whose arctangent
    // doubled is about 53.1 degrees.
    return 2 * std::atan(std::tan(hFovInDeg * 0.017453292f / 2) / aspectRatio) * 57.29578f;
}

void CameraWidth::OnFirstFrame() {
    componentCamera = Object().GetComponent<Camera>();
    if (!componentCamera) return;
    initialSize = componentCamera->orthographicSize;
    initialFov = componentCamera->verticalFov;
    targetAspect = DefaultResolution.x / DefaultResolution.y;
    // The inverted aspect makes the same formula run the other way, from vertical to horizontal.
    // At 720 by 1280 the aspect is 0.5625, and 60 degrees vertical gives about 36 across.
    horizontalFov = CalcVerticalFov(initialFov, 1 / targetAspect);
}

void CameraWidth::OnFrame() {
    if (!componentCamera) return;
    const Screen& screen = Object().GetScene().GetScreen();
    float& fitted = componentCamera->orthographic ? componentCamera->orthographicSize : componentCamera->verticalFov;
    // The screen's shape and the fields rarely change; while they and the
    // camera's value stay as last written, there is nothing to redo.
    if (written_.last == FitNow(screen, fitted)) return;
    Refit(screen, fitted);
}

void CameraWidth::Refit(const Screen& screen, float& fitted) {
    const float aspect = screen.Aspect();
    // With reference aspect 0.5625 and authored size 5, a screen of aspect 0.45 gets 5 x 0.5625 /
    // 0.45 = 6.25 at blend 0 and stays at 5 at blend 1.
    const float blend = expandWhenWider && aspect > targetAspect ? 1.0f : WidthOrHeight;
    if (componentCamera->orthographic)
        fitted = Lerp(initialSize * targetAspect / aspect, initialSize, blend);
    else
        fitted = Lerp(FittedVerticalFov(aspect), initialFov, blend);
    // Recorded after the write, so the new value is part of the record. If other code then changes
    // the camera's value, the next compare fails and the fit is applied again.
    written_.last = FitNow(screen, fitted);
}

CameraWidth::Fit CameraWidth::FitNow(const Screen& screen, float fitted) const {
    return {Bits(fitted), screen.width, screen.height, componentCamera->orthographic, expandWhenWider,
            Bits(WidthOrHeight), Bits(initialSize), Bits(targetAspect), Bits(initialFov), Bits(horizontalFov)};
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
