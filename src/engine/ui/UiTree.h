#pragma once
// The interface in draw order: canvases by sortOrder (ties in scene order),
// each drawn depth first with later siblings on top. Walking it allocates
// nothing.
#include <optional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiRect.h"

namespace anvil {

// One object as the walk meets it: where it is and what clips it.
struct UiNode {
    GameObject& object;
    const UiFrame& frame;
    const std::optional<CanvasRect>& clip;
};

namespace ui_walk {

// A canvas's place in the drawing order.
struct CanvasKey {
    int sortOrder = 0;
    int sceneOrder = 0;  // among canvases, in a depth-first walk of the scene
    friend constexpr auto operator<=>(CanvasKey, CanvasKey) = default;
};

template <class F>
void ForEachOutermostCanvas(GameObject& object, int& sceneOrder, F& visit) {
    if (!object.ActiveInHierarchy()) return;
    if (Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->Enabled()) {
        visit(*canvas, CanvasKey{canvas->sortOrder, sceneOrder++});
        return;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) ForEachOutermostCanvas(object.Child(i), sceneOrder, visit);
}

// The canvas after `after` in drawing order, found by walking the scene.
inline Canvas* NextCanvas(const Scene& scene, std::optional<CanvasKey>& after) {
    Canvas* best = nullptr;
    CanvasKey bestKey;
    int sceneOrder = 0;
    auto visit = [&](Canvas& canvas, CanvasKey key) {
        if (after && !(*after < key)) return;
        if (!best || key < bestKey) {
            best = &canvas;
            bestKey = key;
        }
    };
    for (auto& root : scene.Roots()) ForEachOutermostCanvas(*root, sceneOrder, visit);
    if (best) after = bestKey;
    return best;
}

inline bool ClipsChildren(const GameObject& object) {
    const ScrollView* view = object.GetComponent<ScrollView>();
    return view && view->Enabled();
}

// `canvas`: the object's Canvas, enabled or not, when the caller has it already.
inline UiFrame FrameUnder(const UiFrame& parent, const GameObject& object, const Canvas* canvas) {
    const UiRect* rect = object.GetComponent<UiRect>();
    if (canvas) return CanvasFrame(object.GetScene(), rect ? rect->pivot : Vec2{0, 0});
    return rect ? ChildFrame(parent, *rect) : CanvasFrame(object.GetScene());
}

inline UiFrame FrameUnder(const UiFrame& parent, const GameObject& object) {
    return FrameUnder(parent, object, object.GetComponent<Canvas>());
}

template <class F>
void WalkDrawOrder(GameObject& object, const UiFrame& frame, const std::optional<CanvasRect>& clip, F& visit) {
    visit(UiNode{object, frame, clip});
    std::optional<CanvasRect> inner = clip;
    if (ClipsChildren(object)) inner = clip ? Intersect(*clip, frame.World()) : frame.World();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = object.Child(i);
        if (child.ActiveInHierarchy()) WalkDrawOrder(child, FrameUnder(frame, child), inner, visit);
    }
}

template <class F>
GameObject* WalkTopFirst(GameObject& object, const UiFrame& frame, const std::optional<CanvasRect>& clip, F& accept) {
    std::optional<CanvasRect> inner = clip;
    if (ClipsChildren(object)) inner = clip ? Intersect(*clip, frame.World()) : frame.World();
    for (size_t i = object.ChildCount(); i-- > 0;) {
        GameObject& child = object.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        if (GameObject* hit = WalkTopFirst(child, FrameUnder(frame, child), inner, accept)) return hit;
    }
    return accept(UiNode{object, frame, clip}) ? &object : nullptr;
}

inline UiFrame CanvasRootFrame(const Canvas& canvas) {
    return FrameUnder(CanvasFrame(canvas.Object().GetScene()), canvas.Object());
}

}  // namespace ui_walk

// Calls visit(UiNode) for every active interface object, bottom first,
// finding the canvases by walking the scene (for a scene without an interface
// system, which keeps them listed).
template <class F>
void ForEachInDrawOrder(const Scene& scene, F&& visit) {
    std::optional<ui_walk::CanvasKey> after;
    const std::optional<CanvasRect> noClip;
    while (Canvas* canvas = ui_walk::NextCanvas(scene, after))
        ui_walk::WalkDrawOrder(canvas->Object(), ui_walk::CanvasRootFrame(*canvas), noClip, visit);
}

// The same over the outermost canvases given bottom first (CanvasList::DrawOrder).
template <class F>
void ForEachInDrawOrder(const std::vector<Canvas*>& canvases, F&& visit) {
    const std::optional<CanvasRect> noClip;
    for (Canvas* canvas : canvases)
        ui_walk::WalkDrawOrder(canvas->Object(), ui_walk::CanvasRootFrame(*canvas), noClip, visit);
}

// The topmost active interface object for which accept(UiNode) is true, over
// the outermost canvases given bottom first.
template <class F>
GameObject* FindTopmost(const std::vector<Canvas*>& canvases, F&& accept) {
    const std::optional<CanvasRect> noClip;
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas& canvas = *canvases[i];
        if (GameObject* hit = ui_walk::WalkTopFirst(canvas.Object(), ui_walk::CanvasRootFrame(canvas), noClip, accept))
            return hit;
    }
    return nullptr;
}

}  // namespace anvil
