/*
 * Carries room and craft row states from shared store keys into the rows, then keeps the money
 * count written out. OnFirstFrame runs both loaders once and starts the repeating save. Each
 * loader finds its rows through a manager's Instance and does nothing if the store or that manager
 * is absent. A row that takes over a state saves itself, so the state then lives under the row's
 * own keys.
 */
#include "game/persistence/PrefsHandler.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "game/economy/MoneyHandler.h"
#include "game/panels/CraftPanelItemsManager.h"
#include "game/panels/PanelItem.h"
#include "game/persistence/KeyTable.h"
#include "game/workshop/WorkshopItem.h"
#include "game/workshop/WorkshopPanelItemsManager.h"

namespace anvil::game {

void PrefsHandler::OnFirstFrame() {
    LoadWorkshopItems();
    LoadUpgrades();
    // The name is the one Bind registers for SaveMoney; change both together.
    InvokeRepeating("SaveMoney", 1, 3);
}

void PrefsHandler::SaveMoney() {
    if (PreferenceStore* store = GetScene().Store(); store && MoneyHandler::Instance)
        store->SetString(std::string(keys::kMoneyCountText), std::to_string(MoneyHandler::Instance->moneyCount));
}

// The room object itself is shown by the era install, which reads the same
// keys; here the row learns that it is bought, and keeps it.
void PrefsHandler::LoadWorkshopItems() {
    PreferenceStore* store = GetScene().Store();
    WorkshopPanelItemsManager* manager = WorkshopPanelItemsManager::Instance;
    if (!store || !manager) return;
    // Index n stands for a room object and its row alike, so the loop stops at the shorter list: 4
    // objects and 6 rows give 0 to 3.
    const size_t count = std::min(manager->currentEraWorkshopObjects.size(), manager->workshopPanelItems.size());
    for (size_t n = 0; n < count; ++n) {
        const std::string key = std::string(keys::kWorkshopGameobject) + std::to_string(n);
        // Any other text is passed over, including the "locked" that SaveSystem writes on a reset.
        if (store->GetString(key) != "unlocked") continue;
        WorkshopItem* row = manager->workshopPanelItems[n];
        // A row that is not open is left alone, so it is neither collapsed nor saved again.
        if (!row || !row->panelIsOpen) continue;
        row->CollapseItemView();
        row->SaveData();
    }
}

void PrefsHandler::LoadUpgrades() {
    PreferenceStore* store = GetScene().Store();
    CraftPanelItemsManager* manager = CraftPanelItemsManager::Instance;
    if (!store || !manager) return;
    Log& log = GetScene().GetLog();
    for (size_t n = 0; n < manager->craftPanelItemsList.size(); ++n) {
        const std::string key = std::string(keys::kUpgradeItemPrefix) + std::to_string(n);
        const std::string text = store->GetString(key);
        if (text.empty()) continue;
        PanelItem* row = manager->craftPanelItemsList[n];
        // A null row is skipped before the key is rewritten, so its stored state stays in place.
        if (!row) continue;
        // The comparison is exact, including case: "available" is a state, "Available" is not.
        // Unrecognized text leaves the row's state alone but still goes on to the save and the key
        // rewrite below.
        if (text == "collapsed") row->ChangeStateViaLoader(PanelItemState::Collapsed);
        else if (text == "unknown") row->ChangeStateViaLoader(PanelItemState::Unknown);
        else if (text == "WaitingForDrawing") row->ChangeStateViaLoader(PanelItemState::WaitingForDrawing);
        else if (text == "available") row->ChangeStateViaLoader(PanelItemState::Available);
        else log.Write(key + " holds '" + text + "', which is no row state; the row keeps its own");
        // Taken over once into the row's own keys, so a later reset of the row stays reset.
        row->SaveData();
        store->SetString(key, "");
    }
    // Keys past the era's rows name rows that do not exist.
    const std::string past = std::string(keys::kUpgradeItemPrefix) + std::to_string(manager->craftPanelItemsList.size());
    if (!store->GetString(past).empty()) log.Write(past + " names no craft row of this era; it is left alone");
}

void PrefsHandler::Bind(Binder<PrefsHandler> b) {
    b.Op("SaveMoney", &PrefsHandler::SaveMoney);
    b.Op("LoadMoney", &PrefsHandler::LoadMoney);
    b.Op("LoadWorkshopItems", &PrefsHandler::LoadWorkshopItems);
    b.Op("LoadUpgrades", &PrefsHandler::LoadUpgrades);
}

}  // namespace anvil::game
