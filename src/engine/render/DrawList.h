#pragma once
// One frame's worth of things to draw, filled by the scene and turned into
// pixels by the Renderer. Plain data only.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Picture.h"

namespace anvil {

// The interface is laid out on this reference canvas; the renderer scales it
// to fit the output.
inline constexpr float kCanvasWidth = 720.0f;
inline constexpr float kCanvasHeight = 1280.0f;

// Unit sized, centred on the origin: the box is 1 x 1 x 1, the cylinder and
// capsule are 2 high along y with radius 0.5, the sphere has radius 0.5.
enum class SolidShape { Box, Cylinder, Sphere, Capsule };

struct SolidDraw {
    SolidShape shape = SolidShape::Box;
    Mat4 world;
    Color color;
};

// Text floating in the world, always facing the camera.
struct WorldTextDraw {
    Vec3 position;
    std::string text;
    float size = 0.5f;  // world units high
    Color color;
};

// A small camera-facing square.
struct ParticleDraw {
    Vec3 position;
    float size = 0.1f;  // world units across
    Color color;
};

struct CameraView {
    Mat4 view;  // world -> camera: x right, y up, +z forward
    bool orthographic = false;
    float verticalFov = 60.0f;  // degrees, perspective only
    float orthoSize = 5.0f;     // half the view height in world units, orthographic only
    float nearPlane = 0.1f;
    float farPlane = 500.0f;
    Color clear{0.1f, 0.1f, 0.12f, 1.0f};
};

struct LightingDraw {
    Vec3 directionalDir{0, -1, 0};  // the way the light travels
    Color directional{0.8f, 0.8f, 0.8f, 1.0f};
    Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
    Vec3 pointPosition;
    Color pointColor{1, 1, 1, 1};
    float pointIntensity = 0;  // 0 switches the point light off
    float pointRange = 10;     // no light beyond this distance
    friend bool operator==(const LightingDraw&, const LightingDraw&) = default;
};

enum class FillMethod { Horizontal, Radial360 };

// A rectangle of the canvas: origin top-left, y down, canvas units.
struct CanvasRect {
    float x = 0, y = 0, w = 0, h = 0;
    friend constexpr bool operator==(CanvasRect, CanvasRect) = default;
};

struct UiRectDraw {
    float x = 0, y = 0, w = 0, h = 0;
    Color color;
    // Fraction shown: Horizontal grows from the left edge, Radial360 sweeps
    // clockwise from the top around the rect's centre.
    float fill = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    float cornerRadius = 0;
    // When set, the picture is drawn in the rect in place of a plain fill,
    // each shape's colour multiplied by `color`. Not owned.
    const Picture* picture = nullptr;
    std::optional<CanvasRect> clip;
    friend bool operator==(const UiRectDraw&, const UiRectDraw&) = default;
};

struct UiTextDraw {
    enum Align { Left, Centre, Right };
    float x = 0, y = 0, w = 0, h = 0;
    std::string text;  // UTF-8; lines wrap at the rect's width and at '\n'
    float fontSize = 32;  // canvas units
    // The size the text is rendered at before it is scaled to fontSize, so
    // that a growing or shrinking text keeps one rendering (0: fontSize).
    // Lines wrap as they would at this size.
    float renderFontSize = 0;
    Color color;
    Align align = Left;
    bool bold = false;
    std::optional<CanvasRect> clip;
    friend bool operator==(const UiTextDraw&, const UiTextDraw&) = default;
};

using UiItem = std::variant<UiRectDraw, UiTextDraw>;

struct DrawList {
    CameraView camera;
    LightingDraw light;
    std::vector<SolidDraw> solids;
    std::vector<WorldTextDraw> worldTexts;
    std::vector<ParticleDraw> particles;
    std::vector<UiItem> ui;  // in draw order

    // Empties the lists but keeps their storage for the next frame.
    void Clear() {
        solids.clear();
        worldTexts.clear();
        particles.clear();
        ui.clear();
    }
};

}  // namespace anvil
