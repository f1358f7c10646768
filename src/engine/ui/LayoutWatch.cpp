#include "engine/ui/LayoutWatch.h"

#include <cstring>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"

namespace anvil {

namespace {
bool ReadByLayouts(const Component& c) {
    const void* tag = c.ClassTag();
    return tag == UiRect::Tag() || tag == VerticalLayout::Tag() || tag == GridLayout::Tag() ||
           tag == ScrollView::Tag() || tag == Canvas::Tag();
}

bool AnyPlaces(const GameObject& object) {
    if (PlacesChildren(object)) return true;
    for (auto& child : object.Children())
        if (AnyPlaces(*child)) return true;
    return false;
}
}  // namespace

bool LayoutWatch::Collect(const Scene& scene) {
    Watched& w = found_;
    w.shape.clear();
    w.placed.clear();
    w.parts.clear();
    w.placers.clear();
    w.bytes = 0;
    auto keep = [&](const GameObject& object) {
        w.shape.emplace_back(&object, object.Parent());
        for (auto& c : object.Components())
            if (ReadByLayouts(*c)) {
                auto [data, size] = c->Footprint();
                w.parts.push_back({data, w.bytes, size});
                w.bytes += size;
            }
    };
    // Inactive objects are not laid out, and activating one restructures the scene.
    auto collect = [&](auto& self, GameObject& object, bool placed) -> void {
        const bool places = PlacesChildren(object);
        if (places) {
            // Its space is shaped by the rects above it.
            size_t from = above_.size();
            while (from > 0 && !above_[from - 1].second) --from;
            for (size_t i = from; i < above_.size(); ++i) {
                keep(*above_[i].first);
                above_[i].second = true;
            }
        }
        // A child that a layout or scroll view moved by anything else is placed again.
        if (placed) w.placed.push_back(&object);
        if (places || placed) keep(object);
        above_.emplace_back(&object, places || placed);
        for (auto& child : object.Children())
            if (child->ActiveInHierarchy()) self(self, *child, places);
        above_.pop_back();
        if (places) w.placers.push_back(&object);
    };
    above_.clear();
    for (auto& root : scene.Roots())
        if (root->ActiveInHierarchy() && root->GetComponent<Canvas>()) collect(collect, *root, false);
    structure_ = scene.StructureVersion();
    collected_ = true;
    if (w == kept_) return true;
    std::swap(kept_, found_);
    recorded_.assign(kept_.bytes, std::byte{0});
    positions_.assign(kept_.placed.size(), Vec3{});
    return false;
}

void LayoutWatch::SubtreeChanged(const Scene& scene, const GameObject& root, uint64_t versionBefore) {
    if (!collected_ || structure_ != versionBefore) return;
    // Everything kept is a layout or scroll view, an object above one or one they place.
    if (root.Parent() && PlacesChildren(*root.Parent())) return;
    if (AnyPlaces(root)) return;
    structure_ = scene.StructureVersion();
}

void LayoutWatch::Record(const Scene& scene) {
    screenWidth_ = scene.GetScreen().width;
    screenHeight_ = scene.GetScreen().height;
    for (size_t i = 0; i < kept_.placed.size(); ++i) positions_[i] = kept_.placed[i]->LocalPosition();
    for (const Part& p : kept_.parts) std::memcpy(recorded_.data() + p.at, p.bytes, p.size);
}

bool LayoutWatch::Changed(const Scene& scene) const {
    if (scene.GetScreen().width != screenWidth_ || scene.GetScreen().height != screenHeight_) return true;
    for (size_t i = 0; i < kept_.placed.size(); ++i) {
        const Vec3 now = kept_.placed[i]->LocalPosition();
        if (std::memcmp(&now, &positions_[i], sizeof now) != 0) return true;
    }
    for (const Part& p : kept_.parts)
        if (std::memcmp(recorded_.data() + p.at, p.bytes, p.size) != 0) return true;
    return false;
}

bool LayoutWatch::Ensure(const Scene& scene) {
    if (running_) return false;
    bool same = true;  // the objects kept are the ones the last pass read
    if (!collected_) {
        Collect(scene);
        same = false;  // the first walk after Forget lays out whatever it finds
    } else if (structure_ != scene.StructureVersion()) {
        same = Collect(scene);
    }
    if (same && !settling_ && !Changed(scene)) return false;
    Record(scene);
    running_ = true;
    try {
        for (GameObject* placer : kept_.placers) ApplyLayout(*placer);
    } catch (...) {
        running_ = false;
        throw;
    }
    running_ = false;
    // The pass runs again on the next call, and on until a pass moves
    // nothing, so what settles over passes settles as it did when every
    // frame laid out.
    settling_ = Changed(scene);
    // What the pass leaves is the new mark.
    if (settling_) Record(scene);
    return true;
}

}  // namespace anvil
