#pragma once
// One skill as authored: a value per level, the level in force and whether
// it is open. A plain record shared by the skills panel and its readers
// (the loadout and the dungeon read it by slot).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace anvil {
struct Picture;
}

namespace anvil::game {

struct SkillItem {
    bool isActive = false;  // open and below its last level
    int32_t ID = 0;
    std::string skillName;
    int32_t skillLvl = 0;  // 0-based index into skillValue
    const Picture* iconImage = nullptr;
    Color borderColor{1, 1, 1, 1};
    std::vector<float> skillValue;

    int32_t LastLevel() const { return static_cast<int32_t>(skillValue.size()) - 1; }
    // The value in force; 0 for a skill without levels.
    float Value() const {
        if (skillValue.empty()) return 0;
        if (skillLvl < 0) return skillValue.front();
        if (skillLvl > LastLevel()) return skillValue.back();
        return skillValue[static_cast<size_t>(skillLvl)];
    }
};

// What each slot of the skill list means to the rest of the game.
enum class SkillSlot : int32_t {
    BaseHealth = 0,
    BaseDamage = 1,
    BaseArmor = 2,
    RegenerationPercent = 3,
    AttackWaitCut = 4,
    DoubleHitBound = 5,
};

}  // namespace anvil::game
