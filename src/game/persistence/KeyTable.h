#pragma once
// Every preference key the game reads or writes, formed in one place.
// Patterns carry {0} for a decimal id ("PanelItem{0}State" with id 12 is
// PanelItem12State).
#include <cstdint>
#include <string>
#include <string_view>

namespace anvil {
class PreferenceStore;
}

namespace anvil::game {

std::string FormatKey(std::string_view pattern, int32_t id);

// A pattern's key for a component that saves it again and again: formed on
// first use and again only when the id it is asked for changes.
class FormattedKey {
public:
    explicit FormattedKey(std::string_view pattern) : pattern_(pattern) {}
    const std::string& For(int32_t id) {
        if (key_.empty() || id != id_) {
            key_ = FormatKey(pattern_, id);
            id_ = id;
        }
        return key_;
    }

private:
    std::string_view pattern_;
    std::string key_;
    int32_t id_ = 0;
};

namespace keys {
inline constexpr std::string_view kMoneyPerSecond = "MoneyHandler{0}MoneyPerSecond";
inline constexpr std::string_view kMoneyCountInt = "MoneyHandler{0}MoneyCount";
inline constexpr std::string_view kMoneyCountText = "MoneyCount";  // full 64-bit count as decimal text
inline constexpr std::string_view kPanelItemState = "PanelItem{0}State";
inline constexpr std::string_view kPanelItemCount = "PanelItem{0}Count";
inline constexpr std::string_view kPanelItemSelected = "PanelItem{0}Selected";
// Skills
inline constexpr std::string_view kSkillItemSkillLvl = "SkillItem{0}SkillLvl";
inline constexpr std::string_view kSkillItemIsOpen = "SkillItem{0}IsOpen";
inline constexpr std::string_view kCurrentImprovementPoints = "CurrentImprovementPoints";
// Settings: int, absent = on (1).
inline constexpr std::string_view kAnalyticsOn = "SettingsManagerAnalyticsOn";
// The dungeon.
inline constexpr std::string_view kDungeonManagerLevel = "DungeonManager{0}Level";  // always with 0
inline constexpr std::string_view kAllowedAttackAnimationsCount = "allowedAttackAnimationsCount";
inline constexpr std::string_view kCanCriticalHit = "canCriticalHit";  // "true" or "false"
// Workshop and eras.
inline constexpr std::string_view kWorkshopItemState = "WorkshopItem{0}State";
inline constexpr std::string_view kWorkshopGameobject = "WorkshopGameobject";  // + index among the era's room objects: "unlocked"
inline constexpr std::string_view kEraNumber = "EraController{0}EraNumber";
inline constexpr std::string_view kSkinIndex = "skinIndex";
inline constexpr std::string_view kEnemySkinCount = "EnemySkinCount";
// Boosters and dungeon upgrades: floats, truncated on reading.
inline constexpr std::string_view kBoostersGeneralIncrease = "BoostersUpgradeItem{0}generalIncreaseValue";
inline constexpr std::string_view kBoostersPrice = "BoostersUpgradeItem{0}price";
inline constexpr std::string_view kBoostersBuysCount = "BoostersUpgradeItem{0}buysCount";
inline constexpr std::string_view kDungeonUpgradeGeneralIncrease = "DungeonUpgradeItem{0}generalIncreaseValue";
inline constexpr std::string_view kDungeonUpgradePrice = "DungeonUpgradeItem{0}price";
inline constexpr std::string_view kDungeonUpgradeIncrease = "DungeonUpgradeItem{0}increaseValue";
inline constexpr std::string_view kDungeonUpgradeBuysCount = "DungeonUpgradeItem{0}buysCount";
inline constexpr std::string_view kDungeonUpgradeItemUnknownPrefix = "DungeonUpgradeItem";  // + index: "unknown"
// Settings panel (ints): volumes 0 to 100 (absent = 100),
// mute 0/1, notation 0 letters / 1 scientific, earnings while away 0/1
// (absent = on), frame rate 30, 60 or 0 for the display's.
inline constexpr std::string_view kEffectsVolume = "SettingsManagerEffectsVolume";
inline constexpr std::string_view kMusicVolume = "SettingsManagerMusicVolume";
inline constexpr std::string_view kMuted = "SettingsManagerMuted";
inline constexpr std::string_view kNotation = "SettingsManagerNotation";
inline constexpr std::string_view kAwayEarningsOn = "SettingsManagerAwayEarningsOn";
inline constexpr std::string_view kFrameRate = "FrameRate";
// Earnings while away not yet taken: the amount as decimal text, and the
// seconds they cover (int).
inline constexpr std::string_view kAwayEarningsPending = "AwayEarningsHandlerPending";
inline constexpr std::string_view kAwayEarningsSeconds = "AwayEarningsHandlerSeconds";
// Resets, older saves and the tutorial.
inline constexpr std::string_view kUpgradeItemPrefix = "UpgradeItem";  // + craft row index: a row state's name
inline constexpr std::string_view kFTUEIsTraining = "FTUESystem{0}isTraining";  // always with 0; 1 = completed
inline constexpr std::string_view kFTUETrainingNumber = "FTUESystem{0}trainingNumber";
}  // namespace keys

// Booleans live in the store as integers; only 1 reads as true.
inline bool IntToBool(int32_t v) { return v == 1; }
inline int32_t BoolToInt(bool b) { return b ? 1 : 0; }

}  // namespace anvil::game
