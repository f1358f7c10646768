#pragma once
// Where an interface object sits on the canvas. A frame maps the object's
// local space (canvas units relative to its pivot, before scaling) to the
// canvas: canvas = origin + scale * local. Rotation plays no part.
#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace anvil {

class GameObject;
class Scene;
class UiRect;

struct UiFrame {
    CanvasRect local;     // the unscaled rect in local space
    Vec2 origin;          // canvas position of the local origin (the pivot)
    Vec2 scale{1, 1};     // product of the scales down to this object

    Vec2 ToCanvas(Vec2 localPoint) const {
        return {origin.x + scale.x * localPoint.x, origin.y + scale.y * localPoint.y};
    }
    // A zero scale collapses the axis; its local coordinate reads 0.
    Vec2 ToLocal(Vec2 canvasPoint) const {
        return {scale.x != 0 ? (canvasPoint.x - origin.x) / scale.x : 0,
                scale.y != 0 ? (canvasPoint.y - origin.y) / scale.y : 0};
    }
    // The rect as drawn: scaled about the pivot.
    CanvasRect World() const;
};

// The whole canvas of `size` canvas units, with its local origin at `pivot`
// (0..1 of the canvas).
UiFrame CanvasFrame(Vec2 size, Vec2 pivot = {0, 0});
// The canvas as the scene's screen shapes it (CanvasFit).
UiFrame CanvasFrame(const Scene& scene, Vec2 pivot = {0, 0});

// The frame of `rect` inside `parent`, with the given offset of its pivot
// from its anchor point and its own scale.
UiFrame PlaceChild(const UiFrame& parent, const UiRect& rect, Vec2 position, Vec2 scale);
// The same with the offset and scale of the rect's object.
UiFrame ChildFrame(const UiFrame& parent, const UiRect& rect);

// Through the parents: an object with a Canvas is the whole canvas, and so is
// one without a UiRect.
UiFrame FrameOf(const GameObject& object);

bool Contains(const CanvasRect& rect, Vec2 point);
CanvasRect Intersect(const CanvasRect& a, const CanvasRect& b);  // empty (w or h 0) when apart
bool Overlaps(const CanvasRect& a, const CanvasRect& b);

}  // namespace anvil
