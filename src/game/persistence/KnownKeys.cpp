/*
 * Decides whether a key belongs in a save and which kind its value must have. KnownKindOf walks
 * the table and hands each pattern to Matches, which compares plain keys whole and splits the
 * others around {0}, leaving the middle part to IsDecimalId. The table is constant, so lookups
 * share no changing state.
 */
#include "game/persistence/KnownKeys.h"

#include <array>

#include "game/persistence/KeyTable.h"

namespace anvil::game {

namespace {

using Kind = PreferenceStore::Kind;

// The first matching entry wins. Patterns with a common start stay apart because an id may hold
// digits only: "DungeonUpgradeItem3price" fails "DungeonUpgradeItem{0}", where the id would be
// "3price", and matches the entry ending in price.
constexpr std::array kKnown{
    KnownKey{keys::kMoneyPerSecond, Kind::Int},
    KnownKey{keys::kMoneyCountInt, Kind::Int},
    KnownKey{keys::kMoneyCountText, Kind::String},
    KnownKey{keys::kPanelItemState, Kind::Int},
    KnownKey{keys::kPanelItemCount, Kind::Int},
    KnownKey{keys::kPanelItemSelected, Kind::Int},
    KnownKey{"UpgradeItem{0}", Kind::String},
    KnownKey{"WorkshopGameobject{0}", Kind::String},
    KnownKey{"WorkshopItem{0}State", Kind::Int},
    KnownKey{keys::kDungeonManagerLevel, Kind::Int},
    KnownKey{"FTUESystem{0}isTraining", Kind::Int},
    KnownKey{"FTUESystem{0}trainingNumber", Kind::Int},
    KnownKey{keys::kSkillItemSkillLvl, Kind::Int},
    KnownKey{keys::kSkillItemIsOpen, Kind::Int},
    KnownKey{keys::kCurrentImprovementPoints, Kind::Int},
    KnownKey{keys::kAllowedAttackAnimationsCount, Kind::Int},
    KnownKey{keys::kCanCriticalHit, Kind::String},
    KnownKey{"skinIndex", Kind::Int},
    KnownKey{"EnemySkinCount", Kind::Int},
    KnownKey{"DungeonUpgradeItem{0}generalIncreaseValue", Kind::Float},
    KnownKey{"DungeonUpgradeItem{0}price", Kind::Float},
    KnownKey{"DungeonUpgradeItem{0}increaseValue", Kind::Float},
    KnownKey{"DungeonUpgradeItem{0}buysCount", Kind::Float},
    KnownKey{"DungeonUpgradeItem{0}", Kind::String},
    KnownKey{"BoostersUpgradeItem{0}generalIncreaseValue", Kind::Float},
    KnownKey{"BoostersUpgradeItem{0}price", Kind::Float},
    KnownKey{"BoostersUpgradeItem{0}buysCount", Kind::Float},
    KnownKey{keys::kAnalyticsOn, Kind::Int},
    KnownKey{keys::kEffectsVolume, Kind::Int},
    KnownKey{keys::kMusicVolume, Kind::Int},
    KnownKey{keys::kMuted, Kind::Int},
    KnownKey{keys::kNotation, Kind::Int},
    KnownKey{keys::kAwayEarningsOn, Kind::Int},
    KnownKey{keys::kFrameRate, Kind::Int},
    KnownKey{keys::kAwayEarningsPending, Kind::String},
    KnownKey{keys::kAwayEarningsSeconds, Kind::Int},
    // The window's place and size.
    KnownKey{"WindowX", Kind::Int},
    KnownKey{"WindowY", Kind::Int},
    KnownKey{"WindowWidth", Kind::Int},
    KnownKey{"WindowHeight", Kind::Int},
    KnownKey{"WindowFullscreen", Kind::Int},
};

// Allows one spelling per id: "0" and "12" pass, "07", "-1" and empty text do not. Ten characters
// is the length of the largest int32_t, 2147483647.
bool IsDecimalId(std::string_view text) {
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text.front() == '0')) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool Matches(std::string_view pattern, std::string_view key) {
    const size_t at = pattern.find("{0}");
    if (at == std::string_view::npos) return pattern == key;
    const std::string_view head = pattern.substr(0, at), tail = pattern.substr(at + 3);
    // The key must be longer than head and tail together, which leaves at least one character for
    // the id and keeps the two from overlapping. For "PanelItem{0}State" they take 9 + 5 = 14, so
    // "PanelItem12State" with 16 characters leaves "12".
    if (key.size() <= head.size() + tail.size() || !key.starts_with(head) || !key.ends_with(tail)) return false;
    return IsDecimalId(key.substr(head.size(), key.size() - head.size() - tail.size()));
}

}  // namespace

// The span points at a constant with static lifetime, so callers may keep it.
std::span<const KnownKey> KnownKeys() { return kKnown; }

std::optional<PreferenceStore::Kind> KnownKindOf(std::string_view key) {
    for (const KnownKey& known : kKnown)
        if (Matches(known.pattern, key)) return known.kind;
    return std::nullopt;
}

}  // namespace anvil::game
