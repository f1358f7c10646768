/*
 * Resets progress in two ways. DeleteStoreAndRestart empties the whole store and restarts the
 * scene, while the Remove methods leave the scene running and ask each component to drop its own
 * data. RemoveAllData and RemoveDataExceptFTUE chain the same part resets and differ only in the
 * tutorial. The component pointers and row lists are bound fields, and an unset one is skipped
 * without stopping the rest.
 */
#include "game/persistence/SaveSystem.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "game/dungeon/DungeonManager.h"
#include "game/economy/MoneyHandler.h"
#include "game/panels/CraftPanelItemsManager.h"
#include "game/panels/PanelItem.h"
#include "game/panels/PanelsHandler.h"
#include "game/persistence/KeyTable.h"
#include "game/progression/PanelItemInHub.h"
#include "game/progression/SkillController.h"
#include "game/tutorial/FTUESystem.h"
#include "game/workshop/WorkshopItem.h"
#include "game/workshop/WorkshopPanelItemsManager.h"

namespace anvil::game {

// Deletes now and again in the restart callback, so anything the still running scene saves in
// between is wiped as well. The callback captures the raw store pointer, so the store must outlive
// the restart request.
void DeleteStoreAndRestart(Scene& scene) {
    PreferenceStore* store = scene.Store();
    if (store) store->DeleteAll();
    scene.RequestRestart([store] {
        if (store) store->DeleteAll();
    });
}

void SaveSystem::RestartScene() { GetScene().RequestRestart(); }

void SaveSystem::DELETEALLPREFS() { DeleteStoreAndRestart(GetScene()); }

void SaveSystem::RemoveAllData() {
    RemovePanelsData();
    RemoveRoomsData();
    RemoveSkillsData();
    RemoveMoneyData();
    RemoveDungeonData();
    RemoveFTUEData();
    // The panel is opened last, once the resets above have run.
    if (panelsHandler) panelsHandler->OpenPanel(1);
}

void SaveSystem::RemoveDataExceptFTUE() {
    RemovePanelsData();
    RemoveRoomsData();
    RemoveSkillsData();
    RemoveMoneyData();
    RemoveDungeonData();
    if (panelsHandler) panelsHandler->OpenPanel(1);
}

void SaveSystem::RemovePanelsData() {
    for (PanelItem* row : items)
        if (row) row->RemoveData();
    // Rows of a later era have ids other than 0: its first row opens, so there is always something to buy.
    if (CraftPanelItemsManager* list = CraftPanelItemsManager::Instance) {
        const auto& rows = list->craftPanelItemsList;
        // Null rows count as having no state. One row in any state but Unknown is enough to leave
        // the list as it is.
        if (std::none_of(rows.begin(), rows.end(), [](const PanelItem* r) { return r && r->currentState != PanelItemState::Unknown; })) {
            list->OpenNewBlueprint();
            // Every row was Unknown before the call above, so a row that is Available now was
            // opened by it. Saving it keeps it open after the next load.
            for (PanelItem* row : rows)
                if (row && row->currentState == PanelItemState::Available) row->SaveData();
        }
    }
}

void SaveSystem::RemoveRoomsData() {
    for (WorkshopItem* row : workshopItems)
        if (row) row->RemoveData();
    // The room objects the install shows from their keys go back into hiding with their rows.
    WorkshopPanelItemsManager* manager = WorkshopPanelItemsManager::Instance;
    PreferenceStore* store = GetScene().Store();
    // The rows above are already reset at this point; only the room objects and their keys need
    // the manager.
    if (!manager) return;
    for (size_t i = 0; i < manager->currentEraWorkshopObjects.size(); ++i) {
        if (GameObject* object = manager->currentEraWorkshopObjects[i]) object->SetActive(false);
        // The key is written even where the object is null, so each index in the list ends up
        // locked. PrefsHandler acts only on "unlocked" and so will not collapse these rows again
        // on the next start.
        if (store) store->SetString(std::string(keys::kWorkshopGameobject) + std::to_string(i), "locked");
    }
    // Runs after the loop, when every room object is hidden and every key rewritten.
    manager->CheckBeforeTransition();
}

// This and the three methods after it pass the reset to the component that owns the data, so a new
// saved value belongs in that component's RemoveData.
void SaveSystem::RemoveSkillsData() {
    if (skillController) skillController->RemoveData();
}

void SaveSystem::RemoveMoneyData() {
    if (moneyHandler) moneyHandler->RemoveData();
}

void SaveSystem::RemoveDungeonData() {
    if (dungeonManager) dungeonManager->RemoveData();
}

void SaveSystem::RemoveFTUEData() {
    if (ftueSystem) ftueSystem->RemoveData();
}

// The op names are the strings by which these methods can be reached from outside C++, so renaming
// a method does not require changing its string.
void SaveSystem::Bind(Binder<SaveSystem> b) {
    b.Field("skillController", &SaveSystem::skillController);
    b.Field("moneyHandler", &SaveSystem::moneyHandler);
    b.Field("dungeonManager", &SaveSystem::dungeonManager);
    b.Field("ftueSystem", &SaveSystem::ftueSystem);
    b.Field("panelsHandler", &SaveSystem::panelsHandler);
    b.Field("items", &SaveSystem::items);
    b.Field("workshopItems", &SaveSystem::workshopItems);
    b.Field("hubItem", &SaveSystem::hubItem);
    b.Op("RestartScene", &SaveSystem::RestartScene);
    b.Op("DELETEALLPREFS", &SaveSystem::DELETEALLPREFS);
    b.Op("RemoveAllData", &SaveSystem::RemoveAllData);
    b.Op("RemoveDataExceptFTUE", &SaveSystem::RemoveDataExceptFTUE);
    b.Op("RemovePanelsData", &SaveSystem::RemovePanelsData);
    b.Op("RemoveRoomsData", &SaveSystem::RemoveRoomsData);
    b.Op("RemoveSkillsData", &SaveSystem::RemoveSkillsData);
    b.Op("RemoveMoneyData", &SaveSystem::RemoveMoneyData);
    b.Op("RemoveDungeonData", &SaveSystem::RemoveDungeonData);
    b.Op("RemoveFTUEData", &SaveSystem::RemoveFTUEData);
}

}  // namespace anvil::game
