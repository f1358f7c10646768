#pragma once
// The rectangle of an interface object. The object's local position (x, y)
// is the offset of the pivot from the anchor point in canvas units, y down;
// its local scale (x, y) scales the rect, and everything under it, about the
// pivot. On an axis that stretches, the rect spans the parent's rect less the
// insets, and the position shifts it. What reads the rect's place on the
// canvas brings the scene's layouts up to date first.
#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiFrame.h"

namespace anvil {

class UiRect final : public ComponentOf<UiRect> {
public:
    static constexpr std::string_view kTypeName = "UiRect";

    Vec2 anchor{0.5f, 0.5f};  // point of the parent's rect, 0..1
    Vec2 pivot{0.5f, 0.5f};   // point of this rect, 0..1
    float width = 100;
    float height = 100;
    bool stretchWidth = false;
    bool stretchHeight = false;
    float left = 0, top = 0, right = 0, bottom = 0;  // insets from the parent's edges when stretching

    UiRect() = default;
    UiRect(Vec2 anchor, Vec2 pivot, Vec2 size) : anchor(anchor), pivot(pivot), width(size.x), height(size.y) {}
    // Fills the parent's rect less the insets, on both axes.
    static UiRect Stretched(float left = 0, float top = 0, float right = 0, float bottom = 0);

    void SetSize(Vec2 size) {
        width = size.x;
        height = size.y;
    }
    // The unscaled size, with stretching resolved.
    Vec2 Size() const;

    CanvasRect WorldRect() const;
    // Relative to the pivot, in the rect's unscaled units.
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;
    Vec2 LocalToCanvas(Vec2 localPoint) const;
    // Moves the object so its pivot lands on `canvasPoint`.
    void SetCanvasPosition(Vec2 canvasPoint);

    static void Bind(Binder<UiRect> b);

private:
    UiFrame LaidOutFrame() const;
};

}  // namespace anvil
