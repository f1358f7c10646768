/*
 * Mirrors the view's active state onto the container each frame, and empties the container
 * whenever it is found hidden with children in it.
 */
#include "game/presentation/PopupsWithView.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace anvil::game {

void PopupsWithView::OnFrame() {
    if (!view || !container) return;
    bool on = view->ActiveInHierarchy();
    if (container->ActiveSelf() != on) container->SetActive(on);
    if (!on && container->ChildCount() != 0) DropPopups();
}

void PopupsWithView::DropPopups() {
    // The pointers are copied out first, because removing popups can change the very child list
    // being walked.
    std::vector<GameObject*> popups;
    for (const auto& child : container->Children()) popups.push_back(child.get());
    for (GameObject* popup : popups) GetScene().Remove(*popup);
}

void PopupsWithView::Bind(Binder<PopupsWithView> b) {
    b.Field("view", &PopupsWithView::view);
    b.Field("container", &PopupsWithView::container);
}

}  // namespace anvil::game
