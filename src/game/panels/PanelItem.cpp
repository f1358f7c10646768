#include "game/panels/PanelItem.h"

#include <algorithm>
#include <cstdio>
#include <limits>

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
#include "game/persistence/KeyTable.h"
#include "game/presentation/SFX.h"

namespace anvil::game {

namespace {
constexpr Color kUnaffordableGrey{0.5f, 0.5f, 0.5f, 1};

std::string GeneralNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

void SetActive(GameObject* o, bool active) {
    if (o) o->SetActive(active);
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
    if (Levels() <= static_cast<float>(buysCount)) ChangeState(PanelItemState::Collapsed);
    ChangeState(currentState);
}

void PanelItem::OnFixedStep() {
    if (currentState != PanelItemState::Available) return;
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
    const int32_t b = buysCount;
    const int32_t m = CoefficientManager::coefficientValue;
    const int64_t money = MoneyHandler::Instance ? MoneyHandler::Instance->moneyCount : 0;
    const float levels = Levels();
    checkValue = 0;
    int64_t total = PriceOf(b);
    if (m == 1) maxCount = 0;
    else if (levels < static_cast<float>(b + m)) maxCount = static_cast<int32_t>(levels);
    else maxCount = b + m;
    for (int32_t i = b; i < maxCount; ++i) {
        ++checkValue;
        int64_t candidate = total + PriceOf(i);
        // A price must still fit its 32-bit field.
        if (money < candidate || candidate > std::numeric_limits<int32_t>::max()) break;
        total = candidate;
    }
    checkValue = std::clamp(checkValue, 1, 9999);
    currentCoefficientValue = checkValue;
    price = static_cast<int32_t>(total);
    SetText(priceText, Concat({"$", FormatNumsHelper::FormatNum(price)}));
    if (coefficientText) coefficientText->text = Concat({"x", std::to_string(currentCoefficientValue), "lvl"});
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
    buysCount += currentCoefficientValue;
    price = PriceOf(buysCount);
    UpdateView();
    PlayJump(buyButtonAnimator);
    PlayJump(iconAnimator);
    PlayJump(generalIncreaseValueTextAnimator);
    PlayJump(buysCountTextAnimator);
    if (Levels() <= static_cast<float>(buysCount)) {
        if (SFX::Instance) SFX::Instance->PlayQuestComplete();
        ChangeState(PanelItemState::Collapsed);
    }
    if (currentState == PanelItemState::Collapsed) {
        money->moneyPerSecond = SaturatingAdd(money->moneyPerSecond, increaseValue);
        money->SaveData();
        log.Write(std::to_string(increaseValue) + "INCREASE VALUE");
        SetText(generalIncreaseValueText, "");
    }
    log.Write("Start Save = " + std::to_string(panelID));
    SaveData();
    money->SaveData();
}

void PanelItem::SetRowSize(float width, float height) {
    if (auto* rect = Object().GetComponent<UiRect>()) {
        rect->width = width;
        rect->height = height;
    }
}

void PanelItem::SetUnknownItemView() {
    SetActive(blurPanel, true);
    SetActive(unknownSign, true);
    SetActive(progressBar, false);
    SetActive(buyButton, false);
    SetActive(completedSign, false);
    SetActive(itemIcon, false);
    SetText(itemNameText, "???");
}

void PanelItem::SetWaitingForDrawingItemView() {
    SetActive(itemConditionsGO, false);
    SetActive(blurPanel, true);
    SetActive(unknownSign, true);
    SetActive(progressBar, false);
    SetActive(buyButton, false);
    SetActive(completedSign, false);
    SetActive(itemIcon, false);
    SetText(itemNameText, "Waiting For Drawing");
}

void PanelItem::SetAvailableItemView() {
    SetActive(itemConditionsGO, false);
    SetActive(blurPanel, false);
    SetActive(unknownSign, false);
    SetActive(progressBar, true);
    SetActive(buyButton, true);
    SetActive(completedSign, false);
    SetActive(itemIcon, true);
    SetText(itemNameText, itemName);
    SetRowSize(706, 120);
    WriteIncreaseLabel();
}

void PanelItem::CollapseItemView() {
    SetActive(blurPanel, false);
    SetActive(unknownSign, false);
    SetActive(progressBar, false);
    SetActive(buyButton, false);
    SetActive(completedSign, true);
    SetActive(itemIcon, true);
    SetText(itemNameText, itemName);
    SetRowSize(680, 76);
}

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
            currentItemEquipment.currentCount = buysCount;
            WriteIncreaseLabel();
            break;
        case PanelItemState::Collapsed: CollapseItemView(); break;
    }
}

void PanelItem::ChangeStateViaLoader(PanelItemState newState) {
    Initialize();
    currentState = newState;
    if (newState == PanelItemState::Collapsed) GetScene().GetLog().Write(Object().Path());
    switch (newState) {
        case PanelItemState::Unknown: SetUnknownItemView(); break;
        case PanelItemState::WaitingForDrawing: SetWaitingForDrawingItemView(); break;
        case PanelItemState::Available: SetAvailableItemView(); break;
        case PanelItemState::Collapsed: CollapseItemView(); break;
    }
    UpdateView();
}

void PanelItem::SaveData() {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    store->SetInt(FormatKey(keys::kPanelItemState, panelID), static_cast<int32_t>(currentState));
    store->SetInt(FormatKey(keys::kPanelItemCount, panelID), buysCount);
    store->SetInt(FormatKey(keys::kPanelItemSelected, panelID), BoolToInt(isSelected));
}

void PanelItem::LoadData() {
    PreferenceStore* store = GetScene().Store();
    Log& log = GetScene().GetLog();
    if (store) {
        std::string stateKey = FormatKey(keys::kPanelItemState, panelID);
        // The first row is open from the start of a new game.
        int32_t fresh = panelID == 0 ? static_cast<int32_t>(PanelItemState::Available) : 0;
        int32_t code = store->GetInt(stateKey, fresh);
        if (code < 0 || code > 3) {
            int32_t nearest = std::clamp(code, 0, 3);
            log.Write(stateKey + " holds " + std::to_string(code) + ", which is no row state; reading it as " +
                      std::to_string(nearest));
            code = nearest;
        }
        currentState = static_cast<PanelItemState>(code);
        std::string countKey = FormatKey(keys::kPanelItemCount, panelID);
        buysCount = store->GetInt(countKey);
        int32_t levels = static_cast<int32_t>(Levels());
        if (buysCount < 0 || buysCount > levels) {
            int32_t nearest = std::clamp(buysCount, 0, levels);
            log.Write(countKey + " holds " + std::to_string(buysCount) + " levels of " + std::to_string(levels) +
                      "; reading it as " + std::to_string(nearest));
            buysCount = nearest;
        }
        isSelected = IntToBool(store->GetInt(FormatKey(keys::kPanelItemSelected, panelID)));
    }
    Initialize();
}

void PanelItem::RemoveData() {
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
        store->SetInt(FormatKey(keys::kPanelItemCount, panelID), 0);
        store->SetInt(FormatKey(keys::kPanelItemSelected, panelID), 0);
    }
    if (progressBarFilled) progressBarFilled->fillAmount = 0;
    OnCreate();
}

void PanelItem::Describe(Describer& d) {
    d.Field("panelID", panelID);
    d.Field("currentState", currentState);
    d.Field("currentEquipmentType", currentEquipmentType);
    d.Field("itemName", itemName);
    d.Field("price", price);
    d.Field("buysCount", buysCount);
    d.Field("currentCoefficientValue", currentCoefficientValue);
    d.Field("maxCount", maxCount);
    d.Field("checkValue", checkValue);
    d.Field("isSelected", isSelected);
    d.Field("increaseValue", increaseValue);
    d.Getter("levels", [this] { return Value{static_cast<double>(Levels())}; });
    d.Field("currentObject", currentObject);
    d.Field("itemNameText", itemNameText);
    d.Field("priceText", priceText);
    d.Field("buysCountText", buysCountText);
    d.Field("generalIncreaseValueText", generalIncreaseValueText);
    d.Field("coefficientText", coefficientText);
    d.Field("buyButton", buyButton);
    d.Field("progressBar", progressBar);
    d.Field("completedSign", completedSign);
    d.Field("itemIcon", itemIcon);
    d.Field("unknownSign", unknownSign);
    d.Field("blurPanel", blurPanel);
    d.Field("itemConditionsGO", itemConditionsGO);
    d.Field("progressBarFilled", progressBarFilled);
    d.Field("buyButtonComponent", buyButtonComponent);
    d.Field("buyButtonImage", buyButtonImage);
    d.Field("buyButtonAnimator", buyButtonAnimator);
    d.Field("iconAnimator", iconAnimator);
    d.Field("buysCountTextAnimator", buysCountTextAnimator);
    d.Field("generalIncreaseValueTextAnimator", generalIncreaseValueTextAnimator);
    d.Field("weaponSprite", weaponSprite);
    d.Op("BuyItem", [this] { BuyItem(); });
    d.OpInt("ChangeState", [this](int s) { ChangeState(static_cast<PanelItemState>(std::clamp(s, 0, 3))); });
    d.OpInt("ChangeStateViaLoader", [this](int s) { ChangeStateViaLoader(static_cast<PanelItemState>(std::clamp(s, 0, 3))); });
    d.Op("CheckPriceCoefficient", [this] { CheckPriceCoefficient(); });
    d.Op("SaveData", [this] { SaveData(); });
    d.Op("LoadData", [this] { LoadData(); });
    d.Op("RemoveData", [this] { RemoveData(); });
    d.Op("SetAvailableItemView", [this] { SetAvailableItemView(); });
    d.Op("SetUnknownItemView", [this] { SetUnknownItemView(); });
    d.Op("SetWaitingForDrawingItemView", [this] { SetWaitingForDrawingItemView(); });
    d.Op("CollapseItemView", [this] { CollapseItemView(); });
    d.Op("UnkownPanel", [this] { UnkownPanel(); });
}

}  // namespace anvil::game
