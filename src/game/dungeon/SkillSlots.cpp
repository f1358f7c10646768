#include "game/dungeon/SkillSlots.h"

namespace anvil::game {

float SkillSlotValue(size_t) { return 0; }
int ImprovementCount() { return 0; }
int MaxImprovementPoints() { return 0; }
void GrantRunSkillRewards() {}

}  // namespace anvil::game
