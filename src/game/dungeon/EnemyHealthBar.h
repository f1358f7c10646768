#pragma once
// An enemy's health and the bar above it: the fighter's hits lower it, some
// hits count double, and at 0 the enemy dies and pays its gold.
#include "engine/scene/Component.h"

namespace anvil {
class Image;
class WorldText;
class ParticleBurst;
}  // namespace anvil

namespace anvil::game {

class DungeonEnemy;

class EnemyHealthBar : public ComponentOf<EnemyHealthBar> {
public:
    static constexpr std::string_view kTypeName = "EnemyHealthBar";

    int32_t maxHealth = 5;
    int32_t currentHealth = 5;
    GameObject* canvas = nullptr;
    GameObject* healthBar = nullptr;
    Image* healthBarImage = nullptr;
    ParticleBurst* hitParticles = nullptr;
    ParticleBurst* doubleHitParticles = nullptr;
    ParticleBurst* deathParticles = nullptr;
    ParticleBurst* goldParticles = nullptr;
    DungeonEnemy* enemyComponent = nullptr;
    WorldText* enemyHPText = nullptr;

    void InitializeHP(int value);
    void TakeDamage(int damage);

    void OnCreate() override;
    static void Bind(Binder<EnemyHealthBar> b);

private:
    // "+gold" rises over the fallen enemy.
    void ShowGold(int gold);
};

}  // namespace anvil::game
