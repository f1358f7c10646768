#pragma once
// A booster row: bought at a fixed price until its cost curve ends, which
// opens the next booster; its activation button starts the booster in the
// dungeon and stays locked, its overlay running down, until the booster's
// cycle is over.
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

class BoostersItemPanel : public ComponentOf<BoostersItemPanel> {
public:
    static constexpr std::string_view kTypeName = "BoostersItemPanel";

    PanelItemState currentState = PanelItemState::Unknown;
    BoostersItemPanel* nextUpgradeItem = nullptr;
    std::string itemName;
    int32_t index = 0;  // 0 gold, 1 speed, 2 strength
    CostCurve costCurve;
    int32_t buysCount = 0;
    int32_t generalIncreaseValue = 0;
    Button* buyButtonComponent = nullptr;
    Label* itemNameText = nullptr;
    Label* priceText = nullptr;
    GameObject* buyButton = nullptr;
    GameObject* activateButton = nullptr;
    GameObject* itemIcon = nullptr;
    GameObject* unknownSign = nullptr;
    GameObject* blurPanel = nullptr;
    GameObject* itemConditionsGO = nullptr;
    Image* buyButtonImage = nullptr;
    Animator* buyButtonAnimator = nullptr;
    Animator* activateButtonAnimator = nullptr;
    Animator* iconAnimator = nullptr;
    GameObject* hoverImageGameObject = nullptr;
    Color disabledColor{0.35f, 0.35f, 0.35f, 1};
    Color enabledColor{1, 1, 1, 1};
    Button* activateButtonComponent = nullptr;
    Color buttonDefaultColor{0.95f, 0.65f, 0.2f, 1};
    Image* hoverImage = nullptr;
    int32_t price = 0;

    float Levels() const { return costCurve.LastTime(); }

    void BuyItem();
    void StartCooldown();
    void PlayJumpAnimationOnActivate();
    void HandleUIOnTimerDisable();
    void ChangeState(PanelItemState newState);
    void ChangeStateViaLoader(PanelItemState newState);
    void SetAvailableItemView();
    void SetUnknownItemView();
    void CollapseItemView();
    void UnkownPanel() { SetUnknownItemView(); }
    void SaveData();
    void LoadData();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFixedStep() override;
    void OnFrame() override;
    static void Bind(Binder<BoostersItemPanel> b);

private:
    void Initialize();
    void RefreshPrice();
    void ShowLook(PanelItemState state);
};

}  // namespace anvil::game
