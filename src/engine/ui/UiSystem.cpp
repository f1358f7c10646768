/*
 * Turns a frame's pointer events into button presses and scrolling, and keeps the layouts settled
 * for whatever reads them. A press fixes the button and scroll view of the gesture, moves either
 * keep the button or turn into a drag, and a release ends the gesture and may press the button.
 * The gesture holds raw pointers to components, so the removal and clearing callbacks must drop
 * them before they dangle.
 */
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <utility>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiRect.h"

namespace anvil {

namespace {
// The search starts at the object itself and passes over inactive or disabled components. A null
// object gives null, so a hit test that found nothing can be passed straight in.
template <class T>
T* NearestAbove(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent())
        if (T* t = o->GetComponent<T>(); t && t->IsActiveAndEnabled()) return t;
    return nullptr;
}

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void UiSystem::OnInput(Scene& scene) {
    Input& input = scene.GetInput();
    input.BeginFrame();
    if (!input.pointerThisFrame.empty()) EnsureLayout();
    // A release right after a press at the same point hits what the press
    // hit: between the two only the button's look changes, which no hit test reads.
    std::optional<Vec2> pressAt;
    GameObject* pressHit = nullptr;
    for (const PointerEvent& e : input.pointerThisFrame) {
        // Emptying pressAt at each event means only the event directly after a press sees it.
        // Press, move, release makes the release test afresh, as does a release in a later frame.
        const std::optional<Vec2> before = std::exchange(pressAt, std::nullopt);
        switch (e.kind) {
            case PointerEvent::Kind::Press:
                pressHit = PointerDown(e.canvas);
                pressAt = e.canvas;
                break;
            case PointerEvent::Kind::Move: PointerMove(e.canvas); break;
            case PointerEvent::Kind::Release:
                // The optional tells a known miss, which holds a null pointer, from no knowledge
                // at all, which is nullopt and leads to a new hit test.
                PointerUp(e.canvas, before == e.canvas ? std::optional<GameObject*>{pressHit} : std::nullopt);
                break;
            case PointerEvent::Kind::Wheel: PointerWheel(e.canvas, e.wheel); break;
        }
    }
}

void UiSystem::EnsureLayout() {
    // Nested layouts settle within a few passes; a pass that never settles is not chased for ever.
    constexpr int kMaxPasses = 4;
    for (int pass = 0; pass < kMaxPasses && layout_.Ensure(scene_); ++pass) {
    }
}

void EnsureLayout(const Scene& scene) {
    if (UiSystem* ui = scene.FindSystem<UiSystem>()) ui->EnsureLayout();
}

GameObject* UiSystem::HitTest(Vec2 canvasPoint) {
    EnsureLayout();
    return targets_.HitTest(scene_, canvases_.DrawOrder(), canvasPoint);
}

std::optional<Vec2> UiSystem::PointIn(const GameObject& object, Vec2 fraction) {
    if (!object.GetComponent<UiRect>() && !object.GetComponent<Canvas>()) return std::nullopt;
    EnsureLayout();
    CanvasRect r = FrameOf(object).World();
    return Vec2{r.x + r.w * fraction.x, r.y + r.h * fraction.y};
}

GameObject* UiSystem::PointerDown(Vec2 at) {
    // A second press without a release in between drops the first gesture and its held look.
    EndGesture();
    GameObject* hit = HitTest(at);
    gesture_ = true;
    start_ = at;
    pressed_ = NearestAbove<Button>(hit);
    view_ = NearestAbove<ScrollView>(hit);
    if (pressed_) pressed_->SetHeld(true);
    return hit;
}

void UiSystem::PointerMove(Vec2 to) {
    if (!gesture_) return;
    // The distance is taken from the press point and must exceed the threshold: 12 units away is
    // still a tap.
    if (!dragging_ && view_ && !view_->verticalLocked && Distance(to, start_) > kDragThreshold) {
        dragging_ = true;
        scrollAtStart_ = view_->ScrollPosition();
        if (pressed_) pressed_->SetHeld(false);
        pressed_ = nullptr;
    }
    if (dragging_) {
        if (view_->verticalLocked) return;
        // The position is computed from the start of the gesture, not step by step, so errors do
        // not add up. From scroll 100, moving up from y 300 to 260 at scale 2 gives 100 + 40 / 2 =
        // 120.
        float scale = FrameOf(view_->Object()).scale.y;
        if (scale != 0) view_->SetScrollPosition(scrollAtStart_ + (start_.y - to.y) / scale);
        return;
    }
    // Leaving the button only takes away its held look; pressed_ stays, so coming back restores it
    // and the tap can still complete.
    if (pressed_) pressed_->SetHeld(NearestAbove<Button>(HitTest(to)) == pressed_);
}

void UiSystem::PointerUp(Vec2 at, std::optional<GameObject*> known) {
    // The button is copied because EndGesture clears pressed_. Press runs last, so whatever it
    // triggers finds no gesture under way.
    Button* button = pressed_;
    EndGesture();
    if (button && NearestAbove<Button>(known ? *known : HitTest(at)) == button) button->Press();
}

void UiSystem::PointerWheel(Vec2 at, float steps) {
    ScrollView* view = NearestAbove<ScrollView>(HitTest(at));
    // Positive steps move towards the top: one step at wheelStep 80 lowers the position by 80, and
    // SetScrollPosition stops it at 0.
    if (view && !view->verticalLocked) view->ScrollBy(-steps * view->wheelStep);
}

void UiSystem::EndGesture() {
    if (pressed_) pressed_->SetHeld(false);
    gesture_ = false;
    pressed_ = nullptr;
    view_ = nullptr;
    dragging_ = false;
}

void UiSystem::OnSceneCleared(Scene&) {
    layout_.Forget();
    canvases_.Clear();
    // Cleared before EndGesture, which would otherwise call SetHeld on a button that is going
    // away.
    pressed_ = nullptr;
    EndGesture();
}

void UiSystem::OnObjectRemoved(Scene&, GameObject& object) {
    // Only the pointer to the removed object is dropped. The gesture goes on, so a view can still
    // be dragged after the button under the pointer has gone.
    if (pressed_ && &pressed_->Object() == &object) pressed_ = nullptr;
    if (view_ && &view_->Object() == &object) {
        view_ = nullptr;
        // dragging_ must not outlive view_, because PointerMove uses view_ unchecked while it is
        // set.
        dragging_ = false;
    }
}

}  // namespace anvil
