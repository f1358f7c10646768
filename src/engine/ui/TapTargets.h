#pragma once
// Hit tests over the scene's kept list of active images and labels, so that
// a test looks at these few instead of walking every object of every canvas.
// Whether one takes taps now (raycastTarget), where it sits and what clips it
// are read afresh at each test.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/UiFrame.h"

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
    // An object on the way up, with its Canvas if it has one.
    struct Above {
        GameObject* object;
        const Canvas* canvas;
    };
    // A drawn canvas's own frame, good for the test that worked it out.
    struct RootFrame {
        UiFrame frame;
        uint64_t test = 0;
    };
    // Kept, so a test allocates nothing once they have grown.
    std::vector<Above> chain_;
    std::vector<RootFrame> rootFrames_;  // by place in the draw order
    uint64_t test_ = 0;
};

}  // namespace anvil
