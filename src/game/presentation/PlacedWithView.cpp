/*
 * Moves one object to the spot that belongs to whichever view is showing, checked every frame, and
 * back to rest when no entry applies.
 */
#include "game/presentation/PlacedWithView.h"

#include "engine/scene/GameObject.h"

namespace anvil::game {

Vec2 PlacedWithView::Target() const {
    // The first match wins, so the order of the list is the priority when several views are
    // active.
    for (const ViewPlace& place : places)
        if (place.view && place.view->ActiveInHierarchy() && !(place.unless && place.unless->ActiveInHierarchy())) return place.at;
    return rest;
}

void PlacedWithView::OnFrame() {
    if (!moved) return;
    const Vec3 p = moved->LocalPosition();
    const Vec2 at = Target();
    // The exact compare works because Place stores these same values.
    if (p.x != at.x || p.y != at.y) Place(at);
}

// Keeps the depth; the caller has checked that moved is set.
void PlacedWithView::Place(Vec2 at) { moved->SetLocalPosition({at.x, at.y, moved->LocalPosition().z}); }

void PlacedWithView::Bind(Binder<PlacedWithView> b) {
    b.Field("moved", &PlacedWithView::moved);
    b.FieldOf("restX", [](PlacedWithView& c) -> auto& { return c.rest.x; });
    b.FieldOf("restY", [](PlacedWithView& c) -> auto& { return c.rest.y; });
    b.References("places", [](PlacedWithView& c, ReferenceVisitor& visitor) {
        for (ViewPlace& place : c.places) {
            visitor.Visit(place.view);
            visitor.Visit(place.unless);
        }
    });
}

}  // namespace anvil::game
