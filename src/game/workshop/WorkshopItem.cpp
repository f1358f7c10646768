/*
 * Runs one row of the workshop panel, from open and priced to bought and collapsed. OnCreate finds
 * the widgets and restores the saved state, OnFrame keeps the buy button in step with the player's
 * money, and BuyItem makes the purchase. panelIsOpen is the state that gets saved, under a key
 * made from panelID, so each row needs its own panelID.
 */
#include "game/workshop/WorkshopItem.h"

#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/common/Text.h"
#include "game/economy/FormatNumsHelper.h"
#include "game/economy/MoneyHandler.h"
#include "game/persistence/KeyTable.h"
#include "game/workshop/WorkshopPanelItemsManager.h"

namespace anvil::game {

namespace {
constexpr Color kUnaffordableGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Vec2 kOpenSize{710, 120};
constexpr Vec2 kBoughtSize{680, 76};

Animator* AnimatorOn(GameObject* o) { return o ? o->GetComponent<Animator>() : nullptr; }

void PlayJump(Animator* animator) {
    if (animator) animator->Play("Jump", 0, 0);
}

void SetText(Label* label, std::string text) {
    if (label) label->text = std::move(text);
}

void SetSize(GameObject& row, Vec2 size) {
    if (auto* rect = row.GetComponent<UiRect>()) rect->SetSize(size);
}
}  // namespace

// LoadData comes last: for a bought row it clears the increase label, which would reappear if
// WriteIncreaseLabel ran afterwards.
void WorkshopItem::OnCreate() {
    buyButtonComponent = buyButton ? buyButton->GetComponent<Button>() : nullptr;
    buyButtonImage = buyButton ? buyButton->GetComponent<Image>() : nullptr;
    iconAnimator = AnimatorOn(itemIcon);
    generalIncreaseValueTextAnimator = AnimatorOn(generalIncreaseValueText ? &generalIncreaseValueText->Object() : nullptr);
    SetText(priceText, Concat({"$", FormatNumsHelper::FormatNum(static_cast<double>(price))}));
    WriteIncreaseLabel();
    LoadData();
}

// Polled each frame, so the button follows money from any source. Without a MoneyHandler the
// balance counts as 0.
void WorkshopItem::OnFrame() {
    const int64_t money = MoneyHandler::Instance ? MoneyHandler::Instance->moneyCount : 0;
    const bool affordable = money >= price;
    if (buyButtonComponent) buyButtonComponent->SetEnabled(affordable);
    if (buyButtonImage) buyButtonImage->color = affordable ? buttonDefaultColor : kUnaffordableGrey;
}

void WorkshopItem::BuyItem() {
    MoneyHandler* money = MoneyHandler::Instance;
    // Two taps can land in one frame before the button is refreshed; the
    // second must neither buy on credit nor buy the same object twice.
    if (!panelIsOpen || !money || money->moneyCount < price) {
        GetScene().GetLog().Write("Workshop row " + std::to_string(panelID) + " cannot be bought now");
        return;
    }
    // A balance of 500 and a price of 120 leave 380; a balance equal to the price is enough and
    // leaves 0.
    money->moneyCount -= price;
    // The manager is told of the unlock before CollapseItemView asks it to check for the
    // transition.
    if (workshopManager) workshopManager->PreUnlock(index, focusField);
    money->IncreaseMoneyPerSecondValue(generalIncreaseValue);
    PlayJump(generalIncreaseValueTextAnimator);
    SetText(generalIncreaseValueText, "");
    // Clears panelIsOpen, which makes a second tap fail the test above. It must precede SaveData,
    // which writes that flag; otherwise the row would be stored as open and be for sale again
    // after loading.
    CollapseItemView();
    SaveData();
    // Saved after both the payment and the higher income have been applied.
    money->SaveData();
    PlayJump(iconAnimator);
}

void WorkshopItem::LoadData() {
    PreferenceStore* store = GetScene().Store();
    // A row nobody has bought yet is open, so a new era's rows can be bought.
    const int32_t value = store ? store->GetInt(FormatKey(keys::kWorkshopItemState, panelID), 1) : 1;
    panelIsOpen = IntToBool(value);
    // Restoring a bought row changes its view and has the manager check for the transition, but
    // does not call PreUnlock or touch the money.
    if (panelIsOpen) SetAvailableItemView();
    else CollapseItemView();
}

void WorkshopItem::SaveData() {
    if (PreferenceStore* store = GetScene().Store()) store->SetInt(FormatKey(keys::kWorkshopItemState, panelID), BoolToInt(panelIsOpen));
}

// Writes the open state instead of deleting the key, then shows the row as open. The balance and
// the income are not changed here.
void WorkshopItem::RemoveData() {
    if (PreferenceStore* store = GetScene().Store()) store->SetInt(FormatKey(keys::kWorkshopItemState, panelID), 1);
    SetAvailableItemView();
}

// The replaced objects are deactivated, not destroyed.
void WorkshopItem::ReplaceOldObjects() {
    for (GameObject* old : objectsToReplace)
        if (old) old->SetActive(false);
}

// Changes the row in memory and on screen; saving is left to the caller.
void WorkshopItem::SetAvailableItemView() {
    panelIsOpen = true;
    if (buyButton) buyButton->SetActive(true);
    wasBoughted = false;
    WriteIncreaseLabel();
    SetSize(Object(), kOpenSize);
}

void WorkshopItem::CollapseItemView() {
    panelIsOpen = false;
    if (buyButton) buyButton->SetActive(false);
    SetText(generalIncreaseValueText, "");
    SetSize(Object(), kBoughtSize);
    wasBoughted = true;
    // Comes last so that the manager finds this row already closed and marked as bought when it
    // checks.
    if (workshopManager) workshopManager->CheckBeforeTransition();
}

void WorkshopItem::WriteIncreaseLabel() {
    SetText(generalIncreaseValueText, Concat({"+$", FormatNumsHelper::FormatNum(generalIncreaseValue), "/s"}));
}

void WorkshopItem::Bind(Binder<WorkshopItem> b) {
    b.Field("panelID", &WorkshopItem::panelID);
    b.Field("panelIsOpen", &WorkshopItem::panelIsOpen);
    b.Field("workshopManager", &WorkshopItem::workshopManager);
    b.Field("index", &WorkshopItem::index);
    b.Field("price", &WorkshopItem::price);
    b.Field("generalIncreaseValue", &WorkshopItem::generalIncreaseValue);
    b.Field("currentType", &WorkshopItem::currentType);
    b.Field("objectsToReplace", &WorkshopItem::objectsToReplace);
    b.Field("priceText", &WorkshopItem::priceText);
    b.Field("generalIncreaseValueText", &WorkshopItem::generalIncreaseValueText);
    b.Field("generalIncreaseValueTextAnimator", &WorkshopItem::generalIncreaseValueTextAnimator);
    b.Field("buyButton", &WorkshopItem::buyButton);
    b.Field("buyButtonComponent", &WorkshopItem::buyButtonComponent);
    b.Field("buyButtonImage", &WorkshopItem::buyButtonImage);
    b.Field("itemIcon", &WorkshopItem::itemIcon);
    b.Field("iconAnimator", &WorkshopItem::iconAnimator);
    b.Field("wasBoughted", &WorkshopItem::wasBoughted);
    b.Field("focusField", &WorkshopItem::focusField);
    b.Op("BuyItem", &WorkshopItem::BuyItem);
    b.Op("LoadData", &WorkshopItem::LoadData);
    b.Op("SaveData", &WorkshopItem::SaveData);
    b.Op("RemoveData", &WorkshopItem::RemoveData);
    b.Op("ReplaceOldObjects", &WorkshopItem::ReplaceOldObjects);
    b.Op("SetAvailableItemView", &WorkshopItem::SetAvailableItemView);
    b.Op("CollapseItemView", &WorkshopItem::CollapseItemView);
}

}  // namespace anvil::game
