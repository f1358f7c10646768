#pragma once
// What the dungeon reads of the fighter's skills and improvement points,
// through the skills component's class-wide slot. Slots by position:
// 3 regeneration percent, 4 seconds off the attack wait, 5 double-hit bound.
#include <cstddef>

namespace anvil::game {

inline constexpr size_t kRegenerationSlot = 3;
inline constexpr size_t kAttackWaitSlot = 4;
inline constexpr size_t kDoubleHitSlot = 5;

// The value in force of the skill at `slot`; 0 when there is no such skill.
float SkillSlotValue(size_t slot);
int ImprovementCount();
int MaxImprovementPoints();
// A won run: the next skill opens and one improvement point is granted.
void GrantRunSkillRewards();

}  // namespace anvil::game
