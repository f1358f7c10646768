#pragma once
// A viewport onto a taller content object. The view's own rect is the
// viewport and clips everything under it; `content` must be a direct child,
// and is kept with its top edge `ScrollPosition()` units above the
// viewport's top edge (0 shows the top). Scrolling is vertical only, by
// dragging and by the wheel, and stops at the content's ends.
#include "engine/scene/Component.h"

namespace anvil {

class ScrollView final : public ComponentOf<ScrollView> {
public:
    static constexpr std::string_view kTypeName = "ScrollView";

    GameObject* content = nullptr;
    bool verticalLocked = false;  // when set, neither dragging nor the wheel scrolls
    float wheelStep = 80;         // canvas units per wheel step

    float ScrollPosition() const { return scroll_; }
    // Clamped to 0..MaxScroll(); moves the content at once.
    void SetScrollPosition(float position);
    void ScrollBy(float delta) { SetScrollPosition(scroll_ + delta); }
    // How far the content can move: its height less the viewport's, at least 0.
    float MaxScroll() const;

    // Clamps the position to the content's current height and places the
    // content; the layout pass calls it after sizing the content.
    void Refresh() { SetScrollPosition(scroll_); }

    static void Bind(Binder<ScrollView> b);

private:
    bool ContentUsable() const;
    float scroll_ = 0;
    mutable bool reportedBadContent_ = false;
};

}  // namespace anvil
