/*
 * Moves a tab to the sibling index held in tabCount, a field bound by name.
 */
#include "game/panels/TabController.h"

#include "engine/scene/GameObject.h"

namespace anvil::game {

void TabController::SetTabFront(GameObject& tab) { tab.SetSiblingIndex(tabCount); }

void TabController::Bind(Binder<TabController> b) { b.Field("tabCount", &TabController::tabCount); }

}  // namespace anvil::game
