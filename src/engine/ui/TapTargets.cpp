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
bool TakesTapsNow(const Component& c) {
    const void* tag = c.ClassTag();
    const bool raycast = (tag == Image::Tag() && static_cast<const Image&>(c).raycastTarget) ||
                         (tag == Label::Tag() && static_cast<const Label&>(c).raycastTarget);
    return raycast && c.IsActiveAndEnabled();
}

// The canvas that makes its object the root of an interface tree, if any.
const Canvas* RootCanvasOf(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->Enabled() ? canvas : nullptr;
}
}  // namespace

GameObject* TapTargets::HitTest(const Scene& scene, const std::vector<Canvas*>& drawOrder, Vec2 p) {
    const void* const kinds[] = {Image::Tag(), Label::Tag()};
    GameObject* best = nullptr;
    size_t bestCanvas = 0;
    for (const Component* target : scene.ActiveOfClasses(kinds)) {
        if (!TakesTapsNow(*target)) continue;
        GameObject& object = target->Object();
        if (&object == best) continue;
        // The walk reaches it from its outermost enabled canvas.
        chain_.clear();
        size_t root = 0;
        bool rooted = false;
        for (GameObject* o = &object; o; o = o->Parent()) {
            chain_.push_back(o);
            if (RootCanvasOf(*o)) {
                root = chain_.size() - 1;
                rooted = true;
            }
        }
        if (!rooted) continue;
        const Canvas* canvas = RootCanvasOf(*chain_[root]);
        auto at = std::find(drawOrder.begin(), drawOrder.end(), canvas);
        if (at == drawOrder.end()) continue;
        const size_t canvasIndex = static_cast<size_t>(at - drawOrder.begin());
        if (best && canvasIndex < bestCanvas) continue;
        // Frames and clips worked out downward as the walk works them out.
        UiFrame frame = ui_walk::CanvasRootFrame(*canvas);
        std::optional<CanvasRect> clip;
        for (size_t i = root; i > 0; --i) {
            if (ui_walk::ClipsChildren(*chain_[i])) clip = clip ? Intersect(*clip, frame.World()) : frame.World();
            frame = ui_walk::FrameUnder(frame, *chain_[i - 1]);
        }
        if (clip && !Contains(*clip, p)) continue;
        const CanvasRect rect = frame.World();
        if (!(rect.w > 0 && rect.h > 0 && Contains(rect, p))) continue;
        if (best && canvasIndex == bestCanvas && WalkedBefore(object, *best)) continue;
        best = &object;
        bestCanvas = canvasIndex;
    }
    return best;
}

}  // namespace anvil
