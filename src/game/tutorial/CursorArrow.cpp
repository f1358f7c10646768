#include "game/tutorial/CursorArrow.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

namespace anvil::game {

void CursorArrow::OnCreate() { arrowAnimator = Object().GetComponent<Animator>(); }

void CursorArrow::OnFirstFrame() {
    if (!arrowAnimator) return;
    switch (animationIndex) {
        case 0: arrowAnimator->Play("ArrowCursorAnimation"); break;
        case 1: arrowAnimator->Play("ArrowCursorAnimationHorizontal"); break;
        case 2: arrowAnimator->Play("ArrowCursorAnimationVertical2"); break;
        default: break;
    }
}

void CursorArrow::OnFrame() {
    UiRect* self = Object().GetComponent<UiRect>();
    UiRect* aim = target && target->ActiveInHierarchy() ? target->GetComponent<UiRect>() : nullptr;
    if (!self || !aim) return;
    // Just above the middle of the target's top edge; into a large area (the
    // customer's), at its middle, where the tap goes.
    constexpr float kLargeArea = 300;
    const CanvasRect r = aim->WorldRect();
    self->SetCanvasPosition({r.x + r.w * 0.5f, r.h > kLargeArea ? r.y + r.h * 0.5f : r.y});
}

void CursorArrow::Bind(Binder<CursorArrow> b) {
    b.Field("arrowAnimator", &CursorArrow::arrowAnimator);
    b.Field("animationIndex", &CursorArrow::animationIndex);
    b.Field("target", &CursorArrow::target);
}

}  // namespace anvil::game
