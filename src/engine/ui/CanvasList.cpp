/*
 * Works out which canvases are drawn and in what order. Add and Remove keep a list of bare
 * pointers, so a canvas must be removed before it is freed. DrawOrder filters that list through
 * Outermost and sorts it by sortOrder, with WalkedBefore settling ties from the hierarchy. Each
 * call refills the same vector, so an earlier returned reference shows the newest answer.
 */
#include "engine/ui/CanvasList.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace anvil {

namespace {
// The canvas that makes its object the root of an interface tree, if any.
const Canvas* RootCanvasOf(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    // A disabled canvas does not count, so an enabled one nested in it can be outermost.
    return canvas && canvas->Enabled() ? canvas : nullptr;
}

bool Outermost(const Canvas& canvas) {
    const GameObject& object = canvas.Object();
    // The comparison rejects a disabled canvas, and lets one object yield at most one canvas.
    if (!object.ActiveInHierarchy() || RootCanvasOf(object) != &canvas) return false;
    for (const GameObject* o = object.Parent(); o; o = o->Parent())
        if (RootCanvasOf(*o)) return false;
    return true;
}

int Depth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) ++depth;
    return depth;
}

// Whether `x` comes before `y` among `siblings`, which hold both.
template <class Siblings>
bool EarlierOf(const Siblings& siblings, const GameObject* x, const GameObject* y) {
    for (const auto& s : siblings) {
        if (s.get() == x) return true;
        if (s.get() == y) return false;
    }
    return false;
}
}  // namespace

// Lifts the deeper object to the other's level, then climbs both until they are siblings. With `a`
// at depth 3 and `b` at depth 1, x climbs two levels; if it lands on `b`, then 3 < 1 is false and
// the ancestor comes first. An object is not before itself, as std::sort requires.
bool WalkedBefore(const GameObject& a, const GameObject& b) {
    const GameObject* x = &a;
    const GameObject* y = &b;
    const int depthA = Depth(a), depthB = Depth(b);
    // An ancestor is met before what lies under it.
    for (int d = depthA; d > depthB; --d) x = x->Parent();
    for (int d = depthB; d > depthA; --d) y = y->Parent();
    if (x == y) return depthA < depthB;
    // Two roots both have a null parent, so the climb ends there at the latest.
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    if (const GameObject* parent = x->Parent()) return EarlierOf(parent->Children(), x, y);
    return EarlierOf(x->GetScene().Roots(), x, y);
}

void CanvasList::Add(Canvas& canvas) {
    if (std::find(all_.begin(), all_.end(), &canvas) == all_.end()) all_.push_back(&canvas);
}

void CanvasList::Remove(Canvas& canvas) { std::erase(all_, &canvas); }

const std::vector<Canvas*>& CanvasList::DrawOrder() {
    order_.clear();
    for (Canvas* canvas : all_)
        if (Outermost(*canvas)) order_.push_back(canvas);
    std::sort(order_.begin(), order_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return WalkedBefore(a->Object(), b->Object());
    });
    return order_;
}

}  // namespace anvil
