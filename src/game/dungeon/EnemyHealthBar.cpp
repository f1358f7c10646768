/*
 * Takes a hit on a dungeon enemy from the damage number through to the kill reward. OnCreate finds
 * the DungeonEnemy on the same object, and TakeDamage changes no health without it. InitializeHP
 * sets the current and maximum health that later hits are measured against. Once health is 0 or
 * less, TakeDamage draws gold from the current level's range, scales it, adds it to the totals,
 * tells the DungeonCharacter and ends with the death effects and the gold popup.
 */
#include "game/dungeon/EnemyHealthBar.h"

#include "game/common/Saturating.h"
#include "game/dungeon/DungeonBoostersManager.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "engine/world/Visuals.h"
#include "game/dungeon/DungeonBuilder.h"
#include "game/dungeon/DungeonCharacter.h"
#include "game/dungeon/DungeonEnemy.h"
#include "game/dungeon/DungeonManager.h"
#include "game/dungeon/DungeonPopupText.h"
#include "game/dungeon/SkillSlots.h"
#include "game/economy/MoneyHandler.h"

namespace anvil::game {

namespace {
void PlayBurst(ParticleBurst* p) {
    if (p) p->Play();
}
}  // namespace

void EnemyHealthBar::OnCreate() { enemyComponent = Object().GetComponent<DungeonEnemy>(); }

void EnemyHealthBar::InitializeHP(int value) {
    // Both are set together so that the fill ratio starts from full: with 10, a hit of 3 leaves 7
    // / 10 = 0.7.
    currentHealth = maxHealth = value;
    if (enemyHPText) enemyHPText->text = std::to_string(currentHealth);
}

void EnemyHealthBar::TakeDamage(int damage) {
    // Without the enemy component the hit is dropped, and the character's battle flag is cleared
    // on the way out.
    if (!enemyComponent) {
        if (DungeonCharacter::Instance) DungeonCharacter::Instance->isInBattle = false;
        return;
    }
    Scene& scene = GetScene();
    // The cast drops the fraction, so a skill value of 3.7 gives a bound of 3.
    int n = static_cast<int>(SkillSlotValue(kDoubleHitSlot));
    int r = scene.GetRandom().RandInt(0, n);
    // Only a draw of exactly 2 doubles the hit, so a range that ends at 0 or 1 cannot produce one.
    if (r == 2) {
        scene.GetLog().Write("Damage True");
        currentHealth -= 2 * damage;
        PlayBurst(hitParticles);
        PlayBurst(doubleHitParticles);
        if (healthBar) ShakePosition(*healthBar, 0.5f, 0.2f, 10, 20, true);
    } else {
        currentHealth -= damage;
        PlayBurst(hitParticles);
    }
    if (healthBarImage) {
        // The casts keep the fraction that integer division would lose: 3 of 5 health gives 0.6,
        // not 0. A maximum of 0 gives an empty bar instead of a division by zero.
        float to = maxHealth != 0 ? static_cast<float>(currentHealth) / static_cast<float>(maxHealth) : 0;
        TweenFill(*healthBarImage, to, 0.5f, Ease::OutBack);
    }
    if (enemyHPText) enemyHPText->text = std::to_string(currentHealth);
    if (currentHealth > 0) return;

    DungeonManager* manager = DungeonManager::Instance;
    // Stays 0 when the manager, the builder or the level's settings are absent; the kill below
    // still goes through.
    int gold = 0;
    if (DungeonBuilder* builder = DungeonBuilder::Instance; builder && manager) {
        if (const DungeonLevelSettings* level = builder->LevelAt(manager->currentDungeonLevelId))
            gold = scene.GetRandom().RandInt(level->minGoldPerEnemy, level->maxGoldPerEnemy);
    }
    // Scaled before it is used, so that the money total, the level's earnings and the popup get
    // the same amount.
    gold = SaturatingMul(gold, DungeonBoostersManager::GoldFactor());
    if (MoneyHandler::Instance) MoneyHandler::Instance->moneyCount += gold;
    if (manager) manager->currentLevelEarnedMoneyCount += gold;
    if (DungeonCharacter::Instance) DungeonCharacter::Instance->KillEnemy();
    if (canvas) TweenScale(*canvas, {0, 0, 0}, 0.5f, Ease::InBack);
    PlayBurst(deathParticles);
    PlayBurst(goldParticles);
    ShowGold(gold);
}

void EnemyHealthBar::ShowGold(int gold) {
    // The popup is cloned from the enemy's own damage text prefab, so a kill without gold or
    // without that prefab shows nothing.
    if (gold <= 0 || !enemyComponent || !enemyComponent->damageTextPopup) return;
    Vec3 at = Object().Position() + Vec3{0, 2.5f, 0};
    GameObject& popup = GetScene().Clone(*enemyComponent->damageTextPopup, at, Quat::Euler({32, 0, 0}), nullptr);
    if (auto* text = popup.GetComponent<DungeonPopupText>()) text->InitializeGoldText(std::to_string(gold));
}

void EnemyHealthBar::Bind(Binder<EnemyHealthBar> b) {
    b.Field("maxHealth", &EnemyHealthBar::maxHealth);
    b.Field("currentHealth", &EnemyHealthBar::currentHealth);
    b.Field("canvas", &EnemyHealthBar::canvas);
    b.Field("healthBar", &EnemyHealthBar::healthBar);
    b.Field("healthBarImage", &EnemyHealthBar::healthBarImage);
    b.Field("hitParticles", &EnemyHealthBar::hitParticles);
    b.Field("doubleHitParticles", &EnemyHealthBar::doubleHitParticles);
    b.Field("deathParticles", &EnemyHealthBar::deathParticles);
    b.Field("goldParticles", &EnemyHealthBar::goldParticles);
    b.Field("enemyComponent", &EnemyHealthBar::enemyComponent);
    b.Field("enemyHPText", &EnemyHealthBar::enemyHPText);
    b.OpInt("InitializeHP", [](EnemyHealthBar& h, int v) { h.InitializeHP(v); });
    b.OpInt("TakeDamage", [](EnemyHealthBar& h, int v) { h.TakeDamage(v); });
}

}  // namespace anvil::game
