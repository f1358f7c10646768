#pragma once
// Hit tests over the scene's kept list of active images and labels, so that
// a test looks at these few instead of walking every object of every canvas.
// Whether one takes taps now (raycastTarget), where it sits and what clips it
// are read afresh at each test.
#include <vector>

#include "engine/Math.h"

namespace anvil {

class Canvas;
class GameObject;
class Scene;

class TapTargets {
public:
    // The topmost active object under the point that takes taps, over the
    // outermost canvases given bottom first: the one a walk of them, last
    // canvas first and later siblings and children before their elders, meets first.
    GameObject* HitTest(const Scene& scene, const std::vector<Canvas*>& drawOrder, Vec2 canvasPoint);

private:
    std::vector<GameObject*> chain_;  // kept, so a test allocates nothing once it has grown
};

}  // namespace anvil
