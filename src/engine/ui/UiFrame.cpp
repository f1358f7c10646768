/*
 * Works out where interface objects lie on the canvas, by composing frames from the canvas
 * downward. CanvasFrame starts the chain, PlaceChild adds one level from a rect's anchors, insets,
 * offset and scale, and FrameOf climbs the parents to do this for a whole branch. Nothing is
 * cached and no layout is run here, so a caller that needs settled rects must bring the layouts up
 * to date first.
 */
#include "engine/ui/UiFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/render/CanvasFit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace anvil {

// A negative scale swaps the two corners, so the result is rebuilt with a non-negative size. With
// origin 100, scale -1, local x 0 and width 50 the corners are 100 and 50, giving x 50 and width
// 50.
CanvasRect UiFrame::World() const {
    Vec2 a = ToCanvas({local.x, local.y});
    Vec2 b = ToCanvas({local.x + local.w, local.y + local.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Local rect and origin shift by opposite amounts, so the canvas covers 0 to size whatever the
// pivot: 1000 wide with pivot 0.5 gives local x -500 and origin 500.
UiFrame CanvasFrame(Vec2 size, Vec2 pivot) {
    UiFrame f;
    f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    f.origin = {pivot.x * size.x, pivot.y * size.y};
    return f;
}

UiFrame CanvasFrame(const Scene& scene, Vec2 pivot) {
    const Screen& screen = scene.GetScreen();
    return CanvasFrame(CanvasFit::For(screen.width, screen.height).CanvasSize(), pivot);
}

namespace {
struct AxisPlacement {
    float size;
    float pivotAt;  // in the parent's local space
};

// Solves one axis, giving the size and the pivot's place. Stretched in a parent from -200 with
// size 400, insets 10 and 30 and pivot 0.5, the size is 360 and the pivot at -200 + 10 + 180 =
// -10. Unstretched with anchor 0.5 it is at 0. The offset is added in both cases.
AxisPlacement PlaceAxis(float parentMin, float parentSize, bool stretch, float insetMin, float insetMax,
                        float anchor, float pivot, float ownSize, float offset) {
    if (stretch) {
        // Insets that together exceed the parent give size 0 instead of a negative one.
        float size = std::max(0.0f, parentSize - insetMin - insetMax);
        return {size, parentMin + insetMin + pivot * size + offset};
    }
    return {ownSize, parentMin + anchor * parentSize + offset};
}
}  // namespace

UiFrame PlaceChild(const UiFrame& parent, const UiRect& rect, Vec2 position, Vec2 scale) {
    const CanvasRect& p = parent.local;
    AxisPlacement x = PlaceAxis(p.x, p.w, rect.stretchWidth, rect.left, rect.right, rect.anchor.x, rect.pivot.x,
                                rect.width, position.x);
    AxisPlacement y = PlaceAxis(p.y, p.h, rect.stretchHeight, rect.top, rect.bottom, rect.anchor.y, rect.pivot.y,
                                rect.height, position.y);
    UiFrame f;
    f.local = {-rect.pivot.x * x.size, -rect.pivot.y * y.size, x.size, y.size};
    // The pivot is mapped with the parent's scale only; the child's own scale acts about that
    // pivot and on what lies under it.
    f.origin = parent.ToCanvas({x.pivotAt, y.pivotAt});
    f.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
    return f;
}

UiFrame ChildFrame(const UiFrame& parent, const UiRect& rect) {
    const GameObject& o = rect.Object();
    Vec3 p = o.LocalPosition();
    Vec3 s = o.LocalScale();
    return PlaceChild(parent, rect, {p.x, p.y}, {s.x, s.y});
}

// The Canvas test comes first, so the climb stops at the nearest canvas, even a nested or disabled
// one. A parent without a UiRect also ends it, and any offset above that parent is ignored.
UiFrame FrameOf(const GameObject& object) {
    const UiRect* rect = object.GetComponent<UiRect>();
    if (object.GetComponent<Canvas>()) return CanvasFrame(object.GetScene(), rect ? rect->pivot : Vec2{0, 0});
    if (!rect) return CanvasFrame(object.GetScene());
    UiFrame parent = object.Parent() ? FrameOf(*object.Parent()) : CanvasFrame(object.GetScene());
    return ChildFrame(parent, *rect);
}

bool Contains(const CanvasRect& r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

// Rects that lie apart would give a negative size, which is cut to 0.
CanvasRect Intersect(const CanvasRect& a, const CanvasRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The comparisons are strict, so rects that share only an edge do not overlap, whereas Contains
// accepts points on the edge.
bool Overlaps(const CanvasRect& a, const CanvasRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace anvil
