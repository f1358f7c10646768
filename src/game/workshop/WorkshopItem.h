#pragma once
// A workshop row: sells one room object of its era for a fixed price, once.
// Buying it takes the money, raises the income for good and has the workshop
// manager swing the camera onto the object and reveal it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/scene/Component.h"
#include "game/common/PanelItemState.h"
#include "game/workshop/PanelType.h"

namespace anvil {
class Label;
class Image;
class Button;
class Animator;
}  // namespace anvil

namespace anvil::game {

class WorkshopPanelItemsManager;

class WorkshopItem : public ComponentOf<WorkshopItem>, public IBuyableItem {
public:
    static constexpr std::string_view kTypeName = "WorkshopItem";

    int32_t panelID = 0;
    bool panelIsOpen = true;
    WorkshopPanelItemsManager* workshopManager = nullptr;
    int32_t index = 0;
    int64_t price = 0;
    int32_t generalIncreaseValue = 0;
    PanelType currentType = PanelType::anOrdinaryItem;
    std::vector<GameObject*> objectsToReplace;
    Label* priceText = nullptr;
    Label* generalIncreaseValueText = nullptr;
    Animator* generalIncreaseValueTextAnimator = nullptr;
    GameObject* buyButton = nullptr;
    Button* buyButtonComponent = nullptr;
    Image* buyButtonImage = nullptr;
    GameObject* itemIcon = nullptr;
    Animator* iconAnimator = nullptr;
    Color buttonDefaultColor{0.95f, 0.65f, 0.2f, 1};
    bool wasBoughted = false;
    float focusField = 30;

    void BuyItem() override;
    void LoadData();
    void SaveData();
    void RemoveData();
    void ReplaceOldObjects();
    void SetAvailableItemView();
    void CollapseItemView();

    void OnCreate() override;
    void OnFrame() override;
    static void Bind(Binder<WorkshopItem> b);

private:
    void WriteIncreaseLabel();
};

}  // namespace anvil::game
