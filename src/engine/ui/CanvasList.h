#pragma once
// The scene's canvases, kept by the interface system as they are created and
// removed, so that finding the outermost ones never walks the world. Which of
// them are active, enabled and outermost, and their drawing order, are worked
// out from the hierarchy as it stands whenever the order is asked for.
#include <vector>

namespace anvil {

class Canvas;
class GameObject;

class CanvasList {
public:
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void Clear() { all_.clear(); }

    // The outermost active, enabled canvases bottom first: by sortOrder, ties
    // in the order a depth-first walk of the scene meets them. A canvas inside
    // another enabled canvas is drawn as part of it and is left out. The
    // answer stays good until the hierarchy or a canvas changes.
    const std::vector<Canvas*>& DrawOrder();

private:
    std::vector<Canvas*> all_;
    std::vector<Canvas*> order_;  // kept, so asking allocates nothing once it has grown
};

// Whether a depth-first walk of the scene meets `a` before `b`.
bool WalkedBefore(const GameObject& a, const GameObject& b);

}  // namespace anvil
