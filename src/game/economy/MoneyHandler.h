#pragma once
// The player's money and income rate. Income is added on a 0.5 s beat of
// scaled time; a currency pop-up shows the rate every 3 s; the tap boost lives
// inside the rate while it is on.
#include <cstdint>

#include "engine/scene/Component.h"
#include "game/economy/NumberText.h"

namespace anvil {
class Label;
}

namespace anvil::game {

class MoneyHandler : public ComponentOf<MoneyHandler> {
public:
    static constexpr std::string_view kTypeName = "MoneyHandler";
    static inline MoneyHandler* Instance = nullptr;

    int32_t currentID = 0;
    int64_t moneyCount = 0;
    int32_t moneyPerSecond = 0;
    GameObject* currencyPopupPrefab = nullptr;
    GameObject* currencyPopupContainer = nullptr;
    Label* moneyCountText = nullptr;
    Label* moneyPerSecondText = nullptr;
    float timeBetweenMoneyIncrease = 0.5f;
    float boosterCoefficient = 1.0f;
    bool isIncreasedByTap = false;
    int32_t increaseByTapAdditiveValue = 0;

    void SaveData();
    void LoadData();
    void RemoveData();
    void IncreaseMoneyPerSecondValue(int32_t value);
    void IncreaseIncomeByTap();
    void DecreaseIncomeByTap();
    void SpawnCurrencyPopUp();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFixedStep() override;
    void OnQuit() override { SaveData(); }
    static void Bind(Binder<MoneyHandler> b);

private:
    Routine IEIncreaseMoneyCount();
    Routine IESpawnCurrency();
    void RefreshLabels();
    double DisplayedRate() const { return static_cast<double>(moneyPerSecond) * boosterCoefficient; }
    NumberText rateText_{"", "/s"};
};

}  // namespace anvil::game
