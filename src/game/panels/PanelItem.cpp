/*
 * Runs one craft row: it loads the stored state and count, prices the next tap, sells levels and
 * mirrors the row in the dungeon hub. On the fixed step an Available row rescans its price with
 * the shared multiplier, then refreshes the button; BuyItem charges the price and adds the scanned
 * number of levels. Income comes with completion and not with the purchases before it. LoadData
 * restores the fields, while ChangeState, called from OnFirstFrame, draws the look and makes the
 * hub row.
 */
#include "game/panels/PanelItem.h"

#include <algorithm>
#include <cstdio>
#include <cmath>

#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/common/Saturating.h"
#include "game/common/Text.h"
#include "game/economy/FormatNumsHelper.h"
#include "game/economy/MoneyHandler.h"
#include "game/panels/CraftPanelItemsManager.h"
#include "game/panels/MultiBuy.h"
#include "game/panels/RowView.h"
#include "game/persistence/KeyTable.h"
#include "game/presentation/SFX.h"
#include "game/progression/DungeonHubManager.h"
#include "game/progression/PanelItemInHub.h"
#include "game/services/GameEvents.h"

namespace anvil::game {

namespace {
constexpr Color kUnaffordableGrey{0.5f, 0.5f, 0.5f, 1};

constexpr Switch On = Switch::On, Off = Switch::Off, Leave = Switch::Leave;
// By state code. Parts in RowPart order: conditions, blur, unknown sign,
// progress bar, buy button, completed sign, icon. A completed row hides the
// blueprint's conditions too, whatever look it had before.
constexpr RowLook kLooks[] = {
    {{Leave, On, On, Off, Off, Off, Off}, "???", std::nullopt},
    {{Off, On, On, Off, Off, Off, Off}, "Waiting For Drawing", std::nullopt},
    {{Off, Off, Off, On, On, Off, On}, "", Vec2{706, 120}},
    {{Off, Off, Off, Off, Off, On, On}, "", Vec2{680, 76}},
};

std::string GeneralNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

void SetText(Label* label, std::string text) {
    if (label) label->text = std::move(text);
}

Animator* AnimatorOn(GameObject* o) { return o ? o->GetComponent<Animator>() : nullptr; }
GameObject* ObjectOf(Label* l) { return l ? &l->Object() : nullptr; }
}  // namespace

void PanelItem::OnCreate() {
    weaponSprite = itemIcon ? itemIcon->GetComponent<Image>() : nullptr;
    SetText(generalIncreaseValueText, "");
    LoadData();
}

void PanelItem::OnFirstFrame() {
    InvokeRepeating("SaveData", 3, 3);
    // A row stored with all its levels is completed even if its stored state says otherwise, such
    // as Available with 21 purchases on a curve of 20.5 levels.
    if (Levels() <= static_cast<float>(buysCount)) ChangeState(PanelItemState::Collapsed);
    // Draws the row in its loaded state. For a row completed just above this is a second pass
    // through Collapsed, which keeps the hub row made by the first.
    ChangeState(currentState);
}

void PanelItem::OnFixedStep() {
    if (currentState != PanelItemState::Available) return;
    // The price must be scanned before the button is refreshed, as UpdateBuyButton compares the
    // money with the price written here.
    CheckPriceCoefficient();
    UpdateBuyButton();
}

void PanelItem::Initialize() {
    buyButtonComponent = buyButton ? buyButton->GetComponent<Button>() : nullptr;
    buyButtonImage = buyButton ? buyButton->GetComponent<Image>() : nullptr;
    buyButtonAnimator = AnimatorOn(buyButton);
    iconAnimator = AnimatorOn(itemIcon);
    generalIncreaseValueTextAnimator = AnimatorOn(ObjectOf(generalIncreaseValueText));
    buysCountTextAnimator = AnimatorOn(ObjectOf(buysCountText));
    if (currentState != PanelItemState::Unknown) SetText(itemNameText, itemName);
    price = PriceOf(buysCount);
    UpdateView();
}

void PanelItem::UpdateView() {
    SetText(priceText, Concat({"$", FormatNumsHelper::FormatNum(price)}));
    float levels = Levels();
    SetText(buysCountText, Concat({std::to_string(buysCount), "/", GeneralNumber(levels)}));
    if (progressBarFilled) progressBarFilled->fillAmount = levels > 0 ? static_cast<float>(buysCount) / levels : 0;
}

void PanelItem::CheckPriceCoefficient() {
    // Without a MoneyHandler the row is priced as if there were no money, which for prices above
    // zero gives one level.
    const int64_t money = MoneyHandler::Instance ? MoneyHandler::Instance->moneyCount : 0;
    MultiBuy scan = ScanMultiBuy(buysCount, CoefficientManager::coefficientValue, money, costCurve);
    maxCount = scan.upperBound;
    // The price below is the sum for this many levels, so the two have to be updated together:
    // BuyItem charges one and counts the other.
    checkValue = currentCoefficientValue = scan.levels;
    price = scan.price;
    priceLabel_.Show(priceText, static_cast<double>(price));
    coefficientLabel_.ShowWhole(coefficientText, currentCoefficientValue);
}

void PanelItem::UpdateBuyButton() {
    const int64_t money = MoneyHandler::Instance ? MoneyHandler::Instance->moneyCount : 0;
    bool affordable = money >= price;
    if (buyButtonComponent) buyButtonComponent->SetEnabled(affordable);
    if (buyButtonImage) buyButtonImage->color = affordable ? buttonDefaultColor : kUnaffordableGrey;
}

void PanelItem::PlayJump(Animator* animator) {
    if (animator) animator->Play("Jump", 0, 0);
}

void PanelItem::BuyItem() {
    MoneyHandler* money = MoneyHandler::Instance;
    Log& log = GetScene().GetLog();
    // Two taps can land in one frame before the button is refreshed; the
    // second must not buy on credit.
    if (!money || money->moneyCount < price) {
        log.Write("Not enough money for " + itemName);
        return;
    }
    money->moneyCount -= price;
    // Reported before the price is computed anew, so the event carries the sum that was paid.
    ReportEvent(*this, events::kPurchase, {{"row", panelID}, {"levels", currentCoefficientValue}, {"price", price}});
    buysCount += currentCoefficientValue;
    price = PriceOf(buysCount);
    UpdateView();
    PlayJump(buyButtonAnimator);
    PlayJump(iconAnimator);
    PlayJump(generalIncreaseValueTextAnimator);
    PlayJump(buysCountTextAnimator);
    if (Levels() <= static_cast<float>(buysCount)) {
        if (SFX::Instance) SFX::Instance->PlayQuestComplete();
        // Completion has to be settled before the income step below, which looks at currentState.
        // It also makes the hub row if there is none yet, and collapses it.
        ChangeState(PanelItemState::Collapsed);
        ReportEvent(*this, events::kRowCompleted, {{"row", panelID}});
    }
    if (currentState == PanelItemState::Collapsed) {
        // The whole increaseValue is added at completion: a row worth 500 with 20 levels adds
        // nothing for purchases 1 to 19 and 500 with the 20th.
        money->moneyPerSecond = SaturatingAdd(money->moneyPerSecond, increaseValue);
        money->SaveData();
        log.Write(std::to_string(increaseValue) + "INCREASE VALUE");
        SetText(generalIncreaseValueText, "");
    }
    // Runs after any change of state, so a hub row made by this purchase is updated as well.
    if (currentPanelItemInHub) currentPanelItemInHub->UpdateUI();
    log.Write("Start Save = " + std::to_string(panelID));
    // Row and money are stored in the same call, so the levels bought and the sum spent on them
    // are saved together.
    SaveData();
    money->SaveData();
}

// The state is the table index, so its codes must stay in the order of kLooks and within 0 to 3;
// LoadData and the bound operations clamp theirs before they get here.
void PanelItem::ShowLook(PanelItemState state) {
    ShowRowLook(kLooks[static_cast<size_t>(state)], PartsOf(*this), itemName);
}

void PanelItem::SetUnknownItemView() { ShowLook(PanelItemState::Unknown); }

void PanelItem::SetWaitingForDrawingItemView() { ShowLook(PanelItemState::WaitingForDrawing); }

void PanelItem::SetAvailableItemView() {
    ShowLook(PanelItemState::Available);
    WriteIncreaseLabel();
}

void PanelItem::CollapseItemView() { ShowLook(PanelItemState::Collapsed); }

void PanelItem::WriteIncreaseLabel() {
    SetText(generalIncreaseValueText, Concat({"+$", FormatNumsHelper::FormatNum(increaseValue), "/s"}));
}

void PanelItem::ChangeState(PanelItemState newState) {
    currentState = newState;
    switch (newState) {
        case PanelItemState::Unknown: SetUnknownItemView(); break;
        case PanelItemState::WaitingForDrawing: SetWaitingForDrawingItemView(); break;
        case PanelItemState::Available:
            SetAvailableItemView();
            // Set before MakeHubRow, which hands this row to the hub, so the hub finds the current
            // count in place.
            currentItemEquipment.currentCount = buysCount;
            MakeHubRow();
            WriteIncreaseLabel();
            break;
        case PanelItemState::Collapsed: {
            CollapseItemView();
            bool made = MakeHubRow();
            if (!currentPanelItemInHub) break;
            currentPanelItemInHub->CollapseItem();
            // A selection kept from an earlier game is shown again once its hub row exists.
            if (made && isSelected) currentPanelItemInHub->SelectedWeapon();
            break;
        }
    }
}

// Keeps a craft row to one hub row at most: an existing one is left as it is. The result tells
// whether this call made one, judged by the pointer that AddEquipment has to set on the row it
// receives.
bool PanelItem::MakeHubRow() {
    DungeonHubManager* hub = DungeonHubManager::dungeonHubManager;
    if (!hub || currentPanelItemInHub) return false;
    hub->AddEquipment(*this);
    return currentPanelItemInHub != nullptr;
}

// Takes the state as given: nothing is read from the store, no completion test is made and no hub
// row is created. ChangeState is the call to use where the hub must follow.
void PanelItem::ChangeStateViaLoader(PanelItemState newState) {
    Initialize();
    currentState = newState;
    if (newState == PanelItemState::Collapsed) GetScene().GetLog().Write(Object().Path());
    if (newState == PanelItemState::Available) SetAvailableItemView();
    else ShowLook(newState);
    UpdateView();
}

// Both the repeating call and BuyItem come here. The price is left out because Initialize derives
// it from the count.
void PanelItem::SaveData() {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    store->SetInt(stateKey_.For(panelID), static_cast<int32_t>(currentState));
    store->SetInt(countKey_.For(panelID), buysCount);
    store->SetInt(selectedKey_.For(panelID), BoolToInt(isSelected));
}

// With no store the fields keep their values and the row is still initialised. Values out of range
// are replaced in memory and logged, and the next SaveData writes the repaired ones.
void PanelItem::LoadData() {
    PreferenceStore* store = GetScene().Store();
    Log& log = GetScene().GetLog();
    if (store) {
        std::string stateKey = FormatKey(keys::kPanelItemState, panelID);
        // The first row is open from the start of a new game.
        int32_t fresh = panelID == 0 ? static_cast<int32_t>(PanelItemState::Available) : 0;
        int32_t code = store->GetInt(stateKey, fresh);
        // A code outside the four states would index past kLooks, so 7 is read as 3 and -2 as 0.
        if (code < 0 || code > 3) {
            int32_t nearest = std::clamp(code, 0, 3);
            log.Write(stateKey + " holds " + std::to_string(code) + ", which is no row state; reading it as " +
                      std::to_string(nearest));
            code = nearest;
        }
        currentState = static_cast<PanelItemState>(code);
        std::string countKey = FormatKey(keys::kPanelItemCount, panelID);
        buysCount = store->GetInt(countKey);
        // A row of 20.5 levels completes with its 21st purchase.
        int32_t levels = static_cast<int32_t>(std::ceil(Levels()));
        // With 20.5 levels a stored 30 is read as 21, which OnFirstFrame then treats as completed.
        if (buysCount < 0 || buysCount > levels) {
            int32_t nearest = std::clamp(buysCount, 0, levels);
            log.Write(countKey + " holds " + std::to_string(buysCount) + " levels of " + std::to_string(levels) +
                      "; reading it as " + std::to_string(nearest));
            buysCount = nearest;
        }
        isSelected = IntToBool(store->GetInt(FormatKey(keys::kPanelItemSelected, panelID)));
    }
    Initialize();
    // Applies when data is loaded again with a hub row in place. If there is none yet, ChangeState
    // restores the selection as it makes one for a Collapsed row.
    if (isSelected && currentPanelItemInHub) currentPanelItemInHub->SelectedWeapon();
}

// Puts the row back to its starting state, Available for row 0 and Unknown for the others, by
// writing the start values to the store and running OnCreate to read them back.
void PanelItem::RemoveData() {
    if (currentPanelItemInHub) {
        GetScene().Remove(currentPanelItemInHub->Object());
        // The pointer must be cleared along with the removal: MakeHubRow makes no new row while it
        // is set, and BuyItem would go on to update a removed object.
        currentPanelItemInHub = nullptr;
    }
    PreferenceStore* store = GetScene().Store();
    std::string stateKey = FormatKey(keys::kPanelItemState, panelID);
    if (panelID != 0) {
        if (store) store->SetInt(stateKey, 0);
        ChangeState(PanelItemState::Unknown);
    } else {
        if (store) store->SetInt(stateKey, 2);
        ChangeState(PanelItemState::Available);
    }
    if (store) {
        // These zeros have to be stored before OnCreate runs, since its LoadData reads them back
        // into buysCount and isSelected.
        store->SetInt(FormatKey(keys::kPanelItemCount, panelID), 0);
        store->SetInt(FormatKey(keys::kPanelItemSelected, panelID), 0);
    }
    if (progressBarFilled) progressBarFilled->fillAmount = 0;
    OnCreate();
}

void PanelItem::Bind(Binder<PanelItem> b) {
    b.Field("panelID", &PanelItem::panelID);
    b.Field("currentState", &PanelItem::currentState);
    b.Field("currentEquipmentType", &PanelItem::currentEquipmentType);
    b.Field("itemName", &PanelItem::itemName);
    b.Field("price", &PanelItem::price);
    b.Field("buysCount", &PanelItem::buysCount);
    b.Field("currentCoefficientValue", &PanelItem::currentCoefficientValue);
    b.Field("maxCount", &PanelItem::maxCount);
    b.Field("checkValue", &PanelItem::checkValue);
    b.Field("isSelected", &PanelItem::isSelected);
    b.Field("increaseValue", &PanelItem::increaseValue);
    b.Getter("levels", [](const PanelItem& p) { return Value{static_cast<double>(p.Levels())}; });
    b.Field("currentObject", &PanelItem::currentObject);
    b.Field("currentPanelItemInHub", &PanelItem::currentPanelItemInHub);
    b.Field("itemNameText", &PanelItem::itemNameText);
    b.Field("priceText", &PanelItem::priceText);
    b.Field("buysCountText", &PanelItem::buysCountText);
    b.Field("generalIncreaseValueText", &PanelItem::generalIncreaseValueText);
    b.Field("coefficientText", &PanelItem::coefficientText);
    b.Field("buyButton", &PanelItem::buyButton);
    b.Field("progressBar", &PanelItem::progressBar);
    b.Field("completedSign", &PanelItem::completedSign);
    b.Field("itemIcon", &PanelItem::itemIcon);
    b.Field("unknownSign", &PanelItem::unknownSign);
    b.Field("blurPanel", &PanelItem::blurPanel);
    b.Field("itemConditionsGO", &PanelItem::itemConditionsGO);
    b.Field("progressBarFilled", &PanelItem::progressBarFilled);
    b.Field("buyButtonComponent", &PanelItem::buyButtonComponent);
    b.Field("buyButtonImage", &PanelItem::buyButtonImage);
    b.Field("buyButtonAnimator", &PanelItem::buyButtonAnimator);
    b.Field("iconAnimator", &PanelItem::iconAnimator);
    b.Field("buysCountTextAnimator", &PanelItem::buysCountTextAnimator);
    b.Field("generalIncreaseValueTextAnimator", &PanelItem::generalIncreaseValueTextAnimator);
    b.Field("weaponSprite", &PanelItem::weaponSprite);
    b.Op("BuyItem", &PanelItem::BuyItem);
    // Clamped before the cast, so that 9 becomes Collapsed and -1 becomes Unknown.
    b.OpInt("ChangeState", [](PanelItem& p, int s) { p.ChangeState(static_cast<PanelItemState>(std::clamp(s, 0, 3))); });
    b.OpInt("ChangeStateViaLoader", [](PanelItem& p, int s) {
        p.ChangeStateViaLoader(static_cast<PanelItemState>(std::clamp(s, 0, 3)));
    });
    b.Op("CheckPriceCoefficient", &PanelItem::CheckPriceCoefficient);
    b.Op("SaveData", &PanelItem::SaveData);
    b.Op("LoadData", &PanelItem::LoadData);
    b.Op("RemoveData", &PanelItem::RemoveData);
    b.Op("SetAvailableItemView", &PanelItem::SetAvailableItemView);
    b.Op("SetUnknownItemView", &PanelItem::SetUnknownItemView);
    b.Op("SetWaitingForDrawingItemView", &PanelItem::SetWaitingForDrawingItemView);
    b.Op("CollapseItemView", &PanelItem::CollapseItemView);
    b.Op("UnkownPanel", &PanelItem::UnkownPanel);
}

}  // namespace anvil::game
