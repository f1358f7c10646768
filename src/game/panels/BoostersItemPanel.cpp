/*
 * Runs one booster row: its purchases, its look by state, its cooldown overlay and its stored
 * values. OnCreate finds the components and loads the numbers, and OnFirstFrame works out the
 * state from the number of purchases, because the state itself is not stored. From then on the
 * fixed step keeps the buy button in line with the player's money, and BuyItem takes the money and
 * closes the row at the end of its cost curve. A closing row opens the one linked as its
 * successor.
 */
#include "game/panels/BoostersItemPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/common/Saturating.h"
#include "game/common/Text.h"
#include "game/dungeon/DungeonBoostersManager.h"
#include "game/economy/FormatNumsHelper.h"
#include "game/economy/MoneyHandler.h"
#include "game/panels/RowView.h"
#include "game/panels/StoredRowValue.h"
#include "game/persistence/KeyTable.h"

namespace anvil::game {

namespace {
constexpr Color kUnaffordableGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Switch On = Switch::On, Off = Switch::Off, Leave = Switch::Leave;
// By state code; parts in RowPart order: conditions, blur, unknown sign,
// progress bar, buy button, completed sign, icon, activate button.
constexpr RowLook kLooks[] = {
    {{Leave, On, On, Leave, Off, Leave, Off, Off}, "???", std::nullopt},
    {{Leave, Leave, Leave, Leave, Leave, Leave, Leave, Leave}, std::nullopt, std::nullopt},
    {{Off, Off, Off, Leave, On, Leave, On, On}, "", std::nullopt},
    {{Leave, Off, Off, Leave, Off, Leave, On, On}, "", std::nullopt},
};

Animator* AnimatorOn(GameObject* o) { return o ? o->GetComponent<Animator>() : nullptr; }
// A row may lack any of its animated parts, so a null animator is simply skipped.
void PlayJump(Animator* animator) {
    if (animator) animator->Play("Jump", 0, 0);
}
}  // namespace

void BoostersItemPanel::OnCreate() {
    // Initialize sets the price from the cost curve and LoadData then reads the stored one.
    // Without a store the curve's price stands.
    Initialize();
    LoadData();
}

void BoostersItemPanel::OnFirstFrame() {
    hoverImage = hoverImageGameObject ? hoverImageGameObject->GetComponent<Image>() : nullptr;
    InvokeRepeating("SaveData", 3, 3);
    // A row with purchases was open when they were made; a completed one opens its successor again.
    if (currentState == PanelItemState::Unknown && buysCount > 0) currentState = PanelItemState::Available;
    // The curve's last time is the number of purchases the row offers. It may be fractional: with
    // 2.5 the row is still open after 2 purchases and finished after 3.
    if (Levels() <= static_cast<float>(buysCount)) {
        ChangeState(PanelItemState::Collapsed);
        // The successor may have run its own first frame already and found itself finished;
        // without this test it would be opened again. If it runs later, its own check closes it.
        if (nextUpgradeItem && nextUpgradeItem->currentState != PanelItemState::Collapsed)
            nextUpgradeItem->ChangeState(PanelItemState::Available);
        return;
    }
    // Setting the same state again is what draws the row for the first time.
    ChangeState(currentState);
}

void BoostersItemPanel::OnFixedStep() {
    // Without a MoneyHandler the player counts as having no money.
    const int64_t money = MoneyHandler::Instance ? MoneyHandler::Instance->moneyCount : 0;
    bool affordable = money >= price;
    if (buyButtonComponent) buyButtonComponent->SetEnabled(affordable);
    if (buyButtonImage) buyButtonImage->color = affordable ? buttonDefaultColor : kUnaffordableGrey;
}

void BoostersItemPanel::OnFrame() {
    // The overlay object is active only between StartCooldown and HandleUIOnTimerDisable, so
    // outside a cooldown the fill is left alone.
    if (!hoverImageGameObject || !hoverImageGameObject->ActiveSelf() || !hoverImage) return;
    if (DungeonBoostersManager* boosters = DungeonBoostersManager::Instance) hoverImage->fillAmount = boosters->CycleFraction(index);
}

// Also called again by ChangeStateViaLoader, so it only looks things up and recomputes, and can be
// repeated.
void BoostersItemPanel::Initialize() {
    buyButtonComponent = buyButton ? buyButton->GetComponent<Button>() : nullptr;
    buyButtonImage = buyButton ? buyButton->GetComponent<Image>() : nullptr;
    buyButtonAnimator = AnimatorOn(buyButton);
    iconAnimator = AnimatorOn(itemIcon);
    activateButtonAnimator = AnimatorOn(activateButton);
    activateButtonComponent = activateButton ? activateButton->GetComponent<Button>() : nullptr;
    if (currentState != PanelItemState::Unknown && itemNameText) itemNameText->text = itemName;
    price = costCurve.PriceAt(buysCount);
    RefreshPrice();
}

void BoostersItemPanel::RefreshPrice() {
    if (priceText) priceText->text = Concat({"$", FormatNumsHelper::FormatNum(price)});
}

void BoostersItemPanel::BuyItem() {
    MoneyHandler* money = MoneyHandler::Instance;
    // Two taps in one frame reach the row before its button is refreshed;
    // a finished row has nothing left to sell.
    if (!money || money->moneyCount < price || currentState == PanelItemState::Collapsed) {
        GetScene().GetLog().Write("Not enough money for " + itemName);
        return;
    }
    // The check above guarantees that the count covers the price, so the result cannot drop below
    // zero.
    money->moneyCount = SaturatingSub<int64_t>(money->moneyCount, price);
    buysCount += 1;
    RefreshPrice();
    PlayJump(buyButtonAnimator);
    PlayJump(iconAnimator);
    // Tested after the count went up, so the last purchase closes the row at once: with 3 levels,
    // going from 2 to 3 purchases collapses it.
    if (Levels() <= static_cast<float>(buysCount)) {
        ChangeState(PanelItemState::Collapsed);
        if (nextUpgradeItem) nextUpgradeItem->ChangeState(PanelItemState::Available);
        else GetScene().GetLog().Write("Next upgrade is null");
    }
    // The row and the money are saved together. If only one were written and the game ended before
    // the next periodic save, the store would hold a purchase without its payment, or the payment
    // without the purchase.
    SaveData();
    money->SaveData();
}

// Locks the activate button and shows a full overlay, which OnFrame then updates from the
// booster's cycle. HandleUIOnTimerDisable has to follow to unlock the row.
void BoostersItemPanel::StartCooldown() {
    if (hoverImage) hoverImage->fillAmount = 1;
    if (hoverImageGameObject) hoverImageGameObject->SetActive(true);
    if (activateButtonComponent) activateButtonComponent->SetEnabled(false);
    if (Image* image = activateButton ? activateButton->GetComponent<Image>() : nullptr) image->color = disabledColor;
}

void BoostersItemPanel::PlayJumpAnimationOnActivate() {
    PlayJump(iconAnimator);
    PlayJump(activateButtonAnimator);
}

void BoostersItemPanel::HandleUIOnTimerDisable() {
    if (hoverImageGameObject) hoverImageGameObject->SetActive(false);
    if (activateButtonComponent) activateButtonComponent->SetEnabled(true);
    if (Image* image = activateButton ? activateButton->GetComponent<Image>() : nullptr) image->color = enabledColor;
    // The fill goes back to full while hidden, so the overlay does not start its next showing from
    // an old value.
    if (hoverImage) hoverImage->fillAmount = 1;
}

void BoostersItemPanel::ShowLook(PanelItemState state) {
    // The state's number picks the table row, so kLooks needs one row per state, in the order of
    // the state codes.
    ShowRowLook(kLooks[static_cast<size_t>(state)], PartsOf(*this), itemName);
}

// These three only redraw the row. currentState stays as it was, so what BuyItem allows does not
// change with them.
void BoostersItemPanel::SetAvailableItemView() { ShowLook(PanelItemState::Available); }
void BoostersItemPanel::SetUnknownItemView() { ShowLook(PanelItemState::Unknown); }
void BoostersItemPanel::CollapseItemView() { ShowLook(PanelItemState::Collapsed); }

// The state is recorded even when nothing is drawn: WaitingForDrawing keeps the look that was
// there before.
void BoostersItemPanel::ChangeState(PanelItemState newState) {
    currentState = newState;
    if (newState != PanelItemState::WaitingForDrawing) ShowLook(newState);
}

// The numbers are loaded before the state is set, and the price label is written again at the end.
// The given state is taken as it is, without comparing it with the purchases.
void BoostersItemPanel::ChangeStateViaLoader(PanelItemState newState) {
    Initialize();
    LoadData();
    ChangeState(newState);
    RefreshPrice();
}

// The whole numbers go into float keys, which hold them exactly up to 16,777,216. Each key is
// formed with the row's index, so two rows with the same index would share their values.
void BoostersItemPanel::SaveData() {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    store->SetFloat(FormatKey(keys::kBoostersGeneralIncrease, index), static_cast<float>(generalIncreaseValue));
    store->SetFloat(FormatKey(keys::kBoostersPrice, index), static_cast<float>(price));
    store->SetFloat(FormatKey(keys::kBoostersBuysCount, index), static_cast<float>(buysCount));
}

void BoostersItemPanel::LoadData() {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    Log& log = GetScene().GetLog();
    // Rounded up to match the closing test: a curve ending at 2.5 closes after 3 purchases, so a
    // stored count of 3 must be within range.
    int32_t levels = static_cast<int32_t>(std::ceil(Levels()));
    generalIncreaseValue = ReadStoredRowValue(*store, log, FormatKey(keys::kBoostersGeneralIncrease, index), 0,
                                              {0, std::numeric_limits<int32_t>::max()});
    // The price is fixed for the row's whole life; a stored one below a
    // single unit of money is not a price.
    price = ReadStoredRowValue(*store, log, FormatKey(keys::kBoostersPrice, index), costCurve.PriceAt(buysCount),
                               {1, std::numeric_limits<int32_t>::max()});
    // Read after the price on purpose: the curve price handed to the read above uses the count
    // held before loading, and swapping the two would base it on the stored count instead.
    buysCount = ReadStoredRowValue(*store, log, FormatKey(keys::kBoostersBuysCount, index), 0, {0, levels});
    RefreshPrice();
}

void BoostersItemPanel::Bind(Binder<BoostersItemPanel> b) {
    b.Field("currentState", &BoostersItemPanel::currentState);
    b.Field("nextUpgradeItem", &BoostersItemPanel::nextUpgradeItem);
    b.Field("itemName", &BoostersItemPanel::itemName);
    b.Field("index", &BoostersItemPanel::index);
    b.Field("buysCount", &BoostersItemPanel::buysCount);
    b.Field("generalIncreaseValue", &BoostersItemPanel::generalIncreaseValue);
    // Levels is offered as a getter because it is computed from the cost curve and has no field of
    // its own.
    b.Getter("levels", [](const BoostersItemPanel& p) { return Value{static_cast<double>(p.Levels())}; });
    b.Field("buyButtonComponent", &BoostersItemPanel::buyButtonComponent);
    b.Field("itemNameText", &BoostersItemPanel::itemNameText);
    b.Field("priceText", &BoostersItemPanel::priceText);
    b.Field("buyButton", &BoostersItemPanel::buyButton);
    b.Field("activateButton", &BoostersItemPanel::activateButton);
    b.Field("itemIcon", &BoostersItemPanel::itemIcon);
    b.Field("unknownSign", &BoostersItemPanel::unknownSign);
    b.Field("blurPanel", &BoostersItemPanel::blurPanel);
    b.Field("itemConditionsGO", &BoostersItemPanel::itemConditionsGO);
    b.Field("buyButtonImage", &BoostersItemPanel::buyButtonImage);
    b.Field("buyButtonAnimator", &BoostersItemPanel::buyButtonAnimator);
    b.Field("activateButtonAnimator", &BoostersItemPanel::activateButtonAnimator);
    b.Field("iconAnimator", &BoostersItemPanel::iconAnimator);
    b.Field("hoverImageGameObject", &BoostersItemPanel::hoverImageGameObject);
    b.Field("activateButtonComponent", &BoostersItemPanel::activateButtonComponent);
    b.Field("hoverImage", &BoostersItemPanel::hoverImage);
    b.Field("price", &BoostersItemPanel::price);
    b.Op("BuyItem", &BoostersItemPanel::BuyItem);
    b.Op("StartCooldown", &BoostersItemPanel::StartCooldown);
    b.Op("PlayJumpAnimationOnActivate", &BoostersItemPanel::PlayJumpAnimationOnActivate);
    b.Op("HandleUIOnTimerDisable", &BoostersItemPanel::HandleUIOnTimerDisable);
    // The number comes from outside, so it is clamped before it becomes a state: 7 turns into 3
    // and -1 into 0. An unclamped value would read past the four rows of kLooks.
    b.OpInt("ChangeState", [](BoostersItemPanel& p, int s) { p.ChangeState(static_cast<PanelItemState>(std::clamp(s, 0, 3))); });
    b.OpInt("ChangeStateViaLoader", [](BoostersItemPanel& p, int s) {
        p.ChangeStateViaLoader(static_cast<PanelItemState>(std::clamp(s, 0, 3)));
    });
    b.Op("SetAvailableItemView", &BoostersItemPanel::SetAvailableItemView);
    b.Op("SetUnknownItemView", &BoostersItemPanel::SetUnknownItemView);
    b.Op("CollapseItemView", &BoostersItemPanel::CollapseItemView);
    b.Op("UnkownPanel", &BoostersItemPanel::UnkownPanel);
    b.Op("SaveData", &BoostersItemPanel::SaveData);
    b.Op("LoadData", &BoostersItemPanel::LoadData);
}

}  // namespace anvil::game
