#pragma once
// The resets: each clears the progress of several components at once through
// their own RemoveData. A whole-store delete empties the store and restarts
// the scene; the store is emptied again between the old scene and the new
// one, so no save of the old scene can bring its progress back.
#include <vector>

#include "engine/scene/Component.h"

namespace anvil::game {

class SkillController;
class MoneyHandler;
class DungeonManager;
class FTUESystem;
class PanelsHandler;
class PanelItem;
class WorkshopItem;
class PanelItemInHub;

class SaveSystem : public ComponentOf<SaveSystem> {
public:
    static constexpr std::string_view kTypeName = "SaveSystem";
    static inline SaveSystem* saveSystem = nullptr;
    static constexpr auto kSlot = &SaveSystem::saveSystem;

    SkillController* skillController = nullptr;
    MoneyHandler* moneyHandler = nullptr;
    DungeonManager* dungeonManager = nullptr;
    FTUESystem* ftueSystem = nullptr;
    PanelsHandler* panelsHandler = nullptr;
    std::vector<PanelItem*> items;
    std::vector<WorkshopItem*> workshopItems;
    std::vector<PanelItemInHub*> hubItem;

    void RestartScene();
    // Empties the store and restarts the scene.
    void DELETEALLPREFS();
    void RemoveAllData();
    void RemoveDataExceptFTUE();
    void RemovePanelsData();
    void RemoveRoomsData();
    void RemoveSkillsData();
    void RemoveMoneyData();
    void RemoveDungeonData();
    void RemoveFTUEData();

    static void Bind(Binder<SaveSystem> b);
};

// Empties the store now and once more when the old scene is gone, then builds
// the scene again: the one way the game deletes the whole store.
void DeleteStoreAndRestart(Scene& scene);

}  // namespace anvil::game
