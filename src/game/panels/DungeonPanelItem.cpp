/*
 * Runs one dungeon-upgrade row from its stored counts to its last purchase. OnCreate caches the
 * parts and loads the numbers, OnFirstFrame works out the state from the purchase count, since
 * SaveData stores no state, and the fixed step keeps the buy button in line with the money.
 * BuyItem pays, raises the income and the increase, then checks completion and saves. Opening a
 * parent opens its connectPanel, and completing the second row of a pair opens nextUpgradeItem.
 * Price, progress and completion are all derived from buysCount.
 */
#include "game/panels/DungeonPanelItem.h"

#include <algorithm>
#include <cmath>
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
#include "game/common/Saturating.h"
#include "game/common/Text.h"
#include "game/dungeon/DungeonCharacter.h"
#include "game/economy/FormatNumsHelper.h"
#include "game/economy/MoneyHandler.h"
#include "game/panels/RowView.h"
#include "game/panels/StoredRowValue.h"
#include "game/persistence/KeyTable.h"
#include "game/presentation/SFX.h"
#include "game/workshop/SkinsManager.h"

namespace anvil::game {

namespace {
constexpr Color kUnaffordableGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Switch On = Switch::On, Off = Switch::Off, Leave = Switch::Leave;
// By state code; parts in RowPart order: conditions, blur, unknown sign,
// progress bar, buy button, completed sign, icon, activate button.
constexpr RowLook kLooks[] = {
    {{Leave, On, On, Off, Off, Off, Off, Leave}, "???", std::nullopt},
    {{Leave, Leave, Leave, Leave, Leave, Leave, Leave, Leave}, std::nullopt, std::nullopt},
    {{Off, Off, Off, On, On, Off, On, Leave}, "", std::nullopt},
    {{Leave, Off, Off, Off, Off, On, On, Leave}, "", Vec2{680, 76}},
};
// Far beyond any authored income: keeps a damaged store from buying the economy.
constexpr int32_t kMaxStoredIncrease = 1'000'000'000;

// Seven significant digits without trailing zeros: 20 prints as "20" and 20.5 as "20.5".
std::string GeneralNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}
void SetText(Label* label, std::string text) {
    if (label) label->text = std::move(text);
}
Animator* AnimatorOn(GameObject* o) { return o ? o->GetComponent<Animator>() : nullptr; }
void PlayJump(Animator* animator) {
    if (animator) animator->Play("Jump", 0, 0);
}
}  // namespace

// Row 0 grows by a factor, the others by a fixed step of twice their index: 100 on row 0 becomes
// 110, while 50 on row 3 becomes 56. The saturating helpers hold a long series of purchases at the
// integer limit instead of letting it overflow.
int32_t DungeonPanelItem::NextIncrease(int32_t index, int32_t increase) {
    if (index == 0) return SaturatingFromFloat<int32_t>(static_cast<float>(increase) * 1.1f);
    return SaturatingAdd(increase, SaturatingMul<int32_t>(2, index));
}

void DungeonPanelItem::OnCreate() {
    startIncreaseValue = increaseValue;
    Initialize();
    LoadData();
}

void DungeonPanelItem::OnFirstFrame() {
    // SaveData is named by text here, so renaming the method means changing this string as well.
    InvokeRepeating("SaveData", 3, 3);
    // A row with purchases was open when they were made; its pair and its
    // successor are opened again from the stored counts.
    if (currentState == PanelItemState::Unknown && buysCount > 0) currentState = PanelItemState::Available;
    // Comparing with <= lets a fractional curve complete: at 20.5 levels a count of 20 stays open
    // and 21 is finished.
    if (Levels() <= static_cast<float>(buysCount)) {
        ChangeState(PanelItemState::Collapsed);
        // A finished parent must still open its child here, because CollapseItemView, unlike
        // SetAvailableItemView, does not. The child is left alone if it has already been opened or
        // completed.
        if (currentPanelState == CurrentPanel::parent && connectPanel &&
            (connectPanel->currentState == PanelItemState::Unknown || connectPanel->currentState == PanelItemState::WaitingForDrawing))
            connectPanel->ChangeStateViaLoader(PanelItemState::Available);
        // Both rows of the pair are finished, so the next pair is due. A successor that is already
        // Collapsed is kept, as ChangeState would reopen it.
        if (connectPanel && connectPanel->currentState == PanelItemState::Collapsed && nextUpgradeItem &&
            nextUpgradeItem->currentState != PanelItemState::Collapsed)
            nextUpgradeItem->ChangeState(PanelItemState::Available);
        return;
    }
    // Setting the same state again is what draws the row, and for an Available parent it opens the
    // child too.
    ChangeState(currentState);
}

void DungeonPanelItem::OnFixedStep() {
    MoneyHandler* money = MoneyHandler::Instance;
    if (!money) return;
    // Exactly the price is enough, in agreement with the money test in BuyItem; were the two to
    // differ, an enabled button could refuse the tap.
    bool affordable = money->moneyCount >= price;
    if (buyButtonComponent) buyButtonComponent->SetEnabled(affordable);
    if (buyButtonImage) buyButtonImage->color = affordable ? buttonDefaultColor : kUnaffordableGrey;
}

// Can run more than once: OnCreate calls it, and so does ChangeStateViaLoader, so it looks the
// parts up again and derives the price from the current count. The name stays unwritten while the
// row is Unknown.
void DungeonPanelItem::Initialize() {
    buyButtonComponent = buyButton ? buyButton->GetComponent<Button>() : nullptr;
    buyButtonImage = buyButton ? buyButton->GetComponent<Image>() : nullptr;
    buyButtonAnimator = AnimatorOn(buyButton);
    iconAnimator = AnimatorOn(itemIcon);
    buysCountTextAnimator = AnimatorOn(buysCountText ? &buysCountText->Object() : nullptr);
    if (currentState != PanelItemState::Unknown) SetText(itemNameText, itemName);
    price = costCurve.PriceAt(buysCount);
    UpdateView();
}

void DungeonPanelItem::UpdateView() {
    SetText(priceText, Concat({"$", FormatNumsHelper::FormatNum(price)}));
    float levels = Levels();
    SetText(buysCountText, Concat({std::to_string(buysCount), "/", GeneralNumber(levels)}));
    // 5 of 20 levels fills 0.25; a curve with no levels gives 0 instead of a division by zero.
    if (progressBarFilled) progressBarFilled->fillAmount = levels > 0 ? static_cast<float>(buysCount) / levels : 0;
}

void DungeonPanelItem::BuyItem() {
    MoneyHandler* money = MoneyHandler::Instance;
    Log& log = GetScene().GetLog();
    // Two taps in one frame reach the row before its button is refreshed;
    // a finished row has nothing left to sell.
    if (!money || money->moneyCount < price || currentState == PanelItemState::Collapsed) {
        log.Write("Not enough money for " + itemName);
        return;
    }
    money->moneyCount = SaturatingSub<int64_t>(money->moneyCount, price);
    // The income takes the increase as it stood for this purchase, and the increase grows
    // afterwards. On row 2 with an increase of 10, the income gains 10 and the next purchase will
    // bring 14.
    money->IncreaseMoneyPerSecondValue(increaseValue);
    generalIncreaseValue = SaturatingAdd(generalIncreaseValue, increaseValue);
    increaseValue = NextIncrease(index, increaseValue);
    buysCount += 1;
    price = costCurve.PriceAt(buysCount);
    UpdateView();
    PlayJump(buyButtonAnimator);
    PlayJump(iconAnimator);
    PlayJump(buysCountTextAnimator);
    CompletionCheck();
    HandleUpgradeOnBuy();
    // Saved last, so that the stored count, increase and price belong to the same purchase.
    SaveData();
}

void DungeonPanelItem::CompletionCheck() {
    if (static_cast<float>(buysCount) < Levels()) return;
    if (SFX::Instance) SFX::Instance->PlayQuestComplete();
    ChangeState(PanelItemState::Collapsed);
    // The first row of a pair to finish stops here, since its partner is still open; the second
    // finds the partner Collapsed and goes on. This needs the link to be set on both rows.
    if (!connectPanel || connectPanel->currentState != PanelItemState::Collapsed) return;
    if (!nextUpgradeItem) {
        GetScene().GetLog().Write("Next upgrade is null");
        return;
    }
    nextUpgradeItem->ChangeState(PanelItemState::Available);
}

// Called after buysCount is raised, so a count of 1 means the first purchase. The effects are tied
// to exact counts, and loading a row does not repeat them.
void DungeonPanelItem::HandleUpgradeOnBuy() {
    DungeonCharacter* fighter = DungeonCharacter::Instance;
    switch (upgradeType) {
        case DungeonUpgradeType::WeaponSkills: {
            float count = static_cast<float>(buysCount);
            float levels = Levels();
            // With 20 levels the attack animations grow at purchases 10 and 20.
            if ((count == levels || count == levels * 0.5f) && fighter) fighter->IncreaseAllowedAttackAnimationsCount();
            break;
        }
        case DungeonUpgradeType::CriticalDamage:
            if (buysCount == 1 && fighter) fighter->EnableCriticalHit();
            break;
        case DungeonUpgradeType::Armor:
            if (buysCount == 1 && SkinsManager::Instance) SkinsManager::Instance->ChangeSkin(SkinsManager::Instance->currentSkinIndex + 1);
            break;
        case DungeonUpgradeType::Witch:
        case DungeonUpgradeType::Golems:
            if (buysCount == 1 && SkinsManager::Instance) SkinsManager::Instance->AddEnemySkin();
            break;
        case DungeonUpgradeType::None:
        case DungeonUpgradeType::Goblins:
        case DungeonUpgradeType::Agility:
        case DungeonUpgradeType::DungeonDepth: break;
    }
}

void DungeonPanelItem::ShowLook(PanelItemState state) {
    ShowRowLook(kLooks[static_cast<size_t>(state)], PartsOf(*this), itemName);
}

void DungeonPanelItem::SetUnknownItemView() { ShowLook(PanelItemState::Unknown); }

void DungeonPanelItem::CollapseItemView() { ShowLook(PanelItemState::Collapsed); }

void DungeonPanelItem::SetAvailableItemView() {
    ShowLook(PanelItemState::Available);
    // Children end the chain here. Without this test, a parent and child linked to each other
    // could keep opening one another.
    if (currentPanelState != CurrentPanel::parent) return;
    if (!connectPanel) {
        GetScene().GetLog().Write("Child panel = null ");
        return;
    }
    connectPanel->ChangeStateViaLoader(PanelItemState::Available);
}

// Draws the row as unknown and stores that mark, but leaves currentState as it is.
void DungeonPanelItem::UnkownPanel() {
    SetUnknownItemView();
    if (PreferenceStore* store = GetScene().Store())
        store->SetString(std::string(keys::kDungeonUpgradeItemUnknownPrefix) + std::to_string(index), "unknown");
}

void DungeonPanelItem::ChangeState(PanelItemState newState) {
    currentState = newState;
    switch (newState) {
        case PanelItemState::Unknown: SetUnknownItemView(); break;
        // The state changes but nothing on screen does, so the row keeps the look it had.
        case PanelItemState::WaitingForDrawing: break;
        case PanelItemState::Available: SetAvailableItemView(); break;
        case PanelItemState::Collapsed: CollapseItemView(); break;
    }
}

// Called by another row to open this one. Stored values replace those in memory, so a purchase has
// to be saved, as BuyItem does, before this runs. The count must be loaded before the test that
// decides between Available and Collapsed.
void DungeonPanelItem::ChangeStateViaLoader(PanelItemState newState) {
    Initialize();
    LoadData();
    // A completed child stays completed when its parent opens again.
    if (newState == PanelItemState::Available && Levels() <= static_cast<float>(buysCount)) newState = PanelItemState::Collapsed;
    ChangeState(newState);
    UpdateView();
}

void DungeonPanelItem::SaveData() {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    store->SetFloat(FormatKey(keys::kDungeonUpgradeGeneralIncrease, index), static_cast<float>(generalIncreaseValue));
    store->SetFloat(FormatKey(keys::kDungeonUpgradePrice, index), static_cast<float>(price));
    store->SetFloat(FormatKey(keys::kDungeonUpgradeIncrease, index), static_cast<float>(increaseValue));
    store->SetFloat(FormatKey(keys::kDungeonUpgradeBuysCount, index), static_cast<float>(buysCount));
}

void DungeonPanelItem::LoadData() {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    Log& log = GetScene().GetLog();
    // Rounded up to let the last purchase of a fractional curve through: 20.5 levels accept a
    // stored count of 21.
    int32_t levels = static_cast<int32_t>(std::ceil(Levels()));
    generalIncreaseValue = ReadStoredRowValue(*store, log, FormatKey(keys::kDungeonUpgradeGeneralIncrease, index), 0, {0, kMaxStoredIncrease});
    int32_t storedPrice = ReadStoredRowValue(*store, log, FormatKey(keys::kDungeonUpgradePrice, index), costCurve.PriceAt(buysCount),
                                             {0, std::numeric_limits<int32_t>::max()});
    increaseValue = ReadStoredRowValue(*store, log, FormatKey(keys::kDungeonUpgradeIncrease, index), increaseValue, {0, kMaxStoredIncrease});
    buysCount = ReadStoredRowValue(*store, log, FormatKey(keys::kDungeonUpgradeBuysCount, index), 0, {0, levels});
    // A price that does not belong to the stored count would sell a level at the wrong price.
    int32_t expected = costCurve.PriceAt(buysCount);
    if (storedPrice != expected)
        log.Write(FormatKey(keys::kDungeonUpgradePrice, index) + " holds " + std::to_string(storedPrice) + " for purchase " +
                  std::to_string(buysCount + 1) + "; reading it as " + std::to_string(expected));
    // The curve decides in either case; the stored price serves for the log line alone.
    price = expected;
    UpdateView();
}

void DungeonPanelItem::Bind(Binder<DungeonPanelItem> b) {
    b.Field("currentState", &DungeonPanelItem::currentState);
    b.Field("upgradeType", &DungeonPanelItem::upgradeType);
    b.Field("currentPanelState", &DungeonPanelItem::currentPanelState);
    b.Field("index", &DungeonPanelItem::index);
    b.Field("itemName", &DungeonPanelItem::itemName);
    b.Field("increaseValue", &DungeonPanelItem::increaseValue);
    b.Field("connectPanel", &DungeonPanelItem::connectPanel);
    b.Field("nextUpgradeItem", &DungeonPanelItem::nextUpgradeItem);
    b.Field("buysCount", &DungeonPanelItem::buysCount);
    b.Field("generalIncreaseValue", &DungeonPanelItem::generalIncreaseValue);
    b.Getter("levels", [](const DungeonPanelItem& p) { return Value{static_cast<double>(p.Levels())}; });
    b.Field("itemNameText", &DungeonPanelItem::itemNameText);
    b.Field("priceText", &DungeonPanelItem::priceText);
    b.Field("buysCountText", &DungeonPanelItem::buysCountText);
    b.Field("buyButton", &DungeonPanelItem::buyButton);
    b.Field("progressBar", &DungeonPanelItem::progressBar);
    b.Field("completedSign", &DungeonPanelItem::completedSign);
    b.Field("itemIcon", &DungeonPanelItem::itemIcon);
    b.Field("unknownSign", &DungeonPanelItem::unknownSign);
    b.Field("blurPanel", &DungeonPanelItem::blurPanel);
    b.Field("itemConditionsGO", &DungeonPanelItem::itemConditionsGO);
    b.Field("progressBarFilled", &DungeonPanelItem::progressBarFilled);
    b.Field("buyButtonAnimator", &DungeonPanelItem::buyButtonAnimator);
    b.Field("iconAnimator", &DungeonPanelItem::iconAnimator);
    b.Field("buysCountTextAnimator", &DungeonPanelItem::buysCountTextAnimator);
    b.Field("buyButtonComponent", &DungeonPanelItem::buyButtonComponent);
    b.Field("buyButtonImage", &DungeonPanelItem::buyButtonImage);
    b.Field("price", &DungeonPanelItem::price);
    b.Op("BuyItem", &DungeonPanelItem::BuyItem);
    // Codes from outside are held to 0 to 3, so 7 becomes Collapsed, because ShowLook uses the
    // state as an index into kLooks.
    b.OpInt("ChangeState", [](DungeonPanelItem& p, int s) { p.ChangeState(static_cast<PanelItemState>(std::clamp(s, 0, 3))); });
    b.OpInt("ChangeStateViaLoader", [](DungeonPanelItem& p, int s) {
        p.ChangeStateViaLoader(static_cast<PanelItemState>(std::clamp(s, 0, 3)));
    });
    b.Op("HandleUpgradeOnBuy", &DungeonPanelItem::HandleUpgradeOnBuy);
    b.Op("SetAvailableItemView", &DungeonPanelItem::SetAvailableItemView);
    b.Op("SetUnknownItemView", &DungeonPanelItem::SetUnknownItemView);
    b.Op("CollapseItemView", &DungeonPanelItem::CollapseItemView);
    b.Op("UnkownPanel", &DungeonPanelItem::UnkownPanel);
    b.Op("SaveData", &DungeonPanelItem::SaveData);
    b.Op("LoadData", &DungeonPanelItem::LoadData);
}

}  // namespace anvil::game
