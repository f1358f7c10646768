#pragma once
// A dungeon-upgrade row: bought one purchase a tap at its cost curve's
// price, each purchase adding its growing increase to the income. Rows come
// in pairs: a parent opens its child with it, and the row of a pair that
// completes second opens the next pair.
#include <string>

#include "engine/Math.h"
#include "engine/scene/Component.h"
#include "game/common/CostCurve.h"
#include "game/common/PanelItemState.h"

namespace anvil {
class Label;
class Image;
class Button;
class Animator;
}  // namespace anvil

namespace anvil::game {

class DungeonPanelItem : public ComponentOf<DungeonPanelItem> {
public:
    static constexpr std::string_view kTypeName = "DungeonPanelItem";

    enum class DungeonUpgradeType : int32_t {
        None = 0, Goblins = 1, Armor = 2, Agility = 3, Witch = 4, WeaponSkills = 5, CriticalDamage = 6, DungeonDepth = 7, Golems = 8
    };
    enum class CurrentPanel : int32_t { parent = 0, childObject = 1 };

    PanelItemState currentState = PanelItemState::Unknown;
    DungeonUpgradeType upgradeType = DungeonUpgradeType::None;
    CurrentPanel currentPanelState = CurrentPanel::parent;
    int32_t index = 0;
    std::string itemName;
    int32_t increaseValue = 0;
    DungeonPanelItem* connectPanel = nullptr;
    DungeonPanelItem* nextUpgradeItem = nullptr;
    CostCurve costCurve;
    int32_t buysCount = 0;
    int32_t generalIncreaseValue = 0;
    Label* itemNameText = nullptr;
    Label* priceText = nullptr;
    Label* buysCountText = nullptr;
    GameObject* buyButton = nullptr;
    GameObject* progressBar = nullptr;
    GameObject* completedSign = nullptr;
    GameObject* itemIcon = nullptr;
    GameObject* unknownSign = nullptr;
    GameObject* blurPanel = nullptr;
    GameObject* itemConditionsGO = nullptr;
    Image* progressBarFilled = nullptr;
    Animator* buyButtonAnimator = nullptr;
    Animator* iconAnimator = nullptr;
    Animator* buysCountTextAnimator = nullptr;
    Button* buyButtonComponent = nullptr;
    Image* buyButtonImage = nullptr;
    int32_t price = 0;
    Color buttonDefaultColor{0.95f, 0.65f, 0.2f, 1};
    // The authored increase of the first purchase, for stored values that cannot be used.
    int32_t startIncreaseValue = 0;

    float Levels() const { return costCurve.LastTime(); }

    void BuyItem();
    void ChangeState(PanelItemState newState);
    void ChangeStateViaLoader(PanelItemState newState);
    void HandleUpgradeOnBuy();
    void SetAvailableItemView();
    void SetUnknownItemView();
    void CollapseItemView();
    void UnkownPanel();
    void SaveData();
    void LoadData();

    // The increase of the purchase after one of `increase` on a row of `index`.
    static int32_t NextIncrease(int32_t index, int32_t increase);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFixedStep() override;
    static void Bind(Binder<DungeonPanelItem> b);

private:
    void Initialize();
    void UpdateView();
    void ShowLook(PanelItemState state);
    void CompletionCheck();
};

}  // namespace anvil::game
