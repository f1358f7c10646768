/*
 * Sizes and places the children of layout objects. Each Apply first works out its object's own
 * height from the children, then reads the object's space and writes the children's positions
 * through PlaceTopLeft. Parents measure heights that inner layouts have written, so the recursive
 * ApplyLayouts goes depth first, and a caller that runs ApplyLayout object by object must also go
 * innermost first. Scroll views on an object are refreshed after its layouts.
 */
#include "engine/ui/Layout.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiRect.h"

namespace anvil {

namespace {
bool Placed(const GameObject& child) { return child.ActiveInHierarchy() && child.GetComponent<UiRect>(); }

// Moves `child` so its unscaled rect has its top-left corner at `topLeft`,
// in the parent's unscaled local space.
void PlaceTopLeft(const UiFrame& parentLocal, GameObject& child, UiRect& rect, Vec2 topLeft) {
    Vec3 s = child.LocalScale();
    // Placing the child at position zero shows where its anchoring alone puts the pivot (origin)
    // and how far the rect's corner lies from that pivot (local).
    UiFrame atZero = PlaceChild(parentLocal, rect, {0, 0}, {s.x, s.y});
    Vec2 wantedPivot{topLeft.x - atZero.local.x, topLeft.y - atZero.local.y};
    Vec3 p = child.LocalPosition();
    // For a wanted left edge of 10, a local.x of -50 puts the pivot at 60; with the origin at 100
    // the position becomes -40. On a stretched axis the present position is kept.
    float x = rect.stretchWidth ? p.x : wantedPivot.x - atZero.origin.x;
    float y = rect.stretchHeight ? p.y : wantedPivot.y - atZero.origin.y;
    child.SetLocalPosition({x, y, p.z});
}

// The object's unscaled local rect, with no scale, as its children's parent.
UiFrame OwnSpace(const GameObject& object) {
    UiFrame f = FrameOf(object);
    // Dropping the object's own offset and scale keeps a scaled or moved layout from changing how
    // its children are arranged.
    return {f.local, {0, 0}, {1, 1}};
}
}  // namespace

void VerticalLayout::Apply() {
    GameObject& self = Object();
    float total = padding;
    int placed = 0;
    for (auto& child : self.Children()) {
        if (!Placed(*child)) continue;
        const UiRect& r = *child->GetComponent<UiRect>();
        if (r.stretchHeight) continue;
        // Spacing goes only between neighbours: heights 40 and 60 with spacing 10 and padding 5
        // give 5 + 40 + 10 + 60 + 5 = 120.
        total += (placed > 0 ? spacing : 0) + r.height;
        ++placed;
    }
    total += padding;
    // Written before OwnSpace reads the frame, so the children are placed in the new height. A
    // stretched height belongs to the parent and is left alone.
    if (UiRect* own = self.GetComponent<UiRect>(); own && !own->stretchHeight) own->height = total;

    UiFrame space = OwnSpace(self);
    float y = space.local.y + padding;
    float centreX = space.local.x + space.local.w * 0.5f;
    for (auto& child : self.Children()) {
        if (!Placed(*child)) continue;
        UiRect& r = *child->GetComponent<UiRect>();
        // The same children are skipped as in the measuring loop, or the stack would not match the
        // height.
        if (r.stretchHeight) continue;
        PlaceTopLeft(space, *child, r, {centreX - r.width * 0.5f, y});
        y += r.height + spacing;
    }
}

void GridLayout::SetColumns(int columns) {
    // Apply divides by the column count, so it must never be zero.
    if (columns < 1)
        throw std::invalid_argument("GridLayout columns must be at least 1, not " + std::to_string(columns));
    columns_ = columns;
}

void GridLayout::Apply() {
    GameObject& self = Object();
    int count = 0;
    for (auto& child : self.Children())
        if (Placed(*child)) ++count;
    // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows, and no children give 0 rows and a
    // height of just the padding.
    int rows = (count + columns_ - 1) / columns_;
    if (UiRect* own = self.GetComponent<UiRect>(); own && !own->stretchHeight)
        own->height = 2 * padding + static_cast<float>(rows) * cellHeight +
                      static_cast<float>(rows > 0 ? rows - 1 : 0) * spacingY;

    UiFrame space = OwnSpace(self);
    float blockWidth = static_cast<float>(columns_) * cellWidth + static_cast<float>(columns_ - 1) * spacingX;
    // Three cells of 100 with spacing 10 make a block of 320, which starts 40 in from the left of
    // a space 400 wide. A block wider than the space overhangs equally on both sides.
    float left = space.local.x + (space.local.w - blockWidth) * 0.5f;
    float top = space.local.y + padding;
    int index = 0;
    for (auto& child : self.Children()) {
        if (!Placed(*child)) continue;
        UiRect& r = *child->GetComponent<UiRect>();
        // Set before PlaceTopLeft, which works out the corner from the rect's current size.
        r.width = cellWidth;
        r.height = cellHeight;
        // In 3 columns, index 5 lands in column 2 of row 1, both counted from zero.
        int column = index % columns_, row = index / columns_;
        PlaceTopLeft(space, *child, r,
                     {left + static_cast<float>(column) * (cellWidth + spacingX),
                      top + static_cast<float>(row) * (cellHeight + spacingY)});
        ++index;
    }
}

void GridLayout::Bind(Binder<GridLayout> b) {
    b.Field("cellWidth", &GridLayout::cellWidth);
    b.Field("cellHeight", &GridLayout::cellHeight);
    b.Field("spacingX", &GridLayout::spacingX);
    b.Field("spacingY", &GridLayout::spacingY);
    b.Field("padding", &GridLayout::padding);
    b.Property(
        "columns", [](const GridLayout& g) { return Value{static_cast<int64_t>(g.columns_)}; },
        [](GridLayout& g, const Value& v) {
            int64_t n;
            // The range is checked before narrowing to int. A refused value returns false and
            // leaves the columns as they were, where SetColumns throws.
            if (!detail::ValueToInt64(v, n) || n < 1 || n > INT32_MAX) return false;
            g.columns_ = static_cast<int>(n);
            return true;
        });
}

void ApplyLayouts(GameObject& root) {
    if (!root.ActiveInHierarchy()) return;
    // Children first, so their heights are final when this object's layout adds them up.
    for (size_t i = 0; i < root.ChildCount(); ++i) ApplyLayouts(root.Child(i));
    ApplyLayout(root);
}

void ApplyLayout(GameObject& root) {
    // Most interface objects hold no layout: the type is asked before anything else.
    ScrollView* view = nullptr;
    for (auto& c : root.Components()) {
        const std::string_view type = c->TypeName();
        if (type == VerticalLayout::kTypeName) {
            if (c->IsActiveAndEnabled()) static_cast<VerticalLayout&>(*c).Apply();
        } else if (type == GridLayout::kTypeName) {
            if (c->IsActiveAndEnabled()) static_cast<GridLayout&>(*c).Apply();
        } else if (type == ScrollView::kTypeName && !view && c->IsActiveAndEnabled()) {
            view = static_cast<ScrollView*>(c.get());
        }
    }
    // After the content inside has been sized.
    if (!view) return;
    for (auto& c : root.Components())
        if (c->TypeName() == ScrollView::kTypeName && c->IsActiveAndEnabled()) static_cast<ScrollView&>(*c).Refresh();
}

void ApplyLayouts(const Scene& scene) {
    // Only interface trees hold layouts; the world's objects are not walked.
    for (auto& root : scene.Roots())
        if (root->GetComponent<Canvas>()) ApplyLayouts(*root);
}

}  // namespace anvil
