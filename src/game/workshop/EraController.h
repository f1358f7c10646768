#pragma once
// The forge's eras: installs one at a time (its panels, room, decoration and
// lists for the managers) and moves on to the next when the player takes the
// transition. The era reached is kept in the store.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace anvil::game {

class PanelsHandler;
class WorkshopPanelItemsManager;
class CraftPanelItemsManager;
class SkinsManager;
class SceneObjectsOptimizeHandler;
class PanelsStortage;

class EraController : public ComponentOf<EraController> {
public:
    static constexpr std::string_view kTypeName = "EraController";
    static inline EraController* Instance = nullptr;

    PanelsHandler* panelsHandler = nullptr;
    WorkshopPanelItemsManager* roomObjectsHandler = nullptr;
    CraftPanelItemsManager* itemsManager = nullptr;
    SkinsManager* skinsManager = nullptr;
    SceneObjectsOptimizeHandler* sceneObjectsOptimize = nullptr;
    int32_t currentEraNumber = 0;
    std::vector<GameObject*> panelsStortage;
    std::vector<GameObject*> rooms;
    std::vector<PanelsStortage*> stortages;
    std::vector<GameObject*> skinsRoomStortage;
    std::vector<GameObject*> skinsDungeonStortage;

    void InitializationAllPanel();
    void TransitionToNewEra();
    void SaveData();
    void LoadData();

    void OnCreate() override;
    static void Bind(Binder<EraController> b);

private:
    void InstallEra(int32_t era);
    int32_t EraCount() const { return static_cast<int32_t>(panelsStortage.size()); }
};

}  // namespace anvil::game
