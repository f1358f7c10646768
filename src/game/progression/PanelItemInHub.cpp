/*
 * Runs one equipment row of the hub, from buying levels to being equipped. Initialization ties the
 * row to its PanelItem, which keeps the count and price; OnFixedStep then matches the buy button
 * to the player's money. CollapseItem swaps the buy button for the select button. SelectedWeapon
 * and DeselectedWeapon serve armour as well as weapons, and keep the hub's active row, the looks
 * on the fighter and the item's saved flag in step. Widgets may be missing, so the helpers accept
 * null.
 */
#include "game/progression/PanelItemInHub.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/render/Picture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/common/Text.h"
#include "game/economy/FormatNumsHelper.h"
#include "game/economy/MoneyHandler.h"
#include "game/panels/PanelItem.h"
#include "game/presentation/SFX.h"
#include "game/progression/DungeonHubManager.h"
#include "game/progression/LoadoutController.h"

namespace anvil::game {

namespace {
constexpr Color kUnaffordableGrey{0.5f, 0.5f, 0.5f, 1};

// Passes null through, so that a missing widget can go straight into SetActive or AnimatorOn,
// which skip it.
template <class C>
GameObject* ObjectOf(C* c) {
    return c ? &c->Object() : nullptr;
}
Animator* AnimatorOn(GameObject* o) { return o ? o->GetComponent<Animator>() : nullptr; }
void SetActive(GameObject* o, bool active) {
    if (o) o->SetActive(active);
}
void PlayJump(Animator* animator) {
    if (animator) animator->Play("Jump", 0, 0);
}
std::string General(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}
}  // namespace

// Follows the item's present buysCount, so the price can change with each purchase; 0 without an
// item.
int32_t PanelItemInHub::UnitPrice() const { return panelItem ? panelItem->PriceOf(panelItem->buysCount) : 0; }

// Called by the hub's AddEquipment on a fresh clone. It sets the buying state, with the buy button
// shown and the select button and value label hidden, which CollapseItem later reverses.
void PanelItemInHub::Initialization(PanelItem& newPanelItem) {
    SetActive(ObjectOf(viewValueText), false);
    // Looked up once and kept; one that is missing stays null and PlayJump passes over it.
    buyButtonAnimator = AnimatorOn(ObjectOf(buyButtonComponent));
    iconAnimator = AnimatorOn(ObjectOf(itemIcon));
    buysCountTextAnimator = AnimatorOn(ObjectOf(buysCountText));
    selectedButtonAnimator = AnimatorOn(ObjectOf(selectedWeaponButton));
    SetActive(ObjectOf(buyButtonComponent), true);
    SetActive(ObjectOf(selectedWeaponButton), false);
    // Has to be set before UpdateUI at the end, which does nothing without an item.
    panelItem = &newPanelItem;
    // A copy: a later change to the item's equipment value does not reach the row or the loadout.
    value = newPanelItem.currentItemEquipment.value;
    currentObject = newPanelItem.currentObject;
    if (itemNameText) itemNameText->text = newPanelItem.itemName;
    if (itemIcon && newPanelItem.weaponSprite) itemIcon->picture = newPanelItem.weaponSprite->picture;
    if (buyButtonComponent) buyButtonComponent->AddListener([this] { BuyItemInOriginal(); });
    // The save system's list of hub rows: SaveSystem::saveSystem->hubItem.push_back(this);
    UpdateUI();
}

void PanelItemInHub::UpdateUI() {
    if (!panelItem) return;
    if (priceText) priceText->text = Concat({"$", FormatNumsHelper::FormatNum(UnitPrice())});
    float units = panelItem->Levels();
    if (buysCountText) buysCountText->text = Concat({std::to_string(panelItem->buysCount), "/", General(units)});
    // With 3 of 12 levels bought the text is 3/12 and the bar 0.25; the test for 0 levels avoids a
    // division by zero.
    if (progressBarFilled) progressBarFilled->fillAmount = units > 0 ? static_cast<float>(panelItem->buysCount) / units : 0;
}

// Checked on each fixed step, so the button follows money earned or spent elsewhere. Without a
// MoneyHandler the money counts as 0, which leaves only a price of 0 or less affordable.
void PanelItemInHub::OnFixedStep() {
    if (!panelItem) return;
    const int64_t money = MoneyHandler::Instance ? MoneyHandler::Instance->moneyCount : 0;
    bool affordable = money >= UnitPrice();
    if (buyButtonComponent) buyButtonComponent->SetEnabled(affordable);
    if (buyButtonImage) buyButtonImage->color = affordable ? panelItem->buttonDefaultColor : kUnaffordableGrey;
}

void PanelItemInHub::BuyItemInOriginal() {
    if (!panelItem) return;
    // The coefficient and the price for the present count go into the item before BuyItem runs, so
    // it finds this row's values there.
    panelItem->currentCoefficientValue = 1;
    panelItem->price = UnitPrice();
    panelItem->BuyItem();
    PlayJump(buyButtonAnimator);
    PlayJump(iconAnimator);
    PlayJump(buysCountTextAnimator);
    if (SFX::Instance) SFX::Instance->PlayBuy();
}

// OnFixedStep goes on calling SetEnabled on the buy button after this; the collapse rests on the
// interactable state and on the object being inactive, which OnFixedStep does not touch.
void PanelItemInHub::CollapseItem() {
    GetScene().GetLog().Write("Collapse " + Object().Name());
    if (buyButtonComponent) buyButtonComponent->SetInteractable(false);
    // The bar's parent is hidden, so whatever else stands under that parent goes with it.
    if (progressBarFilled) SetActive(progressBarFilled->Object().Parent(), false);
    SetActive(ObjectOf(buyButtonComponent), false);
    SetActive(ObjectOf(selectedWeaponButton), true);
    SetActive(ObjectOf(viewValueText), true);
    // The buttons are already swapped by now; only the value and its icon need the item.
    if (!panelItem) return;
    switch (panelItem->currentEquipmentType) {
        case EquipmentType::Armor:
            if (viewValueText) viewValueText->text = std::to_string(value);
            // Entry 1 of viewSprite goes with armour and entry 0 with weapons, here and in
            // SelectedWeapon.
            if (viewIcon) viewIcon->picture = viewSprite[1];
            break;
        case EquipmentType::Weapon:
            if (viewValueText) viewValueText->text = std::to_string(value);
            if (viewIcon) viewIcon->picture = viewSprite[0];
            break;
        case EquipmentType::Empty: break;
    }
}

void PanelItemInHub::SelectedWeapon() {
    DungeonHubManager* hub = DungeonHubManager::dungeonHubManager;
    // Without the hub or an item nothing is flagged, saved or shown.
    if (!hub || !panelItem) return;
    panelItem->isSelected = true;
    panelItem->SaveData();
    PlayJump(selectedButtonAnimator);
    SetActive(ObjectOf(viewValueText), true);
    GetScene().GetLog().Write("Selected");
    switch (panelItem->currentEquipmentType) {
        case EquipmentType::Armor:
            // The former row is dropped while the hub still points to it, and before this row's
            // looks go on further down: DeselectedWeapon hides the whole armorList, which would
            // take looks shown earlier with it.
            if (hub->armorActivatePanel) hub->armorActivatePanel->DeselectedWeapon();
            hub->armorActivatePanel = this;
            // A row without an icon leaves the hub's picture as it is.
            if (panelItem->iconSprite) hub->armorSprite = panelItem->iconSprite;
            hub->UpdateUI();
            // On a first selection there is no former row to hide the list, so the look without
            // armour is taken off here.
            if (!hub->armorList.empty()) SetActive(hub->armorList[0], false);
            if (viewValueText) viewValueText->text = std::to_string(value);
            if (viewIcon) viewIcon->picture = viewSprite[1];
            break;
        case EquipmentType::Weapon:
            if (hub->weaponActivatePanel) hub->weaponActivatePanel->DeselectedWeapon();
            hub->weaponActivatePanel = this;
            if (panelItem->iconSprite) hub->weaponSprite = panelItem->iconSprite;
            hub->UpdateUI();
            if (viewValueText) viewValueText->text = std::to_string(value);
            if (viewIcon) viewIcon->picture = viewSprite[0];
            break;
        case EquipmentType::Empty: break;
    }
    if (selectedWeaponButton) selectedWeaponButton->SetInteractable(false);
    if (selectButtonText) selectButtonText->text = kEquippedText;
    for (GameObject* look : currentObject) SetActive(look, true);
    // Runs after the hub's active row is set, because Initialization reads the value from that
    // row: a base of 2 and a value of 10 show 12.
    if (LoadoutController::Instance) {
        LoadoutController::Instance->Initialization();
        LoadoutController::Instance->PlaySelectedAnimation();
    }
}

// Leaves the hub's active row pointer alone; SelectedWeapon overwrites it straight after the call.
void PanelItemInHub::DeselectedWeapon() {
    DungeonHubManager* hub = DungeonHubManager::dungeonHubManager;
    if (!hub || !panelItem) return;
    panelItem->isSelected = false;
    panelItem->SaveData();
    if (selectedWeaponButton) selectedWeaponButton->SetInteractable(true);
    if (selectButtonText) selectButtonText->text = kEquipText;
    for (GameObject* look : currentObject) SetActive(look, false);
    // The row's own looks are off already; this also hides the rest of the hub's list for that
    // kind.
    switch (panelItem->currentEquipmentType) {
        case EquipmentType::Weapon:
            for (GameObject* look : hub->weaponList) SetActive(look, false);
            break;
        case EquipmentType::Armor:
            for (GameObject* look : hub->armorList) SetActive(look, false);
            break;
        case EquipmentType::Empty: break;
    }
}

void PanelItemInHub::OnRemove() {
    // A removed row is no selection: the loadout falls back to the skill
    // alone and the next selection of its kind has nothing to drop.
    if (DungeonHubManager* hub = DungeonHubManager::dungeonHubManager) {
        // Compared with this row first, so that removing an unselected row keeps the current
        // selection.
        if (hub->armorActivatePanel == this) hub->armorActivatePanel = nullptr;
        if (hub->weaponActivatePanel == this) hub->weaponActivatePanel = nullptr;
    }
}

void PanelItemInHub::Bind(Binder<PanelItemInHub> b) {
    b.Field("itemNameText", &PanelItemInHub::itemNameText);
    b.Field("priceText", &PanelItemInHub::priceText);
    b.Field("buysCountText", &PanelItemInHub::buysCountText);
    b.Field("value", &PanelItemInHub::value);
    b.Field("itemIcon", &PanelItemInHub::itemIcon);
    b.Field("progressBarFilled", &PanelItemInHub::progressBarFilled);
    b.Field("buyButtonComponent", &PanelItemInHub::buyButtonComponent);
    b.Field("selectedWeaponButton", &PanelItemInHub::selectedWeaponButton);
    b.Field("selectButtonText", &PanelItemInHub::selectButtonText);
    b.Field("buyButtonImage", &PanelItemInHub::buyButtonImage);
    b.Field("panelItem", &PanelItemInHub::panelItem);
    b.Field("buyButtonAnimator", &PanelItemInHub::buyButtonAnimator);
    b.Field("iconAnimator", &PanelItemInHub::iconAnimator);
    b.Field("buysCountTextAnimator", &PanelItemInHub::buysCountTextAnimator);
    b.Field("selectedButtonAnimator", &PanelItemInHub::selectedButtonAnimator);
    b.ReadOnly("currentObject", &PanelItemInHub::currentObject);
    b.Field("viewValueText", &PanelItemInHub::viewValueText);
    b.Field("viewIcon", &PanelItemInHub::viewIcon);
    // Worked out anew at each read, so it follows buysCount and not the price last stored in the
    // item.
    b.Getter("unitPrice", [](const PanelItemInHub& r) { return Value{static_cast<int64_t>(r.UnitPrice())}; });
    b.Op("UpdateUI", &PanelItemInHub::UpdateUI);
    b.Op("BuyItemInOriginal", &PanelItemInHub::BuyItemInOriginal);
    b.Op("CollapseItem", &PanelItemInHub::CollapseItem);
    b.Op("SelectedWeapon", &PanelItemInHub::SelectedWeapon);
    b.Op("DeselectedWeapon", &PanelItemInHub::DeselectedWeapon);
}

}  // namespace anvil::game
