/*
 * Copies the view's active state in the hierarchy onto the shown object once a frame, calling
 * SetActive only when they differ.
 */
#include "game/presentation/ShownWithView.h"

#include "engine/scene/GameObject.h"

namespace anvil::game {

void ShownWithView::OnFrame() {
    if (!view || !shown) return;
    bool on = view->ActiveInHierarchy();
    if (shown->ActiveSelf() != on) shown->SetActive(on);
}

void ShownWithView::Bind(Binder<ShownWithView> b) {
    b.Field("view", &ShownWithView::view);
    b.Field("shown", &ShownWithView::shown);
}

}  // namespace anvil::game
