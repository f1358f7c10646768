#pragma once
// A craft row: hidden until its blueprint is won, then bought level by level
// at its cost curve's price; when the last level is bought it collapses and
// raises the income for good.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/scene/Component.h"
#include "game/common/CostCurve.h"
#include "game/common/Equipment.h"
#include "game/common/PanelItemState.h"
#include "game/economy/NumberText.h"
#include "game/persistence/KeyTable.h"

namespace anvil {
class Label;
class Image;
class Button;
class Animator;
struct Picture;
}  // namespace anvil

namespace anvil::game {

class PanelItemInHub;

class PanelItem : public ComponentOf<PanelItem>, public IBuyableItem {
public:
    static constexpr std::string_view kTypeName = "PanelItem";

    int32_t panelID = 0;
    PanelItemState currentState = PanelItemState::Unknown;
    EquipmentType currentEquipmentType = EquipmentType::Empty;
    std::string itemName;
    int32_t price = 0;
    int32_t buysCount = 0;
    CostCurve costCurve;
    const Picture* iconSprite = nullptr;
    int32_t currentCoefficientValue = 1;
    int32_t maxCount = 1;
    int32_t checkValue = 0;
    ItemEquipment currentItemEquipment;
    std::vector<GameObject*> currentObject;
    PanelItemInHub* currentPanelItemInHub = nullptr;  // the hub row of a weapon or armour
    bool isSelected = false;
    Label* itemNameText = nullptr;
    Label* priceText = nullptr;
    Label* buysCountText = nullptr;
    Label* generalIncreaseValueText = nullptr;
    Label* coefficientText = nullptr;
    GameObject* buyButton = nullptr;
    GameObject* progressBar = nullptr;
    GameObject* completedSign = nullptr;
    GameObject* itemIcon = nullptr;
    GameObject* unknownSign = nullptr;
    GameObject* blurPanel = nullptr;
    GameObject* itemConditionsGO = nullptr;
    Image* progressBarFilled = nullptr;
    int32_t increaseValue = 0;
    Color buttonDefaultColor{0.95f, 0.65f, 0.2f, 1};
    // Found at set-up.
    Button* buyButtonComponent = nullptr;
    Image* buyButtonImage = nullptr;
    Animator* buyButtonAnimator = nullptr;
    Animator* iconAnimator = nullptr;
    Animator* buysCountTextAnimator = nullptr;
    Animator* generalIncreaseValueTextAnimator = nullptr;
    Image* weaponSprite = nullptr;

    // Price of level n and the number of levels, L.
    int32_t PriceOf(int32_t level) const { return costCurve.PriceAt(level); }
    float Levels() const { return costCurve.LastTime(); }

    void BuyItem() override;
    void ChangeState(PanelItemState newState);
    void ChangeStateViaLoader(PanelItemState newState);
    void CheckPriceCoefficient();
    void SaveData();
    void LoadData();
    void RemoveData();
    void SetAvailableItemView();
    void SetUnknownItemView();
    void SetWaitingForDrawingItemView();
    void CollapseItemView();
    void UnkownPanel() { SetUnknownItemView(); }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnQuit() override { SaveData(); }
    void OnFixedStep() override;
    static void Bind(Binder<PanelItem> b);

private:
    void Initialize();
    void UpdateView();
    void UpdateBuyButton();
    void ShowLook(PanelItemState state);
    void PlayJump(Animator* animator);
    void WriteIncreaseLabel();
    bool MakeHubRow();  // true when a hub row was made now

    NumberText priceLabel_{"$"};
    NumberText coefficientLabel_{"x", "lvl"};
    FormattedKey stateKey_{keys::kPanelItemState};
    FormattedKey countKey_{keys::kPanelItemCount};
    FormattedKey selectedKey_{keys::kPanelItemSelected};
};

}  // namespace anvil::game
