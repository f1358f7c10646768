#pragma once
// Runs the layout pass only when something it reads has changed: the
// scene's structure (objects made, removed, moved or reordered, activated or
// deactivated, components added), the screen's size, or, on an active
// interface object, the bytes of its rect, layout, scroll view or canvas, and
// the position of one that a layout or scroll view places. A call where the
// interface stood still costs one comparison of those bytes; a call made while
// the pass runs (a scroll view reading its viewport) does nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace anvil {

class GameObject;
class Scene;

class LayoutWatch {
public:
    // Lays out when needed; true when it did.
    bool Ensure(const Scene& scene);
    // The next Ensure lays out whatever it finds.
    void Forget() {
        placed_.clear();
        parts_.clear();
        collected_ = false;
        settling_ = false;
    }

private:
    struct Part {
        const std::byte* bytes;  // the component's own
        size_t at, size;         // in recorded_
    };
    void Collect(const Scene& scene);
    void Record(const Scene& scene);
    bool Changed(const Scene& scene) const;

    std::vector<const GameObject*> placed_;  // by a layout or scroll view above
    std::vector<Part> parts_;
    std::vector<Vec3> positions_;
    std::vector<std::byte> recorded_;
    int screenWidth_ = 0, screenHeight_ = 0;
    uint64_t structure_ = 0;
    bool collected_ = false;
    bool settling_ = false;
    bool running_ = false;
};

}  // namespace anvil
