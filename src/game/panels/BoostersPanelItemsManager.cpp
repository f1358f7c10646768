/*
 * Holds the booster rows it is handed as plain pointers and moves the first Unknown one, in list
 * order, to WaitingForDrawing. Null entries are skipped, and with no Unknown row left the call
 * changes nothing. Repeated calls mark one further row at a time.
 */
#include "game/panels/BoostersPanelItemsManager.h"

#include "engine/scene/GameObject.h"
#include "game/panels/BoostersItemPanel.h"

namespace anvil::game {

void BoostersPanelItemsManager::Initialization(const std::vector<BoostersItemPanel*>& rows) { panelItemsList = rows; }

void BoostersPanelItemsManager::MakeNextUnknownItemAsUnavailable() {
    for (BoostersItemPanel* row : panelItemsList)
        if (row && row->currentState == PanelItemState::Unknown) {
            row->currentState = PanelItemState::WaitingForDrawing;
            return;
        }
}

void BoostersPanelItemsManager::Bind(Binder<BoostersPanelItemsManager> b) {
    b.ReadOnly("panelItemsList", &BoostersPanelItemsManager::panelItemsList);
    b.Op("MakeNextUnknownItemAsUnavailable", &BoostersPanelItemsManager::MakeNextUnknownItemAsUnavailable);
}

}  // namespace anvil::game
