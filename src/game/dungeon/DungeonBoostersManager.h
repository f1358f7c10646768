#pragma once
// The three dungeon boosters (0 gold, 1 speed, 2 strength). Each acts for
// its effect time, with its halos around the fighter, and can be used again
// once its longer cycle has run down; the booster rows show the cycle on
// their locked activation buttons.
#include <vector>

#include "engine/scene/Component.h"

namespace anvil::game {

class DungeonCharacter;

class DungeonBoostersManager : public ComponentOf<DungeonBoostersManager> {
public:
    static constexpr std::string_view kTypeName = "DungeonBoostersManager";
    static inline DungeonBoostersManager* Instance = nullptr;

    std::vector<GameObject*> boostersHalos;  // booster k: entries k and k + 3
    bool goldBoosterEnabled = false;
    bool speedBoosterEnabled = false;
    bool strengthBoosterEnabled = false;
    float goldBoosterRemainingTime = 1;
    float goldBoosterRemainingTimeCooldown = 1;
    float goldBoosterTotalTime = 60;
    float goldBoosterTotalTimeCooldown = 20;
    float speedBoosterRemainingTime = 1;
    float speedBoosterRemainingTimeCooldown = 1;
    float speedBoosterTotalTime = 60;
    float speedBoosterTotalTimeCooldown = 20;
    float strengthBoosterRemainingTime = 1;
    float strengthBoosterRemainingTimeCooldown = 1;
    float strengthBoosterTotalTime = 60;
    float strengthBoosterTotalTimeCooldown = 20;
    DungeonCharacter* dungeonCharacter = nullptr;

    void EnableGoldBooster() { Enable(0); }
    void EnableSpeedBooster() { Enable(1); }
    void EnableStrengthBooster() { Enable(2); }

    // The remaining fraction of booster k's cycle, 1 down to 0.
    float CycleFraction(int k) const;
    // True while booster k's effect acts.
    bool Acting(int k) const;
    // What enemy and chest gold is multiplied by: 2 while the gold booster acts.
    static int GoldFactor();

    void OnCreate() override;
    void OnFrame() override;
    static void Bind(Binder<DungeonBoostersManager> b);

private:
    struct Booster {
        bool& enabled;
        float& cycle;
        float& effect;
        float cycleSeconds;
        float effectSeconds;
    };
    Booster Of(int k);
    void Enable(int k);
    void ShowHalos(int k, bool on);
    void EffectOn(int k);
    void EffectOff(int k);
};

}  // namespace anvil::game
