#pragma once
// The equipment hub: a hub row per weapon and armour craft row, the selected
// weapon and armour, their looks on the fighter and the hub's pages.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace anvil {
class Image;
struct Picture;
}  // namespace anvil

namespace anvil::game {

class PanelItem;
class PanelItemInHub;
class LoadoutController;

// The hub's two equipment pages; 3 opens the dungeon's entry instead.
constexpr int32_t kArmourPage = 0;
constexpr int32_t kWeaponsPage = 1;

class DungeonHubManager : public ComponentOf<DungeonHubManager> {
public:
    static constexpr std::string_view kTypeName = "DungeonHubManager";
    static inline DungeonHubManager* dungeonHubManager = nullptr;
    static constexpr auto kSlot = &DungeonHubManager::dungeonHubManager;

    std::vector<GameObject*> equipmentPanelContent;  // 0 and 1: the two equipment pages
    GameObject* armorContent = nullptr;
    GameObject* weaponContent = nullptr;
    PanelItemInHub* panelInHubPrefab = nullptr;
    PanelItemInHub* armorActivatePanel = nullptr;
    PanelItemInHub* weaponActivatePanel = nullptr;
    std::vector<GameObject*> armorList;  // entry 0: the look worn without armour
    std::vector<GameObject*> weaponList;
    Image* armorUIImage = nullptr;
    Image* weaponUIImage = nullptr;
    const Picture* armorSprite = nullptr;
    const Picture* weaponSprite = nullptr;
    GameObject* rightOutline = nullptr;
    GameObject* leftOutline = nullptr;
    LoadoutController* loadoutController = nullptr;
    int32_t currentIndex = 0;

    void AddEquipment(PanelItem& newPunelItem);
    void OpenPanel(int panelIndex);
    void UpdateUI();

    void OnCreate() override;
    static void Bind(Binder<DungeonHubManager> b);
};

}  // namespace anvil::game
