#include "game/panels/CraftPanelItemsManager.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "game/panels/PanelItem.h"

namespace anvil::game {

void CraftPanelItemsManager::OnCreate() { Instance = this; }

void CraftPanelItemsManager::OnRemove() {
    if (Instance == this) Instance = nullptr;
}

void CraftPanelItemsManager::Initialization(const std::vector<PanelItem*>& newPanelItems) {
    craftPanelItemsList.clear();
    craftPanelItemsList.insert(craftPanelItemsList.end(), newPanelItems.begin(), newPanelItems.end());
}

void CraftPanelItemsManager::OpenNewBlueprint() {
    for (PanelItem* row : craftPanelItemsList)
        if (row && row->currentState == PanelItemState::Unknown) {
            row->ChangeState(PanelItemState::Available);
            return;
        }
}

void CraftPanelItemsManager::OnFrame() {
    if (GetScene().GetInput().KeyDown("X")) OpenNewBlueprint();
}

void CraftPanelItemsManager::Describe(Describer& d) {
    d.Field("craftPanelItemsList", craftPanelItemsList);
    d.Op("OpenNewBlueprint", [this] { OpenNewBlueprint(); });
}

void CoefficientManager::OnCreate() { InitializationUI(); }

void CoefficientManager::InitializationUI() {
    if (toggleCoefficient.empty()) return;
    currentCoefNumber = std::clamp<int32_t>(currentCoefNumber, 0, static_cast<int32_t>(toggleCoefficient.size()) - 1);
    int32_t value = toggleCoefficient[static_cast<size_t>(currentCoefNumber)];
    if (toggleCoefficientText) toggleCoefficientText->text = std::to_string(value) + "x";
    coefficientValue = value;
}

void CoefficientManager::ChangeCoefficient() {
    if (toggleCoefficient.empty()) return;
    currentCoefNumber = (currentCoefNumber + 1) % static_cast<int32_t>(toggleCoefficient.size());
    InitializationUI();
}

void CoefficientManager::Describe(Describer& d) {
    d.Field("toggleCoefficientText", toggleCoefficientText);
    d.Field("currentCoefNumber", currentCoefNumber);
    d.Field("coefficientValue", coefficientValue);
    d.Op("ChangeCoefficient", [this] { ChangeCoefficient(); });
    d.Op("InitializationUI", [this] { InitializationUI(); });
}

}  // namespace anvil::game
