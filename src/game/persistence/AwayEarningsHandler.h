#pragma once
// Earnings while away. At creation, and when the window is shown again after
// being hidden, the time since the store's last commit (or since hiding) is
// paid at the income rate: one beat's rate for every beat the forge would
// have run, at most 8 hours, never for a gap under a minute or a clock that
// went back, and without the tap boost. The amount is stored as pending in
// the same commit that moves the commit time on, and taken with one tap in
// another single commit (pending cleared, money saved), so a crash while the
// panel shows neither loses it nor pays it twice.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace anvil {
class Label;
}

namespace anvil::game {

class AwayEarningsHandler : public ComponentOf<AwayEarningsHandler> {
public:
    static constexpr std::string_view kTypeName = "AwayEarningsHandler";
    static inline AwayEarningsHandler* Instance = nullptr;
    static constexpr int64_t kMinimumSeconds = 60;
    static constexpr int64_t kCapSeconds = 8 * 3600;

    int64_t pendingAmount = 0;
    int32_t pendingSeconds = 0;
    int64_t hiddenAt = 0;  // wall-clock seconds; 0 while shown
    GameObject* panel = nullptr;
    Label* timeText = nullptr;
    Label* amountText = nullptr;

    // Credits what `seconds` away earned and shows the panel when anything is pending.
    void CreditAway(int64_t seconds);
    void TakeEarnings();
    void OnGameVisibility(bool shown);
    // Moves the wall clock (for scenarios): it stays moved across scene restarts.
    void AdvanceWallClock(int seconds);

    void SaveData();
    void LoadData();

    // "45 s", "10 min", "2 h 5 min".
    static std::string DurationText(int64_t seconds);

    void OnCreate() override;
    static void Bind(Binder<AwayEarningsHandler> b);

private:
    int64_t Now() const;
    void ShowPanel();
};

}  // namespace anvil::game
