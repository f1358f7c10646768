#pragma once
// Keeps a camera's view fitted to the screen's shape. The view was authored
// for `DefaultResolution`; on another shape `WidthOrHeight` 0 keeps the
// authored width in view, 1 the authored height, and values between blend.
// With `expandWhenWider`, a screen wider than the reference keeps the
// authored height whatever `WidthOrHeight` says, so a desktop window shows
// more of the room at the sides instead of cutting its top and bottom.
#include <cstdint>

#include "engine/Math.h"
#include "engine/scene/Component.h"
#include "game/common/ForgottenOnCopy.h"

namespace anvil {
class Camera;
struct Screen;
}

namespace anvil::game {

class CameraWidth : public ComponentOf<CameraWidth> {
public:
    static constexpr std::string_view kTypeName = "CameraWidth";

    Vec2 DefaultResolution{720, 1280};
    float WidthOrHeight = 0;
    bool expandWhenWider = false;
    Camera* componentCamera = nullptr;
    float initialSize = 0;
    float targetAspect = 0;
    float initialFov = 0;
    float horizontalFov = 0;

    // The vertical field of view, in degrees, that spans `hFovInDeg` across
    // at `aspectRatio` (width / height).
    static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

    void OnFirstFrame() override;
    void OnFrame() override;
    static void Bind(Binder<CameraWidth> b);

private:
    // The last CalcVerticalFov worked out, and what from: the screen's shape rarely changes.
    struct FittedFov {
        float horizontalFov = 0, aspect = 0, verticalFov = 0;
        bool known = false;
    };
    float FittedVerticalFov(float aspect);
    FittedFov fitted_;
    // The value last written and what it was worked out from (floats as
    // their bits).
    struct Fit {
        uint32_t value = 0;
        int width = 0, height = 0;
        bool orthographic = false, expandWhenWider = false;
        uint32_t widthOrHeight = 0, initialSize = 0, targetAspect = 0, initialFov = 0, horizontalFov = 0;
        bool operator==(const Fit&) const = default;
    };
    Fit FitNow(const Screen& screen, float fitted) const;
    // Out of line, so a frame with nothing to do is only the compare.
    [[gnu::noinline]] void Refit(const Screen& screen, float& fitted);
    ForgottenOnCopy<Fit> written_;
};

}  // namespace anvil::game
