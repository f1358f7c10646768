/*
 * Fills the hub with rows and switches its pages. AddEquipment clones one hub row for an item and
 * links the two both ways; OpenPanel hides the pages before it shows one. The selection itself is
 * changed by the rows: PanelItemInHub writes the active rows and the two sprites here, then calls
 * UpdateUI to copy the sprites to the images. LoadoutController reads the same active rows for the
 * stats.
 */
#include "game/progression/DungeonHubManager.h"

#include "engine/render/Picture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/panels/PanelItem.h"
#include "game/panels/PanelsHandler.h"
#include "game/progression/LoadoutController.h"
#include "game/progression/PanelItemInHub.h"

namespace anvil::game {

namespace {
constexpr int kDungeonEntry = 3;

void SetAll(const std::vector<GameObject*>& objects, bool active) {
    for (GameObject* o : objects)
        if (o) o->SetActive(active);
}
}  // namespace

void DungeonHubManager::OnCreate() {
    SetAll(weaponList, false);
    SetAll(armorList, false);
    // Entry 0 goes back on after the whole list went off, so the fighter starts in the look
    // without armour.
    if (!armorList.empty() && armorList[0]) armorList[0]->SetActive(true);
    UpdateUI();
}

void DungeonHubManager::AddEquipment(PanelItem& newPunelItem) {
    GameObject* parent = nullptr;
    switch (newPunelItem.currentEquipmentType) {
        case EquipmentType::Weapon: parent = weaponContent; break;
        case EquipmentType::Armor: parent = armorContent; break;
        case EquipmentType::Empty: return;
    }
    // An item of type Empty, a missing prefab or a missing content parent adds no row and leaves
    // the item untouched.
    if (!panelInHubPrefab || !parent) return;
    GameObject& clone = GetScene().Clone(panelInHubPrefab->Object(), parent);
    // The panelID is appended to the prefab's name: a prefab named Row and panelID 4 give Row4.
    clone.SetName(panelInHubPrefab->Object().Name() + std::to_string(newPunelItem.panelID));
    auto* row = clone.GetComponent<PanelItemInHub>();
    row->Initialization(newPunelItem);
    newPunelItem.currentPanelItemInHub = row;
}

void DungeonHubManager::OpenPanel(int panelIndex) {
    currentIndex = panelIndex;
    SetAll(equipmentPanelContent, false);
    // The stats are refreshed for the dungeon entry too, as this comes before its early return.
    if (loadoutController) loadoutController->Initialization();
    if (panelIndex == kDungeonEntry) {
        if (PanelsHandler::Instance) PanelsHandler::Instance->EnableDungeonEnteringPanel();
        return;
    }
    // An index outside the list, or a null entry, leaves the pages hidden, though currentIndex
    // already holds that index.
    if (panelIndex >= 0 && static_cast<size_t>(panelIndex) < equipmentPanelContent.size() &&
        equipmentPanelContent[static_cast<size_t>(panelIndex)])
        equipmentPanelContent[static_cast<size_t>(panelIndex)]->SetActive(true);
    // Each outline is switched off before the other goes on; an index other than 0 and 1 leaves
    // both as they were.
    if (panelIndex == 1) {
        if (leftOutline) leftOutline->SetActive(false);
        if (rightOutline) rightOutline->SetActive(true);
    } else if (panelIndex == 0) {
        if (rightOutline) rightOutline->SetActive(false);
        if (leftOutline) leftOutline->SetActive(true);
    }
}

void DungeonHubManager::UpdateUI() {
    if (armorUIImage) armorUIImage->picture = armorSprite;
    if (weaponUIImage) weaponUIImage->picture = weaponSprite;
}

void DungeonHubManager::Bind(Binder<DungeonHubManager> b) {
    b.ReadOnly("equipmentPanelContent", &DungeonHubManager::equipmentPanelContent);
    b.Field("armorContent", &DungeonHubManager::armorContent);
    b.Field("weaponContent", &DungeonHubManager::weaponContent);
    b.Field("panelInHubPrefab", &DungeonHubManager::panelInHubPrefab);
    b.Field("armorActivatePanel", &DungeonHubManager::armorActivatePanel);
    b.Field("weaponActivatePanel", &DungeonHubManager::weaponActivatePanel);
    b.ReadOnly("armorList", &DungeonHubManager::armorList);
    b.ReadOnly("weaponList", &DungeonHubManager::weaponList);
    b.Field("armorUIImage", &DungeonHubManager::armorUIImage);
    b.Field("weaponUIImage", &DungeonHubManager::weaponUIImage);
    // A picture is shown to the binder by its name, and as empty text while none is set.
    b.Getter("armorSprite", [](const DungeonHubManager& h) { return Value{h.armorSprite ? h.armorSprite->name : std::string()}; });
    b.Getter("weaponSprite", [](const DungeonHubManager& h) { return Value{h.weaponSprite ? h.weaponSprite->name : std::string()}; });
    b.Field("rightOutline", &DungeonHubManager::rightOutline);
    b.Field("leftOutline", &DungeonHubManager::leftOutline);
    b.Field("loadoutController", &DungeonHubManager::loadoutController);
    b.Field("currentIndex", &DungeonHubManager::currentIndex);
    b.Op("OpenPanel", &DungeonHubManager::OpenPanel);
    b.Op("UpdateUI", &DungeonHubManager::UpdateUI);
}

}  // namespace anvil::game
