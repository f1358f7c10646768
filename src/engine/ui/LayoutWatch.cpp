#include "engine/ui/LayoutWatch.h"

#include <cstring>
#include <cstdio>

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

}  // namespace

void LayoutWatch::Collect(const Scene& scene) {
    placed_.clear();
    parts_.clear();
    size_t bytes = 0;
    // Inactive objects are not laid out, and activating one restructures the scene.
    auto collect = [&](auto& self, const GameObject& object, bool placed) -> void {
        if (!object.ActiveInHierarchy()) return;
        for (auto& c : object.Components())
            if (ReadByLayouts(*c)) {
                auto [data, size] = c->Footprint();
                parts_.push_back({data, bytes, size});
                bytes += size;
            }
        // A child that a layout or scroll view moved by anything else is placed again.
        if (placed) placed_.push_back(&object);
        const bool places = PlacesChildren(object);
        for (auto& child : object.Children()) self(self, *child, places);
    };
    for (auto& root : scene.Roots())
        if (root->GetComponent<Canvas>()) collect(collect, *root, false);
    recorded_.assign(bytes, std::byte{0});
    positions_.assign(placed_.size(), Vec3{});
    structure_ = scene.StructureVersion();
    collected_ = true;
}

void LayoutWatch::Record(const Scene& scene) {
    screenWidth_ = scene.GetScreen().width;
    screenHeight_ = scene.GetScreen().height;
    for (size_t i = 0; i < placed_.size(); ++i) positions_[i] = placed_[i]->LocalPosition();
    for (const Part& p : parts_) std::memcpy(recorded_.data() + p.at, p.bytes, p.size);
}

bool LayoutWatch::Changed(const Scene& scene) const {
    if (scene.GetScreen().width != screenWidth_ || scene.GetScreen().height != screenHeight_) return true;
    for (size_t i = 0; i < placed_.size(); ++i) {
        const Vec3 now = placed_[i]->LocalPosition();
        if (std::memcmp(&now, &positions_[i], sizeof now) != 0) return true;
    }
    for (const Part& p : parts_)
        if (std::memcmp(recorded_.data() + p.at, p.bytes, p.size) != 0) return true;
    return false;
}

bool LayoutWatch::Ensure(const Scene& scene) {
    if (running_) return false;
    const bool restructured = !collected_ || structure_ != scene.StructureVersion();
    if (restructured) Collect(scene);
    else if (!settling_ && !Changed(scene)) return false;
    Record(scene);
    running_ = true;
    try {
        ApplyLayouts(scene);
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
