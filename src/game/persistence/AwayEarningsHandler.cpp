/*
 * Turns time away into a pending sum that waits for the player's tap. OnCreate and
 * OnGameVisibility both work out a gap in seconds and pass it to CreditAway, which adds to
 * pendingAmount and pendingSeconds, saves them and shows the panel. TakeEarnings moves the sum
 * into MoneyHandler and clears both. LoadData has to run before the first CreditAway, because
 * SaveData writes the whole totals and not just the addition.
 */
#include "game/persistence/AwayEarningsHandler.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "game/common/Saturating.h"
#include "game/economy/FormatNumsHelper.h"
#include "game/economy/MoneyHandler.h"
#include "game/persistence/KeyTable.h"
#include "game/settings/SettingsManager.h"

namespace anvil::game {

namespace {
// Accepts only text that is one positive decimal number from start to end. "120" gives 120, while
// "12x", "-5", empty text and a number too large for int64_t all give 0, which callers read as
// nothing pending.
int64_t ParseAmount(const std::string& text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}
}  // namespace

// Leftover seconds are dropped from a minute upwards, and zero minutes are left out after hours:
// 7500 gives "2 h 5 min", 3605 gives "1 h".
std::string AwayEarningsHandler::DurationText(int64_t seconds) {
    if (seconds < 60) return std::to_string(seconds) + " s";
    const int64_t hours = seconds / 3600, minutes = seconds % 3600 / 60;
    if (hours == 0) return std::to_string(minutes) + " min";
    return std::to_string(hours) + " h" + (minutes > 0 ? " " + std::to_string(minutes) + " min" : "");
}

int64_t AwayEarningsHandler::Now() const {
    const PreferenceStore* store = GetScene().Store();
    return store ? store->Clock().Now() : 0;
}

void AwayEarningsHandler::OnCreate() {
    if (panel) panel->SetActive(false);
    LoadData();
    const PreferenceStore* store = GetScene().Store();
    const int64_t last = store ? store->LastCommitTime() : 0;
    // A store that never committed has no time away to pay.
    if (last > 0) CreditAway(Now() - last);
    else if (pendingAmount > 0) ShowPanel();
}

void AwayEarningsHandler::LoadData() {
    const PreferenceStore* store = GetScene().Store();
    if (!store) return;
    pendingAmount = ParseAmount(store->GetString(std::string(keys::kAwayEarningsPending)));
    // The clamp keeps kCapSeconds - pendingSeconds from going negative in CreditAway. Without a
    // valid amount the seconds count for nothing and start at 0.
    pendingSeconds = pendingAmount > 0 ? std::clamp(store->GetInt(std::string(keys::kAwayEarningsSeconds)), 0,
                                                    static_cast<int32_t>(kCapSeconds))
                                       : 0;
}

void AwayEarningsHandler::SaveData() {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    store->SetString(std::string(keys::kAwayEarningsPending), std::to_string(pendingAmount));
    store->SetInt(std::string(keys::kAwayEarningsSeconds), pendingSeconds);
}

void AwayEarningsHandler::CreditAway(int64_t seconds) {
    const SettingsManager* settings = SettingsManager::settingsManager;
    const MoneyHandler* money = MoneyHandler::Instance;
    const bool on = !settings || settings->awayEarningsOn;
    if (on && money && seconds >= kMinimumSeconds && money->timeBetweenMoneyIncrease > 0) {
        // The cap covers all untaken time together, not each gap. With 27000 s already pending, an
        // hour away counts only 28800 - 27000 = 1800 s; at the full cap counted is 0 and nothing
        // is added until the player takes the sum.
        const int64_t counted = std::min(seconds, kCapSeconds - pendingSeconds);
        // Only whole beats pay: 100 s at 1.5 s a beat is 66 beats. The check above keeps the
        // divisor positive.
        const auto beats = static_cast<int64_t>(static_cast<double>(counted) / money->timeBetweenMoneyIncrease);
        const int64_t rate = std::max<int64_t>(0, money->moneyPerSecond - (money->isIncreasedByTap ? money->increaseByTapAdditiveValue : 0));
        const int64_t amount = SaturatingMul(beats, rate);
        if (counted > 0 && amount > 0) {
            pendingAmount = SaturatingAdd(pendingAmount, amount);
            pendingSeconds = static_cast<int32_t>(pendingSeconds + counted);
            SaveData();
            GetScene().GetLog().Write("Away for " + DurationText(seconds) + ": " + std::to_string(amount) +
                                      " earned, waiting to be taken");
        }
    }
    if (pendingAmount > 0) ShowPanel();
}

void AwayEarningsHandler::ShowPanel() {
    if (timeText) timeText->text = "You were away for " + DurationText(pendingSeconds);
    if (amountText) amountText->text = "+" + FormatNumsHelper::FormatNum(pendingAmount);
    if (panel) panel->SetActive(true);
}

void AwayEarningsHandler::TakeEarnings() {
    if (panel) panel->SetActive(false);
    if (pendingAmount <= 0) return;
    MoneyHandler* money = MoneyHandler::Instance;
    // Without a MoneyHandler the pending sum stays as it is, so it can still be taken later.
    if (!money) return;
    money->moneyCount = SaturatingAdd(money->moneyCount, pendingAmount);
    GetScene().GetLog().Write("Took " + std::to_string(pendingAmount) + " earned while away");
    pendingAmount = 0;
    pendingSeconds = 0;
    // Both land in this frame's one commit.
    SaveData();
    money->SaveData();
}

void AwayEarningsHandler::OnGameVisibility(bool shown) {
    if (!shown) {
        // Only the first hide sets the time; repeated hide calls must not shorten the gap.
        if (hiddenAt == 0) hiddenAt = Now();
        return;
    }
    if (hiddenAt == 0) return;
    const int64_t away = Now() - hiddenAt;
    // Cleared before crediting, so a second shown call in a row returns early and does not pay the
    // same gap again.
    hiddenAt = 0;
    CreditAway(away);
}

void AwayEarningsHandler::AdvanceWallClock(int seconds) {
    if (PreferenceStore* store = GetScene().Store()) store->Clock().offsetSeconds += seconds;
}

void AwayEarningsHandler::Bind(Binder<AwayEarningsHandler> b) {
    b.Field("pendingAmount", &AwayEarningsHandler::pendingAmount);
    b.Field("pendingSeconds", &AwayEarningsHandler::pendingSeconds);
    b.Field("hiddenAt", &AwayEarningsHandler::hiddenAt);
    b.Field("panel", &AwayEarningsHandler::panel);
    b.Field("timeText", &AwayEarningsHandler::timeText);
    b.Field("amountText", &AwayEarningsHandler::amountText);
    b.Op("TakeEarnings", &AwayEarningsHandler::TakeEarnings);
    b.Op("AdvanceWallClock", &AwayEarningsHandler::AdvanceWallClock);
}

}  // namespace anvil::game
