/*
 * Restores the saved era when the component is created and later moves the scene on by one era at
 * a time. Both paths end in InstallEra, which hides the panels and rooms of the other eras, shows
 * those of the chosen one and, through InitializationAllPanel, hands that era's record to the
 * managers. currentEraNumber is the shared index into the parallel lists of panels, rooms, records
 * and skin storages, so it has to be settled before InstallEra runs.
 */
#include "game/workshop/EraController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "game/panels/BottomButton.h"
#include "game/panels/CraftPanelItemsManager.h"
#include "game/panels/PanelItem.h"
#include "game/panels/PanelsHandler.h"
#include "game/panels/PanelsStortage.h"
#include "game/persistence/KeyTable.h"
#include "game/services/GameEvents.h"
#include "game/workshop/SceneObjectsOptimizeHandler.h"
#include "game/workshop/SkinsManager.h"
#include "game/workshop/WorkshopItem.h"
#include "game/workshop/WorkshopPanelItemsManager.h"

namespace anvil::game {

namespace {
// An index outside the list and a null entry both come back as nullptr, so callers need one test.
// With three entries, 0 to 2 reach the list, while -1 and 3 give nullptr.
template <class T>
T* At(const std::vector<T*>& list, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

// An index outside the list leaves every object off, so an era without a storage of its own shows
// none.
void ShowOnly(const std::vector<GameObject*>& list, int32_t shown) {
    for (GameObject* o : list)
        if (o) o->SetActive(false);
    if (GameObject* o = At(list, shown)) o->SetActive(true);
}
}  // namespace

// LoadData goes first because it brings the number into range before the lists are indexed with
// it.
void EraController::OnCreate() {
    LoadData();
    InstallEra(currentEraNumber);
}

void EraController::LoadData() {
    PreferenceStore* store = GetScene().Store();
    const int32_t stored = store ? store->GetInt(FormatKey(keys::kEraNumber, 0)) : 0;
    // With three eras a stored 7 becomes 2 and a stored -1 becomes 0. The inner max keeps the
    // upper bound at 0 when there are no eras, since std::clamp needs its low bound not to exceed
    // its high one. The corrected number is not written back here.
    currentEraNumber = std::clamp(stored, 0, std::max(EraCount() - 1, 0));
    if (stored != currentEraNumber)
        GetScene().GetLog().Write("The stored era " + std::to_string(stored) + " does not exist; installing era " +
                                  std::to_string(currentEraNumber));
}

void EraController::SaveData() {
    if (PreferenceStore* store = GetScene().Store()) store->SetInt(FormatKey(keys::kEraNumber, 0), currentEraNumber);
}

// The lists here are indexed by the argument, but InitializationAllPanel reads currentEraNumber,
// so callers must pass that same number.
void EraController::InstallEra(int32_t era) {
    for (GameObject* o : panelsStortage)
        if (o) o->SetActive(false);
    for (GameObject* o : rooms)
        if (o) o->SetActive(false);
    if (GameObject* o = At(panelsStortage, era)) o->SetActive(true);
    if (GameObject* o = At(rooms, era)) o->SetActive(true);
    ShowOnly(skinsRoomStortage, era);
    ShowOnly(skinsDungeonStortage, era);
    // The panel objects named by the record are switched on before the managers receive their
    // lists.
    if (PanelsStortage* record = At(stortages, era))
        for (GameObject* panel : record->panels)
            if (panel) panel->SetActive(true);
    InitializationAllPanel();
    // The era opens on its craft panel, with the bottom bar saying so.
    if (panelsHandler) {
        panelsHandler->OpenPanel(1);
        panelsHandler->ShowPanelName(1);
        if (panelsHandler->bottomButtons.size() > 1 && panelsHandler->bottomButtons[1]) panelsHandler->bottomButtons[1]->ChangeColorOnSelect();
    }
}

// With three eras, 0 goes to 1 and 1 to 2. At 2 there is no next era, so the current one is simply
// installed again, with nothing saved or reported.
void EraController::TransitionToNewEra() {
    if (currentEraNumber < EraCount() - 1) {
        // Raised first, because the record lookup, the saved value, the event and the install
        // below all use the new number.
        ++currentEraNumber;
        // The room objects an earlier era revealed are no business of the new one.
        if (PanelsStortage* record = At(stortages, currentEraNumber); record && GetScene().Store())
            for (size_t i = 0; i < record->roomObjects.size(); ++i)
                GetScene().Store()->SetString(std::string(keys::kWorkshopGameobject) + std::to_string(i), "locked");
        SaveData();
        ReportEvent(*this, events::kEraReached, {{"era", currentEraNumber}});
        InstallEra(currentEraNumber);
        // A new era starts with its first craft row open, so there is always something to buy.
        const auto& rows = itemsManager ? itemsManager->craftPanelItemsList : std::vector<PanelItem*>{};
        // Null rows do not count as open, and an empty list also passes the test, so
        // OpenNewBlueprint is called in that case too.
        if (itemsManager && std::none_of(rows.begin(), rows.end(), [](const PanelItem* row) { return row && row->currentState != PanelItemState::Unknown; }))
            itemsManager->OpenNewBlueprint();
        return;
    }
    InstallEra(currentEraNumber);
}

// Without a record the managers are not called and keep whatever lists they had before.
void EraController::InitializationAllPanel() {
    PanelsStortage* r = At(stortages, currentEraNumber);
    if (!r) {
        GetScene().GetLog().Write("Era " + std::to_string(currentEraNumber) + " has no record");
        return;
    }
    // This also returns the view to the forge, because the handler's Initialization ends by
    // enabling the anvil objects.
    if (sceneObjectsOptimize) sceneObjectsOptimize->Initialization(r->mainRoom);
    if (panelsHandler) panelsHandler->Initialization(*r);
    if (roomObjectsHandler) {
        std::vector<WorkshopItem*> rows;
        // A component that is not a WorkshopItem becomes a null entry instead of being dropped, so
        // each row keeps its position from the record.
        for (Component* c : r->workshopPanelItems) rows.push_back(dynamic_cast<WorkshopItem*>(c));
        roomObjectsHandler->Initialization(r->roomObjects, rows, r->transitionPanel, r->currentEndEra);
    }
    if (itemsManager) itemsManager->Initialization(r->panelItemsList);
    // The saved skin index is applied to the new era's looks at once, without particles.
    if (skinsManager) skinsManager->Initialization(r->skinsInRoom, r->dungeonSkins);
}

// LoadData is not registered by name; it sets the era number without installing that era.
void EraController::Bind(Binder<EraController> b) {
    b.Field("panelsHandler", &EraController::panelsHandler);
    b.Field("roomObjectsHandler", &EraController::roomObjectsHandler);
    b.Field("itemsManager", &EraController::itemsManager);
    b.Field("skinsManager", &EraController::skinsManager);
    b.Field("sceneObjectsOptimize", &EraController::sceneObjectsOptimize);
    b.Field("currentEraNumber", &EraController::currentEraNumber);
    b.Field("panelsStortage", &EraController::panelsStortage);
    b.Field("rooms", &EraController::rooms);
    b.Field("stortages", &EraController::stortages);
    b.Field("skinsRoomStortage", &EraController::skinsRoomStortage);
    b.Field("skinsDungeonStortage", &EraController::skinsDungeonStortage);
    b.Op("InitializationAllPanel", &EraController::InitializationAllPanel);
    b.Op("TransitionToNewEra", &EraController::TransitionToNewEra);
    b.Op("SaveData", &EraController::SaveData);
}

}  // namespace anvil::game
