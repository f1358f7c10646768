/*
 * Runs an enemy from set-up to removal. Initialization must run after scale and distanceToCollider
 * are set, since it applies them. The fighter entering the trigger fills currentEnemy and starts
 * AttackLoop, which only triggers the animation, while the damage itself goes out through
 * HitPlayerCharacter. Hits taken and death arrive as calls from outside, and isDead then decides
 * what being switched off means.
 */
#include "game/dungeon/DungeonEnemy.h"

#include <cstdio>

#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "game/dungeon/DungeonCharacter.h"
#include "game/dungeon/DungeonPopupText.h"
#include "game/dungeon/EnemyHealthBar.h"
#include "game/presentation/SFX.h"

namespace anvil::game {

// The random cycle offset keeps enemies that share an animation from moving in step.
void DungeonEnemy::Initialization() {
    Object().SetLocalScale({scale, scale, scale});
    detectionCollider = Object().GetComponent<TriggerVolume>();
    if (detectionCollider) detectionCollider->centre.z = distanceToCollider;
    if (animator) animator->SetFloat("Cycle Offset", GetScene().GetRandom().RandFloat(0, 1));
}

void DungeonEnemy::OnTriggerEntry(TriggerVolume& other) {
    auto* fighter = other.Object().GetComponent<DungeonCharacter>();
    if (!fighter) return;
    currentEnemy = fighter;
    // One entry is enough: with the box off, the fighter cannot set it off again and restart the
    // wait. Stopping the old routine first keeps a single loop per enemy.
    if (detectionCollider) detectionCollider->SetEnabled(false);
    StopRoutine(attackLoop_);
    attackLoop_ = StartRoutine(AttackLoop());
}

Routine DungeonEnemy::AttackLoop() {
    for (;;) {
        // The wait comes first, so the first attack falls 0.5 to 1.5 seconds after detection. It
        // is also the loop's only suspension point; without it the loop would never give control
        // back.
        co_await WaitSeconds{GetScene().GetRandom().RandFloat(0.5f, 1.5f)};
        if (animator) animator->SetTrigger("Attack");
    }
}

// A filled currentEnemy means the fighter was already detected. The detection box is off by then,
// so the loop has to be restarted here.
void DungeonEnemy::OnEnable() {
    if (currentEnemy) {
        StopRoutine(attackLoop_);
        attackLoop_ = StartRoutine(AttackLoop());
    }
}

// A dead enemy that is switched off goes at once instead of waiting out the delay set in
// InvokeDeathAnimation.
void DungeonEnemy::OnDisable() {
    if (isDead) GetScene().Remove(Object());
}

void DungeonEnemy::HitPlayerCharacter() {
    if (DungeonCharacter::Instance) DungeonCharacter::Instance->TakeDamage(damage);
}

void DungeonEnemy::PlayDamageAnimation(int value, bool critical) {
    PlayEnemyDamageSound();
    if (animator) animator->Play("Recieve Damage", 1, 0);
    if (!damageTextPopup) return;
    Vec3 at = Object().Position() + Vec3{2, 1, 0};
    GameObject& popup = GetScene().Clone(*damageTextPopup, at, Quat::Euler({32, 0, 0}), nullptr);
    if (auto* text = popup.GetComponent<DungeonPopupText>()) {
        if (critical) text->InitializeCriticalDamageText(std::to_string(value));
        else text->InitializeEnemyDamageText(std::to_string(value));
    }
}

void DungeonEnemy::InvokeDeathAnimation() {
    if (animator) animator->SetTrigger("Death");
    isDead = true;
    PlayEnemyDeathSound();
    GetScene().Remove(Object(), 10);
}

// Hits and deaths share one list: RandInt(0, 3) gives 0 to 2 and RandInt(3, 5) gives 3 or 4.
// Adding a hit clip means moving both ranges.
void DungeonEnemy::PlayEnemyDamageSound() { PlayClip(audioSource, sounds, GetScene().GetRandom().RandInt(0, 3)); }

void DungeonEnemy::PlayEnemyDeathSound() { PlayClip(audioSource, sounds, GetScene().GetRandom().RandInt(3, 5)); }

void DungeonEnemy::SetEnemyLVL() {
    if (!enemyLvlText) return;
    char buf[32];
    // %g drops trailing zeros: 3 shows as "3 LVL" and 2.5 as "2.5 LVL". An unset level of 0 shows
    // as 1, but enemyLVL itself stays 0.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(enemyLVL == 0 ? 1 : enemyLVL));
    enemyLvlText->text = std::string(buf) + " LVL";
}

void DungeonEnemy::Bind(Binder<DungeonEnemy> b) {
    b.Field("enemyHealthBar", &DungeonEnemy::enemyHealthBar);
    b.Field("animator", &DungeonEnemy::animator);
    b.Field("damageTextPopup", &DungeonEnemy::damageTextPopup);
    b.Field("damage", &DungeonEnemy::damage);
    b.Field("currentEnemy", &DungeonEnemy::currentEnemy);
    b.Field("enemyLvlText", &DungeonEnemy::enemyLvlText);
    b.Field("audioSource", &DungeonEnemy::audioSource);
    b.Field("scale", &DungeonEnemy::scale);
    b.Field("distanceToCollider", &DungeonEnemy::distanceToCollider);
    b.Field("enemyLVL", &DungeonEnemy::enemyLVL);
    b.Field("detectionCollider", &DungeonEnemy::detectionCollider);
    b.Field("isDead", &DungeonEnemy::isDead);
    b.Op("Initialization", &DungeonEnemy::Initialization);
    // This route passes no critical flag, so hits played through it show the plain text.
    b.OpInt("PlayDamageAnimation", [](DungeonEnemy& e, int v) { e.PlayDamageAnimation(v); });
    b.Op("InvokeDeathAnimation", &DungeonEnemy::InvokeDeathAnimation);
    b.Op("HitPlayerCharacter", &DungeonEnemy::HitPlayerCharacter);
    b.Op("PlayEnemyDamageSound", &DungeonEnemy::PlayEnemyDamageSound);
    b.Op("PlayEnemyDeathSound", &DungeonEnemy::PlayEnemyDeathSound);
    b.Op("SetEnemyLVL", &DungeonEnemy::SetEnemyLVL);
}

}  // namespace anvil::game
