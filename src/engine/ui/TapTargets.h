#pragma once
// The images and labels that can take taps, kept by the interface system
// from each one's OnEnable to its OnDisable, so that a hit test looks at
// these few instead of walking every object of every canvas. Whether one
// takes taps now (raycastTarget), where it sits and what clips it are read
// afresh at each test.
#include <vector>

#include "engine/Math.h"

namespace anvil {

class Canvas;
class Component;
class GameObject;

class TapTargets {
public:
    void Add(const Component& component) { enabled_.push_back(&component); }
    void Remove(const Component& component);
    void Clear() { enabled_.clear(); }

    // The topmost active object under the point that takes taps, over the
    // outermost canvases given bottom first: the one a walk of them, last
    // canvas first and later siblings and children before their elders, meets first.
    GameObject* HitTest(const std::vector<Canvas*>& drawOrder, Vec2 canvasPoint);

private:
    std::vector<const Component*> enabled_;
    std::vector<GameObject*> chain_;  // kept, so a test allocates nothing once it has grown
};

// Called by Image and Label as they are enabled and disabled.
void NoteTapTarget(const Component& component, bool enabled);

}  // namespace anvil
