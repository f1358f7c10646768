#pragma once
// A weapon or armour craft row as the hub shows it: bought one unit a tap
// until it is complete, then selected as the fighter's weapon or armour.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace anvil {
class Label;
class Image;
class Button;
class Animator;
struct Picture;
}  // namespace anvil

namespace anvil::game {

class PanelItem;

class PanelItemInHub : public ComponentOf<PanelItemInHub> {
public:
    static constexpr std::string_view kTypeName = "PanelItemInHub";
    static constexpr const char* kEquipText = "Equip";
    static constexpr const char* kEquippedText = "Equipped";

    Label* itemNameText = nullptr;
    Label* priceText = nullptr;
    Label* buysCountText = nullptr;
    int32_t value = 0;
    Image* itemIcon = nullptr;
    Image* progressBarFilled = nullptr;  // its parent is the whole bar
    Button* buyButtonComponent = nullptr;
    Button* selectedWeaponButton = nullptr;
    Label* selectButtonText = nullptr;  // reads "Equipped" while this row is the selection
    Image* buyButtonImage = nullptr;
    PanelItem* panelItem = nullptr;
    Animator* buyButtonAnimator = nullptr;
    Animator* iconAnimator = nullptr;
    Animator* buysCountTextAnimator = nullptr;
    Animator* selectedButtonAnimator = nullptr;
    std::vector<GameObject*> currentObject;
    Label* viewValueText = nullptr;
    Image* viewIcon = nullptr;
    std::array<const Picture*, 2> viewSprite{nullptr, nullptr};  // 0 weapon, 1 armour

    // The price of one unit at the craft row's present count.
    int32_t UnitPrice() const;

    void Initialization(PanelItem& newPanelItem);
    void UpdateUI();
    void BuyItemInOriginal();
    void CollapseItem();
    void SelectedWeapon();
    void DeselectedWeapon();

    void OnFixedStep() override;
    void OnRemove() override;
    static void Bind(Binder<PanelItemInHub> b);
};

}  // namespace anvil::game
