#include "game/tutorial/CursorArrow.h"

#include <optional>

#include "engine/animation/Animator.h"
#include "engine/render/CanvasFit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiRect.h"
#include "engine/world/Camera.h"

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

namespace {
// Canvas units between a world target's centre and the arrow's tip.
constexpr float kBesideWorldTarget = 45;

// Where the tip goes: for an interface rect, the middle of its top edge (of its
// right edge when sideways), or its middle for a large area such as a tap area;
// for a world object, beside its projected centre.
std::optional<Vec2> TipPoint(const GameObject& target, bool sideways) {
    if (const UiRect* aim = target.GetComponent<UiRect>()) {
        constexpr float kLargeArea = 300;
        const CanvasRect r = aim->WorldRect();
        if (sideways) return Vec2{r.x + r.w, r.y + r.h * 0.5f};
        return Vec2{r.x + r.w * 0.5f, r.h > kLargeArea ? r.y + r.h * 0.5f : r.y};
    }
    const Scene& scene = target.GetScene();
    const Camera* camera = ActiveCamera(scene);
    const Screen& screen = scene.GetScreen();
    if (!camera) return std::nullopt;
    std::optional<Vec2> seen = ViewportPoint(*camera, target.Position(), screen.Aspect());
    if (!seen) return std::nullopt;
    const CanvasFit fit = CanvasFit::For(screen.width, screen.height);
    Vec2 p = fit.OutputToCanvas({seen->x * static_cast<float>(screen.width), seen->y * static_cast<float>(screen.height)});
    return sideways ? Vec2{p.x + kBesideWorldTarget, p.y} : Vec2{p.x, p.y - kBesideWorldTarget};
}
}  // namespace

void CursorArrow::OnFrame() {
    UiRect* self = Object().GetComponent<UiRect>();
    if (!self) return;
    std::optional<Vec2> tip;
    if (target && target->ActiveInHierarchy()) tip = TipPoint(*target, animationIndex == kArrowSideways);
    if (tip) self->SetCanvasPosition(*tip);
    // An arrow whose target is out of view (another panel is open) points at nothing.
    for (const auto& shape : Object().Children())
        if (shape->ActiveSelf() != tip.has_value()) shape->SetActive(tip.has_value());
}

void CursorArrow::Bind(Binder<CursorArrow> b) {
    b.Field("arrowAnimator", &CursorArrow::arrowAnimator);
    b.Field("animationIndex", &CursorArrow::animationIndex);
    b.Field("target", &CursorArrow::target);
}

}  // namespace anvil::game
