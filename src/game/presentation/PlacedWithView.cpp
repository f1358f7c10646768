#include "game/presentation/PlacedWithView.h"

#include "engine/scene/GameObject.h"

namespace anvil::game {

void PlacedWithView::OnFrame() {
    if (!view || !moved) return;
    bool inView = view->ActiveInHierarchy() && !(unless && unless->ActiveInHierarchy());
    Vec3 p = moved->LocalPosition();
    float x = inView ? viewX : restX;
    float y = inView ? viewY : restY;
    if (p.x != x || p.y != y) moved->SetLocalPosition({x, y, p.z});
}

void PlacedWithView::Bind(Binder<PlacedWithView> b) {
    b.Field("view", &PlacedWithView::view);
    b.Field("unless", &PlacedWithView::unless);
    b.Field("moved", &PlacedWithView::moved);
    b.Field("restX", &PlacedWithView::restX);
    b.Field("restY", &PlacedWithView::restY);
    b.Field("viewX", &PlacedWithView::viewX);
    b.Field("viewY", &PlacedWithView::viewY);
}

}  // namespace anvil::game
