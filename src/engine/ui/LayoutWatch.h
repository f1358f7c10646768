#pragma once
// Runs the layout pass only when something it reads has changed. Layouts and
// scroll views read their own object's rect, the rects above it (whose sizes
// shape its space) and the rects and positions of their active children, and
// nothing else: the watch keeps just those, found again whenever the scene's
// structure changes (objects made, removed, moved or reordered, activated or
// deactivated, components added). It lays out when what it keeps differs from
// the last pass's mark: another set of objects or parents, other bytes of
// those rects, layouts, scroll views or canvases, other positions of the
// children, or another screen size. A call where none of that moved costs a
// comparison of those few bytes; a call made while the pass runs (a scroll
// view reading its viewport) does nothing. Adding, removing, reordering or
// switching on or off a subtree that holds nothing they read (a tap's circle,
// a floating number) walks nothing.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace anvil {

class GameObject;
class Scene;

class LayoutWatch {
public:
    // Lays out when needed; true when it did.
    bool Ensure(const Scene& scene);
    // Told that the structure went from `versionBefore` to the scene's current
    // version by `root`'s subtree alone being added, removed, reordered among
    // its siblings, activated or deactivated. A subtree with no layout or
    // scroll view, whose root no layout or scroll view places, holds nothing
    // the layouts read: what was found before still stands.
    void SubtreeChanged(const Scene& scene, const GameObject& root, uint64_t versionBefore);
    // The next Ensure lays out whatever it finds.
    void Forget() {
        kept_ = {};
        collected_ = false;
        settling_ = false;
    }

private:
    struct Part {
        const std::byte* bytes;  // the component's own
        size_t at, size;         // in recorded_
        friend bool operator==(const Part&, const Part&) = default;
    };
    // What the layouts read, as one walk of the interface found it.
    struct Watched {
        std::vector<std::pair<const GameObject*, const GameObject*>> shape;  // each kept object and its parent
        std::vector<const GameObject*> placed;                                // by a layout or scroll view above
        std::vector<Part> parts;
        std::vector<GameObject*> placers;  // innermost first, as the pass runs them
        size_t bytes = 0;
        friend bool operator==(const Watched&, const Watched&) = default;
    };
    // Whether the walk found the same objects as before.
    bool Collect(const Scene& scene);
    void Record(const Scene& scene);
    bool Changed(const Scene& scene) const;

    Watched kept_;
    Watched found_;  // the latest walk's, kept for its storage
    std::vector<std::pair<const GameObject*, bool>> above_;  // the walk's ancestors, and whether each is kept
    std::vector<Vec3> positions_;
    std::vector<std::byte> recorded_;
    int screenWidth_ = 0, screenHeight_ = 0;
    uint64_t structure_ = 0;
    bool collected_ = false;
    bool settling_ = false;
    bool running_ = false;
};

}  // namespace anvil
