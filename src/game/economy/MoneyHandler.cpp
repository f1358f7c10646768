/*
 * Holds the running money total and the income rate, pays the income, and moves both to and from
 * the preference store. OnCreate loads and draws the values, then OnFirstFrame starts two endless
 * routines, one paying income and one making pop-ups. The rate label is kept current by the fixed
 * step, so methods that change the rate do not touch it. The tap boost is added into
 * moneyPerSecond itself with its amount remembered beside it, which lets SaveData and
 * DecreaseIncomeByTap take it out again.
 */
#include "game/economy/MoneyHandler.h"

#include <charconv>
#include <limits>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "game/economy/CurrencyPopup.h"
#include "game/common/Saturating.h"
#include "game/economy/FormatNumsHelper.h"
#include "game/persistence/KeyTable.h"

namespace anvil::game {

namespace {
// Accepts the text only if all of it is one number that fits 64 bits: "120" gives 120, while
// "12a", " 12" and a value too large give nullopt. "-5" does parse, so LoadData still has to check
// the sign.
std::optional<int64_t> ParseCount(const std::string& text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

void MoneyHandler::OnCreate() {
    LoadData();
    // A rate of 0 is replaced by 20. This has to follow LoadData, which also leaves 0 after a
    // negative stored rate.
    if (moneyPerSecond == 0) moneyPerSecond = 20;
    // The beat and the fixed step refresh the labels later; the first frame
    // drawn must already show what was loaded.
    RefreshLabels();
    InvokeRepeating("SaveData", 3, 3);
}

// Both labels are optional, and a missing one is skipped.
void MoneyHandler::RefreshLabels() {
    if (moneyCountText) moneyCountText->text = FormatNumsHelper::FormatNum(static_cast<double>(moneyCount));
    if (moneyPerSecondText) moneyPerSecondText->text = FormatNumsHelper::FormatNum(DisplayedRate()) + "/s";
}

void MoneyHandler::OnFirstFrame() {
    StartRoutine(IEIncreaseMoneyCount());
    StartRoutine(IESpawnCurrency());
}

// The rate and the booster coefficient can change without a call to this class, so the rate is
// shown again every step; NumberText skips the formatting when nothing changed.
void MoneyHandler::OnFixedStep() { rateText_.Show(moneyPerSecondText, DisplayedRate()); }

Routine MoneyHandler::IEIncreaseMoneyCount() {
    for (;;) {
        // The wait comes first, so nothing is paid at the start. The interval is read anew each
        // round, so a changed value applies from the next wait.
        co_await WaitSeconds{timeBetweenMoneyIncrease};
        // Both factors are widened to 64 bits before they are multiplied, and the product and the
        // sum stop at the limit, so a huge income cannot wrap the count to a negative value.
        const int64_t income = SaturatingMul(SaturatingFromFloat<int64_t>(boosterCoefficient), int64_t{moneyPerSecond});
        moneyCount = SaturatingAdd(moneyCount, income);
        if (moneyCountText) moneyCountText->text = FormatNumsHelper::FormatNum(static_cast<double>(moneyCount));
    }
}

Routine MoneyHandler::IESpawnCurrency() {
    for (;;) {
        co_await WaitSeconds{3.0f};
        SpawnCurrencyPopUp();
    }
}

void MoneyHandler::SpawnCurrencyPopUp() {
    if (!currencyPopupPrefab) return;
    GameObject& popup = GetScene().Clone(*currencyPopupPrefab, {-1000, 1, 0}, {}, currencyPopupContainer);
    if (auto* c = popup.GetComponent<CurrencyPopup>(); c && c->currencyText)
        c->currencyText->text = "+ " + FormatNumsHelper::FormatNum(DisplayedRate()) + "$";
    popup.SetAsFirstSibling();
}

// Saves at once instead of waiting for the 3 s save. During a tap boost the new value stays in the
// rate after the boost is taken off.
void MoneyHandler::IncreaseMoneyPerSecondValue(int32_t value) {
    moneyPerSecond = SaturatingAdd(moneyPerSecond, value);
    SaveData();
}

void MoneyHandler::IncreaseIncomeByTap() {
    // A second call while the boost is on is ignored; otherwise the boost would compound and the
    // remembered amount would cover only the last part.
    if (isIncreasedByTap) return;
    isIncreasedByTap = true;
    const int32_t boost = SaturatingFromFloat<int32_t>(static_cast<float>(moneyPerSecond) * 0.2f);
    // What is taken off again is what the limit let through.
    const int32_t boosted = SaturatingAdd(moneyPerSecond, boost);
    // A rate of 100 gives a boost of 20 and becomes 120. Near the limit, 2,000,000,000 would gain
    // 400,000,000 but stops at 2,147,483,647, so 147,483,647 is remembered.
    increaseByTapAdditiveValue = SaturatingSub(boosted, moneyPerSecond);
    moneyPerSecond = boosted;
}

// Subtracts the remembered amount rather than a fifth of the present rate: 100 boosted to 120 and
// raised by 50 to 170 goes back to 150. It relies on IncreaseIncomeByTap having set that amount.
void MoneyHandler::DecreaseIncomeByTap() {
    isIncreasedByTap = false;
    moneyPerSecond = SaturatingSub(moneyPerSecond, increaseByTapAdditiveValue);
}

void MoneyHandler::SaveData() {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    // The tap boost is not progress: the rate without it is what is kept.
    int32_t rate = SaturatingSub(moneyPerSecond, isIncreasedByTap ? increaseByTapAdditiveValue : 0);
    store->SetInt(FormatKey(keys::kMoneyPerSecond, currentID), rate);
    // The integer key holds 32 bits; the text key carries the whole count.
    int64_t narrow = std::clamp<int64_t>(moneyCount, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    // A count of 3,000,000,000 is stored here as 2,147,483,647 and in the text key in full.
    store->SetInt(FormatKey(keys::kMoneyCountInt, currentID), static_cast<int32_t>(narrow));
    store->SetString(std::string(keys::kMoneyCountText), std::to_string(moneyCount));
}

void MoneyHandler::LoadData() {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    Log& log = GetScene().GetLog();
    moneyPerSecond = store->GetInt(FormatKey(keys::kMoneyPerSecond, currentID));
    log.Write(std::to_string(moneyPerSecond) + "MONEY PER SEC");
    if (moneyPerSecond < 0) {
        log.Write("Stored income rate " + std::to_string(moneyPerSecond) + " is negative; starting from 0");
        moneyPerSecond = 0;
    }
    // The integer key is read first as the fallback; a text key that parses then replaces it,
    // because only the text can hold a count beyond 32 bits.
    moneyCount = store->GetInt(FormatKey(keys::kMoneyCountInt, currentID));
    std::string text = store->GetString(std::string(keys::kMoneyCountText));
    if (!text.empty()) {
        if (auto full = ParseCount(text)) moneyCount = *full;
        else log.Write("Stored money text '" + text + "' is not a whole number; using the integer key");
    }
    // Checked last so that it covers a negative count from either key.
    if (moneyCount < 0) {
        log.Write("Stored money count " + std::to_string(moneyCount) + " is negative; starting from 0");
        moneyCount = 0;
    }
}

void MoneyHandler::RemoveData() {
    if (PreferenceStore* store = GetScene().Store()) {
        store->SetInt(FormatKey(keys::kMoneyPerSecond, currentID), 0);
        store->SetInt(FormatKey(keys::kMoneyCountInt, currentID), 0);
        store->SetString(std::string(keys::kMoneyCountText), "0");
    }
    moneyCount = 0;
    // Memory keeps a rate of 1 while the store gets 0. The next SaveData writes the 1; a load
    // before that finds 0, which OnCreate turns into 20.
    moneyPerSecond = 1;
}

void MoneyHandler::Bind(Binder<MoneyHandler> b) {
    b.Field("currentID", &MoneyHandler::currentID);
    b.Field("moneyCount", &MoneyHandler::moneyCount);
    b.Field("moneyPerSecond", &MoneyHandler::moneyPerSecond);
    b.Field("currencyPopupPrefab", &MoneyHandler::currencyPopupPrefab);
    b.Field("currencyPopupContainer", &MoneyHandler::currencyPopupContainer);
    b.Field("moneyCountText", &MoneyHandler::moneyCountText);
    b.Field("moneyPerSecondText", &MoneyHandler::moneyPerSecondText);
    b.Field("timeBetweenMoneyIncrease", &MoneyHandler::timeBetweenMoneyIncrease);
    b.Field("boosterCoefficient", &MoneyHandler::boosterCoefficient);
    b.Field("isIncreasedByTap", &MoneyHandler::isIncreasedByTap);
    b.Field("increaseByTapAdditiveValue", &MoneyHandler::increaseByTapAdditiveValue);
    b.Op("SaveData", &MoneyHandler::SaveData);
    b.Op("LoadData", &MoneyHandler::LoadData);
    b.Op("RemoveData", &MoneyHandler::RemoveData);
    b.Op("IncreaseMoneyPerSecondValue", &MoneyHandler::IncreaseMoneyPerSecondValue);
    b.Op("IncreaseIncomeByTap", &MoneyHandler::IncreaseIncomeByTap);
    b.Op("DecreaseIncomeByTap", &MoneyHandler::DecreaseIncomeByTap);
    b.Op("SpawnCurrencyPopUp", &MoneyHandler::SpawnCurrencyPopUp);
}

}  // namespace anvil::game
