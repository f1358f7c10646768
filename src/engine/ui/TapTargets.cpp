/*
 * Finds the object a tap lands on from a flat list of images and labels, giving the answer a
 * top-down walk of the canvases would give. Each candidate is climbed to its outermost enabled
 * canvas, then frames and clips are worked out back down that chain. Survivors are ranked by
 * canvas place first and by walk order within one canvas. The chain and the root frames are
 * members reused between tests, so one instance cannot run two tests at once.
 */
#include "engine/ui/TapTargets.h"

#include <algorithm>
#include <optional>

#include "engine/ui/CanvasList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"

namespace anvil {

namespace {
// Whether an image or a label of the kept list takes taps now.
bool TakesTapsNow(const Component& c, const void* imageTag) {
    // The class tag decides which cast is valid, so it is compared before either cast.
    const bool raycast = c.ClassTag() == imageTag ? static_cast<const Image&>(c).raycastTarget
                                                  : c.ClassTag() == Label::Tag() && static_cast<const Label&>(c).raycastTarget;
    return raycast && c.IsActiveAndEnabled();
}
}  // namespace

GameObject* TapTargets::HitTest(const Scene& scene, const std::vector<Canvas*>& drawOrder, Vec2 p) {
    const void* const kinds[] = {Image::Tag(), Label::Tag()};
    // A new number makes all root frames of earlier tests stale without clearing them. Fresh
    // entries hold 0 and the first test is 1, so they are never taken for current.
    ++test_;
    if (rootFrames_.size() < drawOrder.size()) rootFrames_.resize(drawOrder.size());
    GameObject* best = nullptr;
    size_t bestCanvas = 0;
    for (const Component* target : scene.ActiveOfClasses(kinds)) {
        if (!TakesTapsNow(*target, kinds[0])) continue;
        GameObject& object = target->Object();
        // An object with both an image and a label comes up twice; the second time cannot change
        // the result.
        if (&object == best) continue;
        // The walk reaches it from its outermost enabled canvas.
        chain_.clear();
        size_t root = 0;
        const Canvas* canvas = nullptr;
        for (GameObject* o = &object; o; o = o->Parent()) {
            const Canvas* own = o->GetComponent<Canvas>();
            chain_.push_back({o, own});
            // The climb goes on after a match, so a canvas further out replaces a nested one. A
            // disabled canvas is recorded in the chain but cannot become the root.
            if (own && own->Enabled()) {
                root = chain_.size() - 1;
                canvas = own;
            }
        }
        if (!canvas) continue;
        auto at = std::find(drawOrder.begin(), drawOrder.end(), canvas);
        if (at == drawOrder.end()) continue;
        const size_t canvasIndex = static_cast<size_t>(at - drawOrder.begin());
        // A canvas drawn below the best one's cannot win, so the frame work is skipped.
        if (best && canvasIndex < bestCanvas) continue;
        // Frames and clips worked out downward as the walk works them out.
        RootFrame& rootFrame = rootFrames_[canvasIndex];
        if (rootFrame.test != test_) rootFrame = {ui_walk::CanvasRootFrame(*canvas), test_};
        UiFrame frame = rootFrame.frame;
        std::optional<CanvasRect> clip;
        // The clip of an ancestor is added before stepping to its child, so an object is cut by
        // what is above it and not by its own clipping. For a chain of label, view, canvas the
        // root is 2: the canvas is looked at, then the view, and the loop ends with the label's
        // frame.
        for (size_t i = root; i > 0; --i) {
            if (ui_walk::ClipsChildren(*chain_[i].object)) clip = clip ? Intersect(*clip, frame.World()) : frame.World();
            frame = ui_walk::FrameUnder(frame, *chain_[i - 1].object, chain_[i - 1].canvas);
        }
        if (clip && !Contains(*clip, p)) continue;
        const CanvasRect rect = frame.World();
        // Contains counts the edges, so a rect without area could still hold a point; the size
        // checks rule that out.
        if (!(rect.w > 0 && rect.h > 0 && Contains(rect, p))) continue;
        if (best && canvasIndex == bestCanvas && WalkedBefore(object, *best)) continue;
        best = &object;
        bestCanvas = canvasIndex;
    }
    return best;
}

}  // namespace anvil
