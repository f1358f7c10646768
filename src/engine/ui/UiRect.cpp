/*
 * Answers questions about a rect's place on the canvas and moves its object to a canvas point. The
 * readers go through LaidOutFrame, which settles the layouts before computing a frame, so a
 * plain-looking read can move other objects. The fields hold only the settings; nothing computed
 * is stored back in them.
 */
#include "engine/ui/UiRect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiSystem.h"

namespace anvil {

UiRect UiRect::Stretched(float left, float top, float right, float bottom) {
    UiRect r;
    // Width and height keep their defaults, which count for nothing while the axis stretches.
    r.stretchWidth = r.stretchHeight = true;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

// The order matters: FrameOf only reads the positions and sizes it finds, and would return a stale
// frame if the layouts ran afterwards.
UiFrame UiRect::LaidOutFrame() const {
    EnsureLayout(Object().GetScene());
    return FrameOf(Object());
}

Vec2 UiRect::Size() const {
    CanvasRect local = LaidOutFrame().local;
    return {local.w, local.h};
}

CanvasRect UiRect::WorldRect() const { return LaidOutFrame().World(); }

Vec2 UiRect::CanvasToLocal(Vec2 canvasPoint) const { return LaidOutFrame().ToLocal(canvasPoint); }

Vec2 UiRect::LocalToCanvas(Vec2 localPoint) const { return LaidOutFrame().ToCanvas(localPoint); }

// Inverts the placement by asking where the pivot falls with no offset, then dividing the
// remaining distance by the parent's scale. With parent scale 2, the pivot at 100 and a target of
// 160, the offset is 30. It holds for stretched axes too, as the offset is added there as well.
void UiRect::SetCanvasPosition(Vec2 canvasPoint) {
    GameObject& o = Object();
    EnsureLayout(o.GetScene());
    UiFrame parent = o.Parent() ? FrameOf(*o.Parent()) : CanvasFrame(o.GetScene());
    Vec3 s = o.LocalScale();
    // The pivot moves with the offset times the parent's scale.
    Vec2 atZero = PlaceChild(parent, *this, {0, 0}, {s.x, s.y}).origin;
    // A parent scale of 0 puts every offset at the same point, so 0 is used instead of dividing.
    Vec2 offset{parent.scale.x != 0 ? (canvasPoint.x - atZero.x) / parent.scale.x : 0,
                parent.scale.y != 0 ? (canvasPoint.y - atZero.y) / parent.scale.y : 0};
    o.SetLocalPosition({offset.x, offset.y, o.LocalPosition().z});
}

void UiRect::Bind(Binder<UiRect> b) {
    // These fields sit inside a Vec2, out of reach of a plain member pointer to UiRect. The auto&
    // return type matters: without it the lambda would return a copy.
    b.FieldOf("anchorX", [](UiRect& c) -> auto& { return c.anchor.x; });
    b.FieldOf("anchorY", [](UiRect& c) -> auto& { return c.anchor.y; });
    b.FieldOf("pivotX", [](UiRect& c) -> auto& { return c.pivot.x; });
    b.FieldOf("pivotY", [](UiRect& c) -> auto& { return c.pivot.y; });
    b.Field("width", &UiRect::width);
    b.Field("height", &UiRect::height);
    b.Field("stretchWidth", &UiRect::stretchWidth);
    b.Field("stretchHeight", &UiRect::stretchHeight);
    b.Field("left", &UiRect::left);
    b.Field("top", &UiRect::top);
    b.Field("right", &UiRect::right);
    b.Field("bottom", &UiRect::bottom);
    // Where it is drawn, for checks from outside.
    b.Getter("canvasX", [](const UiRect& r) { return Value{static_cast<double>(r.WorldRect().x)}; });
    // Bound as getters with no setter, and each read may run a layout through WorldRect.
    b.Getter("canvasY", [](const UiRect& r) { return Value{static_cast<double>(r.WorldRect().y)}; });
    b.Getter("canvasWidth", [](const UiRect& r) { return Value{static_cast<double>(r.WorldRect().w)}; });
    b.Getter("canvasHeight", [](const UiRect& r) { return Value{static_cast<double>(r.WorldRect().h)}; });
}

}  // namespace anvil
