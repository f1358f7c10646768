/*
 * Places a content object inside a viewport by turning a scroll position into the content's local
 * y. Refresh, ScrollBy and the bound scrollPosition all end in SetScrollPosition, which clamps
 * against the heights of the moment and then overwrites that y. Code that sets the content's y
 * itself therefore loses it at the next placement.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace anvil {

bool ScrollView::ContentUsable() const {
    if (!content) return false;
    if (content->Parent() == &Object() && content->GetComponent<UiRect>()) return true;
    // The flag is never reset, so a view writes this at most once, however often it is asked.
    if (!reportedBadContent_) {
        reportedBadContent_ = true;
        GetScene().GetLog().Write("ScrollView " + Object().Path() + ": content " + content->Path() +
                                  " must be a direct child with a UiRect; it does not scroll");
    }
    return false;
}

float ScrollView::MaxScroll() const {
    if (!ContentUsable()) return 0;
    EnsureLayout(GetScene());
    UiFrame viewport = FrameOf(Object());
    // With origin 0 and scale 1 the viewport's scale on the canvas drops out, and both heights
    // below are in the same unscaled units.
    UiFrame inViewport{viewport.local, {0, 0}, {1, 1}};
    UiFrame c = ChildFrame(inViewport, *content->GetComponent<UiRect>());
    return std::max(0.0f, c.local.h - viewport.local.h);
}

void ScrollView::SetScrollPosition(float position) {
    if (!ContentUsable()) {
        // The old position is dropped, so content that becomes usable later starts at its top.
        scroll_ = 0;
        return;
    }
    // The layout pass itself calls this through Refresh; then this does nothing.
    EnsureLayout(GetScene());
    const UiRect& rect = *content->GetComponent<UiRect>();
    UiFrame viewport = FrameOf(Object());
    // Work in the viewport's own unscaled space.
    UiFrame inViewport{viewport.local, {0, 0}, {1, 1}};
    Vec3 at = content->LocalPosition();
    Vec3 s = content->LocalScale();
    // Placing with y offset 0 shows where the top would fall without scrolling; the difference to
    // the wanted top is the new y. With a viewport of local y -200 and height 400, and content
    // 1000 high with anchor and pivot y 0, the top at zero is -200 and the limit 600. Position 150
    // wants the top at -350, so y becomes -150.
    UiFrame atZero = PlaceChild(inViewport, rect, {at.x, 0}, {s.x, s.y});
    float maxScroll = std::max(0.0f, atZero.local.h - viewport.local.h);
    scroll_ = std::clamp(position, 0.0f, maxScroll);
    float topAtZero = atZero.origin.y + atZero.local.y;
    float wantedTop = viewport.local.y - scroll_;
    content->SetLocalPosition({at.x, wantedTop - topAtZero, at.z});
}

void ScrollView::Bind(Binder<ScrollView> b) {
    b.Field("content", &ScrollView::content);
    b.Field("verticalLocked", &ScrollView::verticalLocked);
    b.Field("wheelStep", &ScrollView::wheelStep);
    b.Accessor("scrollPosition", &ScrollView::ScrollPosition, &ScrollView::SetScrollPosition);
    b.Getter("maxScroll", [](const ScrollView& s) { return Value{static_cast<double>(s.MaxScroll())}; });
}

}  // namespace anvil
