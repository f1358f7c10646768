#include "engine/ui/UiRect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiFrame.h"

namespace anvil {

UiRect UiRect::Stretched(float left, float top, float right, float bottom) {
    UiRect r;
    r.stretchWidth = r.stretchHeight = true;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

Vec2 UiRect::Size() const {
    CanvasRect local = FrameOf(Object()).local;
    return {local.w, local.h};
}

CanvasRect UiRect::WorldRect() const { return FrameOf(Object()).World(); }

Vec2 UiRect::CanvasToLocal(Vec2 canvasPoint) const { return FrameOf(Object()).ToLocal(canvasPoint); }

Vec2 UiRect::LocalToCanvas(Vec2 localPoint) const { return FrameOf(Object()).ToCanvas(localPoint); }

void UiRect::SetCanvasPosition(Vec2 canvasPoint) {
    GameObject& o = Object();
    UiFrame parent = o.Parent() ? FrameOf(*o.Parent()) : CanvasFrame();
    Vec3 s = o.LocalScale();
    // The pivot moves with the offset times the parent's scale.
    Vec2 atZero = PlaceChild(parent, *this, {0, 0}, {s.x, s.y}).origin;
    Vec2 offset{parent.scale.x != 0 ? (canvasPoint.x - atZero.x) / parent.scale.x : 0,
                parent.scale.y != 0 ? (canvasPoint.y - atZero.y) / parent.scale.y : 0};
    o.SetLocalPosition({offset.x, offset.y, o.LocalPosition().z});
}

void UiRect::Describe(Describer& d) {
    d.Field("anchorX", anchor.x);
    d.Field("anchorY", anchor.y);
    d.Field("pivotX", pivot.x);
    d.Field("pivotY", pivot.y);
    d.Field("width", width);
    d.Field("height", height);
    d.Field("stretchWidth", stretchWidth);
    d.Field("stretchHeight", stretchHeight);
    d.Field("left", left);
    d.Field("top", top);
    d.Field("right", right);
    d.Field("bottom", bottom);
    // Where it is drawn, for checks from outside.
    auto worldPart = [this](float CanvasRect::*part) {
        FieldAccess a;
        a.get = [this, part] { return Value{static_cast<double>(WorldRect().*part)}; };
        a.set = [](const Value&) { return false; };
        return a;
    };
    d.OnField("canvasX", worldPart(&CanvasRect::x));
    d.OnField("canvasY", worldPart(&CanvasRect::y));
    d.OnField("canvasWidth", worldPart(&CanvasRect::w));
    d.OnField("canvasHeight", worldPart(&CanvasRect::h));
}

}  // namespace anvil
