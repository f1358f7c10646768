/*
 * Keeps pointers to the dungeon rows it is given and moves the first Unknown one to
 * WaitingForDrawing. The state is written directly, not through ChangeState, so nothing is redrawn
 * or opened by it. With no Unknown row left, a call has no effect.
 */
#include "game/panels/DungeonPanelItemsManager.h"

#include "engine/scene/GameObject.h"
#include "game/panels/DungeonPanelItem.h"

namespace anvil::game {

void DungeonPanelItemsManager::Initialization(const std::vector<DungeonPanelItem*>& rows) { panelItemsList = rows; }

void DungeonPanelItemsManager::MakeNextUnknownItemAsUnavailable() {
    for (DungeonPanelItem* row : panelItemsList)
        if (row && row->currentState == PanelItemState::Unknown) {
            row->currentState = PanelItemState::WaitingForDrawing;
            return;
        }
}

void DungeonPanelItemsManager::Bind(Binder<DungeonPanelItemsManager> b) {
    b.ReadOnly("panelItemsList", &DungeonPanelItemsManager::panelItemsList);
    b.Op("MakeNextUnknownItemAsUnavailable", &DungeonPanelItemsManager::MakeNextUnknownItemAsUnavailable);
}

}  // namespace anvil::game
