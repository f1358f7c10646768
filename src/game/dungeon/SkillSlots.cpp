/*
 * Forwards the dungeon's skill queries and the run reward to the shared SkillController, whose
 * static pointer is read again on each call. Without a controller the queries return 0 and the
 * reward does nothing, so callers need no check of their own.
 */
#include "game/dungeon/SkillSlots.h"

#include "game/progression/SkillController.h"

namespace anvil::game {

float SkillSlotValue(size_t slot) {
    const SkillController* skills = SkillController::skillController;
    return skills ? skills->SlotValue(static_cast<SkillSlot>(slot)) : 0;
}

int ImprovementCount() {
    const SkillController* skills = SkillController::skillController;
    return skills ? skills->improvementCount : 0;
}

int MaxImprovementPoints() {
    const SkillController* skills = SkillController::skillController;
    return skills ? skills->maxPoints : 0;
}

void GrantRunSkillRewards() {
    SkillController* skills = SkillController::skillController;
    if (!skills) return;
    skills->OpenNewSkill();
    skills->AddImprovementPoint();
}

}  // namespace anvil::game
