/*
 * Opens craft rows one at a time and keeps the buy multiplier. The row list is replaced as a whole
 * by Initialization and searched front to back when a blueprint is opened. The multiplier lives in
 * a static, which PanelItem reads on its fixed step, while the labels merely show it.
 */
#include "game/panels/CraftPanelItemsManager.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "game/panels/PanelItem.h"

namespace anvil::game {

void CraftPanelItemsManager::Initialization(const std::vector<PanelItem*>& newPanelItems) {
    craftPanelItemsList.clear();
    craftPanelItemsList.insert(craftPanelItemsList.end(), newPanelItems.begin(), newPanelItems.end());
}

void CraftPanelItemsManager::OpenNewBlueprint() {
    for (PanelItem* row : craftPanelItemsList)
        if (row && row->currentState == PanelItemState::Unknown) {
            // ChangeState is used instead of a plain assignment so that the row's look and hub row
            // follow the new state.
            row->ChangeState(PanelItemState::Available);
            return;
        }
}

void CraftPanelItemsManager::Bind(Binder<CraftPanelItemsManager> b) {
    b.Field("craftPanelItemsList", &CraftPanelItemsManager::craftPanelItemsList);
    b.Op("OpenNewBlueprint", &CraftPanelItemsManager::OpenNewBlueprint);
}

void CoefficientManager::OnCreate() { InitializationUI(); }

void CoefficientManager::InitializationUI() {
    if (toggleCoefficient.empty()) return;
    // An index outside the list is brought back first: 7 with three entries becomes 2, giving 25x.
    // The empty check above is what makes the upper limit valid.
    currentCoefNumber = std::clamp<int32_t>(currentCoefNumber, 0, static_cast<int32_t>(toggleCoefficient.size()) - 1);
    int32_t value = toggleCoefficient[static_cast<size_t>(currentCoefNumber)];
    if (toggleCoefficientText) toggleCoefficientText->text = std::to_string(value) + "x";
    for (Label* text : otherCoefficientTexts)
        if (text) text->text = std::to_string(value) + "x";
    coefficientValue = value;
}

void CoefficientManager::ChangeCoefficient() {
    if (toggleCoefficient.empty()) return;
    // Wraps round: after index 2 of three entries comes 0, so 25x is followed by 1x.
    currentCoefNumber = (currentCoefNumber + 1) % static_cast<int32_t>(toggleCoefficient.size());
    InitializationUI();
}

void CoefficientManager::Bind(Binder<CoefficientManager> b) {
    b.Field("toggleCoefficientText", &CoefficientManager::toggleCoefficientText);
    b.Field("otherCoefficientTexts", &CoefficientManager::otherCoefficientTexts);
    b.Field("currentCoefNumber", &CoefficientManager::currentCoefNumber);
    b.FieldOf("coefficientValue", [](CoefficientManager&) -> auto& { return CoefficientManager::coefficientValue; });
    b.Op("ChangeCoefficient", &CoefficientManager::ChangeCoefficient);
    b.Op("InitializationUI", &CoefficientManager::InitializationUI);
}

}  // namespace anvil::game
