/*
 * Writes the boss's name into its world text, and does nothing when no text is bound.
 */
#include "game/dungeon/DungeonBoss.h"

#include "engine/world/Visuals.h"

namespace anvil::game {

void DungeonBoss::Initialize(const std::string& name) {
    if (bossName) bossName->text = name;
}

void DungeonBoss::Bind(Binder<DungeonBoss> b) { b.Field("bossName", &DungeonBoss::bossName); }

}  // namespace anvil::game
