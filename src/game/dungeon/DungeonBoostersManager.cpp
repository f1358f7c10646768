/*
 * Runs three timed boosters, each on two fractions that start at 1 and fall together: one for the
 * effect, one for the longer cycle before the next start. Enable starts a booster; OnFrame counts
 * it down, ends its effect, then unlocks it and tells its row. Of gives both one view of the
 * separate gold, speed and strength fields. Speed and strength are pushed into the fighter, while
 * gold is read on demand through GoldFactor. Frame calls are switched off once no booster is
 * enabled.
 */
#include "game/dungeon/DungeonBoostersManager.h"

#include <utility>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/dungeon/DungeonCharacter.h"
#include "game/panels/BoostersItemPanel.h"
#include "game/panels/BoostersPanelItemsManager.h"

namespace anvil::game {

namespace {
constexpr const char* kNames[] = {"gold", "speed", "strength"};
}

// The first three members refer to the fields themselves, so writing through the result changes
// the manager; the two durations are copies, read again on each call. The fields named
// RemainingTime and TotalTime hold the cycle, and those ending in Cooldown hold the effect. A k
// other than 0 or 1 gets the strength booster.
DungeonBoostersManager::Booster DungeonBoostersManager::Of(int k) {
    switch (k) {
        case 0: return {goldBoosterEnabled, goldBoosterRemainingTime, goldBoosterRemainingTimeCooldown, goldBoosterTotalTime, goldBoosterTotalTimeCooldown};
        case 1: return {speedBoosterEnabled, speedBoosterRemainingTime, speedBoosterRemainingTimeCooldown, speedBoosterTotalTime, speedBoosterTotalTimeCooldown};
        default:
            return {strengthBoosterEnabled, strengthBoosterRemainingTime, strengthBoosterRemainingTimeCooldown, strengthBoosterTotalTime,
                    strengthBoosterTotalTimeCooldown};
    }
}

float DungeonBoostersManager::CycleFraction(int k) const {
    switch (k) {
        case 0: return goldBoosterRemainingTime;
        case 1: return speedBoosterRemainingTime;
        case 2: return strengthBoosterRemainingTime;
        default: return 1;
    }
}

// Needs both tests: the flag stays set for the whole cycle, and the effect fraction rests at 1
// before the first start.
bool DungeonBoostersManager::Acting(int k) const {
    switch (k) {
        case 0: return goldBoosterEnabled && goldBoosterRemainingTimeCooldown > 0;
        case 1: return speedBoosterEnabled && speedBoosterRemainingTimeCooldown > 0;
        case 2: return strengthBoosterEnabled && strengthBoosterRemainingTimeCooldown > 0;
        default: return false;
    }
}

int DungeonBoostersManager::GoldFactor() { return Instance && Instance->Acting(0) ? 2 : 1; }

void DungeonBoostersManager::OnCreate() {
    // Both fractions start full, since Enable refills only the effect and counts on the cycle
    // being at 1.
    goldBoosterRemainingTime = goldBoosterRemainingTimeCooldown = 1;
    speedBoosterRemainingTime = speedBoosterRemainingTimeCooldown = 1;
    strengthBoosterRemainingTime = strengthBoosterRemainingTimeCooldown = 1;
}

void DungeonBoostersManager::Enable(int k) {
    Booster b = Of(k);
    // The row's button is locked while a cycle runs; a second start would
    // stretch the effect past its cycle.
    if (b.enabled) {
        GetScene().GetLog().Write(std::string("The ") + kNames[k] + " booster is still cooling down");
        return;
    }
    // The last run left the effect fraction at or below 0; the cycle was already put back to 1
    // when that run ended.
    b.effect = 1;
    ShowHalos(k, true);
    b.enabled = true;
    // OnFrame turns its own calls off when idle, so a start has to turn them on again.
    SetFrameCalls(true);
    EffectOn(k);
}

void DungeonBoostersManager::ShowHalos(int k, bool on) {
    // Booster 1 switches entries 1 and 4; a list that is too short or has null entries is passed
    // over.
    for (size_t i : {static_cast<size_t>(k), static_cast<size_t>(k) + 3})
        if (i < boostersHalos.size() && boostersHalos[i]) boostersHalos[i]->SetActive(on);
}

void DungeonBoostersManager::EffectOn(int k) {
    if (!dungeonCharacter) return;
    if (k == 1) dungeonCharacter->ChangeCharacterRunAndAttackSpeed(1.3f, true);
    if (k == 2) dungeonCharacter->boosterDamageCoefficient = 2;
}

void DungeonBoostersManager::EffectOff(int k) {
    if (!dungeonCharacter) return;
    if (k == 1) dungeonCharacter->ChangeCharacterRunAndAttackSpeed(1, false);
    if (k == 2) dungeonCharacter->boosterDamageCoefficient = 1;
}

void DungeonBoostersManager::OnFrame() {
    const float dt = GetScene().GetTime().deltaTime;
    for (int k = 0; k < 3; ++k) {
        Booster b = Of(k);
        if (!b.enabled) continue;
        // With 60 and 20 seconds, after 30 seconds the cycle stands at 0.5 and the effect at -0.5.
        b.cycle -= dt / b.cycleSeconds;
        b.effect -= dt / b.effectSeconds;
        // True on every frame from the effect's end to the cycle's end, so the calls inside must
        // bear being repeated. The effect time must not be longer than the cycle: once enabled is
        // cleared, no later frame would switch the effect off.
        if (b.effect <= 0) {
            ShowHalos(k, false);
            EffectOff(k);
        }
        if (b.cycle > 0) continue;
        // Flag and cycle are reset before the row is told, so a row that reads them finds the
        // booster ready.
        b.enabled = false;
        b.cycle = 1;
        BoostersPanelItemsManager* rows = BoostersPanelItemsManager::Instance;
        if (rows && static_cast<size_t>(k) < rows->panelItemsList.size() && rows->panelItemsList[k])
            rows->panelItemsList[k]->HandleUIOnTimerDisable();
    }
    // Nothing runs down until a booster starts (Enable or its field).
    if (!goldBoosterEnabled && !speedBoosterEnabled && !strengthBoosterEnabled) SetFrameCalls(false);
}

void DungeonBoostersManager::Bind(Binder<DungeonBoostersManager> b) {
    b.ReadOnly("boostersHalos", &DungeonBoostersManager::boostersHalos);
    for (const auto& entry : {std::pair{"goldBoosterEnabled", &DungeonBoostersManager::goldBoosterEnabled},
                              std::pair{"speedBoosterEnabled", &DungeonBoostersManager::speedBoosterEnabled},
                              std::pair{"strengthBoosterEnabled", &DungeonBoostersManager::strengthBoosterEnabled}}) {
        const auto member = entry.second;
        b.Property(
            entry.first, [member](const DungeonBoostersManager& m) { return Value{m.*member}; },
            [member](DungeonBoostersManager& m, const Value& v) {
                if (!detail::FromValue(v, m.*member)) return false;
                // Setting a flag from outside must also start the frame calls, or the fractions
                // would stay still.
                if (m.*member) m.SetFrameCalls(true);
                return true;
            });
    }
    b.Field("goldBoosterRemainingTime", &DungeonBoostersManager::goldBoosterRemainingTime);
    b.Field("goldBoosterRemainingTimeCooldown", &DungeonBoostersManager::goldBoosterRemainingTimeCooldown);
    b.Field("goldBoosterTotalTime", &DungeonBoostersManager::goldBoosterTotalTime);
    b.Field("goldBoosterTotalTimeCooldown", &DungeonBoostersManager::goldBoosterTotalTimeCooldown);
    b.Field("speedBoosterRemainingTime", &DungeonBoostersManager::speedBoosterRemainingTime);
    b.Field("speedBoosterRemainingTimeCooldown", &DungeonBoostersManager::speedBoosterRemainingTimeCooldown);
    b.Field("speedBoosterTotalTime", &DungeonBoostersManager::speedBoosterTotalTime);
    b.Field("speedBoosterTotalTimeCooldown", &DungeonBoostersManager::speedBoosterTotalTimeCooldown);
    b.Field("strengthBoosterRemainingTime", &DungeonBoostersManager::strengthBoosterRemainingTime);
    b.Field("strengthBoosterRemainingTimeCooldown", &DungeonBoostersManager::strengthBoosterRemainingTimeCooldown);
    b.Field("strengthBoosterTotalTime", &DungeonBoostersManager::strengthBoosterTotalTime);
    b.Field("strengthBoosterTotalTimeCooldown", &DungeonBoostersManager::strengthBoosterTotalTimeCooldown);
    b.Field("dungeonCharacter", &DungeonBoostersManager::dungeonCharacter);
    b.Getter("goldFactor", [](const DungeonBoostersManager&) { return Value{static_cast<int64_t>(GoldFactor())}; });
    b.Op("EnableGoldBooster", &DungeonBoostersManager::EnableGoldBooster);
    b.Op("EnableSpeedBooster", &DungeonBoostersManager::EnableSpeedBooster);
    b.Op("EnableStrengthBooster", &DungeonBoostersManager::EnableStrengthBooster);
}

}  // namespace anvil::game
