#pragma once
// The pointer logic of the interface. A press picks the topmost active
// element that takes taps and the nearest active button on it or above it,
// which then looks held while the pointer stays over it. Moving more than
// kDragThreshold from the press point hands the gesture to the nearest
// scroll view above the element, if one is there and not locked, and the
// press is dropped; with no scroll view to drag, the press stays. A release
// over the same button completes the tap. The wheel scrolls the scroll view
// under the pointer.
//
// Layouts are brought up to date only when something reads them: a pointer
// event, a hit test, the draw list, a rect's or scroll view's own reading.
#include <optional>

#include "engine/Math.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasList.h"
#include "engine/ui/LayoutWatch.h"
#include "engine/ui/TapTargets.h"

namespace anvil {

class Button;
class ScrollView;

class UiSystem final : public FrameSystem {
public:
    static constexpr float kDragThreshold = 12;  // canvas units

    explicit UiSystem(Scene& scene) : scene_(scene) {}

    // Starts the input frame, brings the layouts up to date, then handles
    // this frame's pointer events in order.
    void OnInput(Scene& scene) override;
    void OnObjectRemoved(Scene&, GameObject& object) override;
    void OnSubtreeChanged(Scene& scene, const GameObject& root, uint64_t versionBefore) override {
        layout_.SubtreeChanged(scene, root, versionBefore);
    }
    // Everything is going: drop the gesture without touching its parts.
    void OnSceneCleared(Scene&) override;

    // Lays out when anything the layouts read has changed since they last
    // ran, pass after pass until one moves nothing. Whatever reads laid-out
    // rects calls this first.
    void EnsureLayout();

    // These bring the layouts up to date first.
    // The topmost active element under the point that takes taps.
    GameObject* HitTest(Vec2 canvasPoint);
    // The canvas centre of the object's rect; none for an object without one.
    std::optional<Vec2> CentreOf(const GameObject& object) { return PointIn(object, {0.5f, 0.5f}); }
    // The canvas point at `fraction` of the object's rect, (0, 0) its top-left
    // corner and (1, 1) its bottom-right; none for an object without one.
    std::optional<Vec2> PointIn(const GameObject& object, Vec2 fraction);

    // The scene's canvases, which add and remove themselves.
    CanvasList& Canvases() { return canvases_; }
    // The scene's images and labels that are active and enabled, which add and remove themselves.

    Button* HeldButton() const { return pressed_; }
    ScrollView* DraggedView() const { return dragging_ ? view_ : nullptr; }

private:
    GameObject* PointerDown(Vec2 at);  // what it hit
    void PointerMove(Vec2 to);
    // `known`: what a hit test at `at` finds, when that is known already.
    void PointerUp(Vec2 at, std::optional<GameObject*> known);
    void PointerWheel(Vec2 at, float steps);
    void EndGesture();

    Scene& scene_;
    LayoutWatch layout_;
    CanvasList canvases_;
    TapTargets targets_;
    bool gesture_ = false;
    Vec2 start_{};
    Button* pressed_ = nullptr;
    ScrollView* view_ = nullptr;  // the one a drag would move
    bool dragging_ = false;
    float scrollAtStart_ = 0;
};

// UiSystem::EnsureLayout for the scene's interface, when it has one.
void EnsureLayout(const Scene& scene);

}  // namespace anvil
