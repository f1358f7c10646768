/*
 * Runs the fighter through a fight and back to running. The fixed step moves it along z until its
 * detection trigger meets an enemy, which sets isInBattle, currentEnemy and canAttack; taps then
 * start the Attack routine, while HitEnemy deals the damage as a separate call. TakeDamage spends
 * armour before health and starts the Regeneration routine, and KillEnemy undoes the battle state
 * so the run goes on. InitializeStats has to come before any damage, because the bars and the
 * health limits rest on the maxima it sets.
 */
#include "game/dungeon/DungeonCharacter.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTweens.h"
#include "engine/world/Visuals.h"
#include "engine/world/WeaponTrail.h"
#include "game/dungeon/DungeonEnemy.h"
#include "game/dungeon/DungeonPopupText.h"
#include "game/dungeon/TrackingCamera.h"
#include "game/dungeon/DungeonRewardPanel.h"
#include "game/dungeon/EnemyHealthBar.h"
#include "game/dungeon/SkillSlots.h"
#include "game/persistence/KeyTable.h"
#include "game/presentation/SFX.h"

namespace anvil::game {

namespace {
// Distances along z per fixed step, not per second: OnFixedStep adds them without a time factor,
// so a changed step rate would change the pace.
constexpr float kRunSpeed = 0.1f;
constexpr float kBoostedRunSpeed = 0.15f;

void PlayBurst(ParticleBurst* p) {
    if (p) p->Play();
}

// Formats with %g for the regeneration log, so 2.5 reads "2.5" where std::to_string would give
// "2.500000".
std::string General(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

// The critical hit flag is stored as text, and only the exact word "true" turns it on. A speed set
// before the animator was known is caught up with at the end.
void DungeonCharacter::OnCreate() {
    animator = Object().GetComponent<Animator>();
    detectionCollider = Object().GetComponent<TriggerVolume>();
    if (PreferenceStore* store = GetScene().Store()) {
        allowedAttackAnimationsCount = store->GetInt(std::string(keys::kAllowedAttackAnimationsCount), 2);
        canCriticalHit = store->GetString(std::string(keys::kCanCriticalHit), "false") == "true";
    }
    if (needSpeedUpOnAwake && animator) animator->SetSpeed(lastSpeedUpValue);
}

// A battle holds the fighter in place without touching runSpeed, so it moves on at its old pace
// once isInBattle falls. Passed pieces are looked after on every step, in battle too.
void DungeonCharacter::OnFixedStep() {
    if (!isInBattle) {
        Vec3 p = Object().Position();
        Object().SetPosition({p.x, p.y, p.z + runSpeed});
    }
    DungeonPiece::RemovePassed(*this, pieceWalk_);
}

// Sets current values and maxima together, so health and armour both start full. UpdateAllBars
// comes last because it divides by the maxima.
void DungeonCharacter::InitializeStats(int hpValue, int armorValue, int damageValue) {
    currentArmor = maxArmor = armorValue;
    characterDamage = damageValue;
    currentHealth = maxHealth = hpValue;
    if (healthImageFilled) TweenFill(*healthImageFilled, 1, 0.5f, Ease::OutBack);
    if (armorImageFilled) TweenFill(*armorImageFilled, 1, 0.5f, Ease::OutBack);
    UpdateAllBars();
}

// lastSpeedUpValue is 0 until a speed has been set and 1 at normal pace, so both give the plain
// run; another value gives the boosted one.
void DungeonCharacter::EnableCharacterRun() {
    // A speed booster switched on while the fighter stood still still holds.
    runSpeed = lastSpeedUpValue == 0 || lastSpeedUpValue == 1 ? kRunSpeed : kBoostedRunSpeed;
}

void DungeonCharacter::DisableCharacterRun() { runSpeed = 0; }

// The animator takes the exact coefficient, but the run knows just two paces: 1.2 and 2 both move
// the fighter at 0.15 per step. Without an animator, needSpeedUp is kept for OnCreate to act on.
void DungeonCharacter::ChangeCharacterRunAndAttackSpeed(float newAnimatorCoefficient, bool needSpeedUp) {
    lastSpeedUpValue = newAnimatorCoefficient;
    // Only a running fighter changes pace; one standing in the preview, dead
    // or at the blueprint chest stays where it is.
    if (runSpeed > 0) runSpeed = newAnimatorCoefficient == 1 ? kRunSpeed : kBoostedRunSpeed;
    if (animator) animator->SetSpeed(newAnimatorCoefficient);
    else needSpeedUpOnAwake = needSpeedUp;
}

// Detection is switched off for the length of the fight, so a second enemy in reach cannot replace
// currentEnemy. KillEnemy switches it on again.
void DungeonCharacter::OnTriggerEntry(TriggerVolume& other) {
    auto* enemy = other.Object().GetComponent<DungeonEnemy>();
    if (!enemy) return;
    if (animator) animator->SetBool("EnemyIsNear", true);
    PlayBurst(canAttackParticles);
    isInBattle = true;
    canAttack = true;
    currentEnemy = enemy;
    if (detectionCollider) detectionCollider->SetEnabled(false);
}

// A tap counts only while an enemy is near and the wait after the last attack is over; other taps
// are dropped, not queued.
void DungeonCharacter::HitEnemyOnClick() {
    if (canAttack && animator && animator->GetBool("EnemyIsNear")) attackCoroutine = StartRoutine(Attack());
}

// Plays one attack and holds back further taps for a random time. It deals no damage itself; that
// is left to HitEnemy.
Routine DungeonCharacter::Attack() {
    Random& random = GetScene().GetRandom();
    float v = SkillSlotValue(kAttackWaitSlot);
    // Clamped because the count comes from the store: a saved 0 would leave no attack to choose,
    // and one above 8 would ask for a trigger beyond the last animation.
    int allowed = std::clamp<int>(allowedAttackAnimationsCount, 1, kAttackAnimationsCount);
    int n = random.RandInt(1, allowed + 1);
    if (animator) animator->SetTrigger("Attack" + std::to_string(n));
    GetScene().GetLog().Write("pis");
    canAttack = false;
    // The skill value shortens only the longest wait: with delays of 2 and 3.5 and a value of 0.5,
    // the wait lies between 2 and 3 seconds.
    co_await WaitSeconds{random.RandFloat(minAttackDelay, maxAttackDelay - v)};
    canAttack = true;
    PlayBurst(canAttackParticles);
}

// The hit varies by up to a fifth of the damage, then takes the booster, then the critical factor.
// With 100 damage the spread is 20; a roll of 90 under a booster of 2 gives 180, and a critical
// hit makes it 270. Fractions are cut off, so 5 becomes 7, not 8.
void DungeonCharacter::HitEnemy() {
    if (!currentEnemy) return;
    Random& random = GetScene().GetRandom();
    int d = characterDamage;
    int s = d / 5;
    int h = d + random.RandInt(-s, s);
    // Raised before the booster is applied, since multiplying 0 would leave it 0.
    if (h == 0) h = 1;
    h *= boosterDamageCoefficient;
    bool critical = canCriticalHit && random.RandFloat(0, 1) < kCriticalHitChance;
    if (critical) h = static_cast<int>(static_cast<float>(h) * kCriticalHitFactor);
    // Held in a local so that both calls reach the same enemy, even if currentEnemy is changed by
    // the first.
    DungeonEnemy* enemy = currentEnemy;
    enemy->PlayDamageAnimation(h, critical);
    if (enemy->enemyHealthBar) enemy->enemyHealthBar->TakeDamage(h);
}

void DungeonCharacter::PlayRoundHitSound() { PlayClip(audioSource, sounds, GetScene().GetRandom().RandInt(0, 2)); }

void DungeonCharacter::PlayHitSound() { PlayClip(audioSource, sounds, 2); }

// Trails that are switched off are passed over, so only the enabled ones follow the swing.
void DungeonCharacter::SetWeaponEmit(bool on) {
    for (WeaponTrail* trail : trailsList)
        if (trail && trail->Enabled()) trail->SetEmitting(on);
}

void DungeonCharacter::EnableWeaponEmit() { SetWeaponEmit(true); }
void DungeonCharacter::DisableWeaponEmit() { SetWeaponEmit(false); }

// With 30 armour, a hit of 50 empties the armour and takes 20 health. A hit equal to the armour
// also goes the second way: health loses nothing, but regeneration starts.
void DungeonCharacter::TakeDamage(int damageValue) {
    if (damageValue < currentArmor) {
        currentArmor -= damageValue;
    } else {
        int rest = damageValue - currentArmor;
        currentArmor = 0;
        // The upper bound is kept at 0 or more because std::clamp is undefined when its upper
        // bound lies below the lower.
        currentHealth = std::clamp(currentHealth - rest, 0, std::max(maxHealth, 0));
        // The handle is empty only when no regeneration is under way, which keeps repeated hits
        // from starting several at once.
        if (regenerationCorutine.IsNone()) regenerationCorutine = StartRoutine(Regeneration());
    }
    UpdateAllBars();
    PlayBurst(hitParticles);
    ShakeView(damageValue);
    if (animator) animator->Play("Recieve Damage", 1, 0);
    if (damageTextPopup) {
        Vec3 at = Object().Position() + Vec3{-2, 1, 0};
        GameObject& popup = GetScene().Clone(*damageTextPopup, at, Quat::Euler({32, 0, 0}), nullptr);
        if (auto* text = popup.GetComponent<DungeonPopupText>()) text->InitializeCharacterDamageText(std::to_string(damageValue));
    }
    // Death stops the run, hides the enemy and ends regeneration, so health does not climb again
    // behind the reward panel.
    if (currentHealth <= 0) {
        runSpeed = 0;
        if (rewardPanel) rewardPanel->OpenRewardPanel(1);
        if (currentEnemy) currentEnemy->Object().SetActive(false);
        if (detectionCollider) detectionCollider->SetEnabled(true);
        if (!regenerationCorutine.IsNone()) {
            StopRoutine(regenerationCorutine);
            GetScene().GetLog().Write("Stop Regeneration Because Died");
        }
    }
    PlayHitSound();
}

void DungeonCharacter::ShakeView(int damageValue) {
    // Only while the fighter stands: the camera follows a running one along z.
    TrackingCamera* camera = TrackingCamera::Instance;
    bool standing = isInBattle || runSpeed == 0;
    if (!camera || !standing || damageValue <= 0) return;
    GameObject& o = camera->Object();
    // One shake at a time: a hit that lands during a shake adds none.
    if (TweensOf(o).IsActive(viewShake_)) return;
    // The share is taken from the whole hit, armour's part included, and capped at 1. 25 damage
    // against 100 health gives 0.25, so a strength of 0.245; the strongest shake is 0.62. Without
    // a maximum the hit counts as full, which avoids dividing by 0.
    float lost = maxHealth > 0 ? std::min(1.0f, static_cast<float>(damageValue) / static_cast<float>(maxHealth)) : 1;
    viewShake_ = ShakePosition(o, 0.25f, 0.12f + 0.5f * lost, 18, 90, true);
}

// Heals first and waits afterwards, so each round restores health before its pause.
Routine DungeonCharacter::Regeneration() {
    Scene& scene = GetScene();
    for (;;) {
        float v = SkillSlotValue(kRegenerationSlot);
        float m = static_cast<float>(maxHealth) / 100.0f;
        // The skill value is a percentage of the maximum, rounded down: 3 with 250 health gives
        // 7.5, so 7. A result below 1 heals nothing, yet the loop goes on.
        int amount = static_cast<int>(v * m);
        currentHealth = std::clamp(currentHealth + amount, 0, std::max(maxHealth, 0));
        UpdateAllBars();
        scene.GetLog().Write("Regeneration = " + std::to_string(amount) + " | num value = " + General(m) + "| % = " + General(v) +
                             " Max HP = " + std::to_string(currentHealth));
        co_await WaitSeconds{scene.GetRandom().RandFloat(minReloadRegenerationTime, maxReloadRegenerationTime)};
        // Checked after the wait, so a hit taken in the meantime keeps the routine alive even if
        // health had been full.
        if (currentHealth != 0 && currentHealth != maxHealth) continue;
        // Emptied before returning, or TakeDamage would take the finished routine for a running
        // one and never start another.
        regenerationCorutine = {};
        scene.GetLog().Write("Stop Regeneration In Corutine");
        co_return;
    }
}

// The enemy is told of its death before the pointer is cleared, as nothing else here holds it.
void DungeonCharacter::KillEnemy() {
    if (currentEnemy) currentEnemy->InvokeDeathAnimation();
    currentEnemy = nullptr;
    if (animator) {
        animator->SetBool("EnemyIsNear", false);
        animator->SetTrigger("EnemyDeath");
    }
    if (detectionCollider) detectionCollider->SetEnabled(true);
    isInBattle = false;
    // A wait left over from this enemy would otherwise set canAttack in the middle of the next
    // fight and cut that fight's delay short. OnTriggerEntry sets canAttack afresh, so stopping
    // early locks nothing.
    StopRoutine(attackCoroutine);
}

// Each bar eases to its share, 30 of 120 being 0.25, while the number changes at once. A maximum
// of 0 shows an empty bar.
void DungeonCharacter::UpdateAllBars() {
    auto bar = [](Image* image, Label* text, int now, int max) {
        if (image) {
            // The newest value wins: an earlier fill still under way (the start's fill to full) stops here.
            TweensOf(image->Object()).KillOwner(image->Object().Id());
            TweenFill(*image, max > 0 ? static_cast<float>(now) / static_cast<float>(max) : 0, 0.5f, Ease::OutBack);
        }
        if (text) text->text = std::to_string(now);
    };
    bar(healthImageFilled, hpText, currentHealth, maxHealth);
    bar(armorImageFilled, armorText, currentArmor, maxArmor);
}

void DungeonCharacter::ChangeCharacterDamageCoefficient(int value) { boosterDamageCoefficient = value; }

void DungeonCharacter::EnableCriticalHit() { canCriticalHit = true; }

// The new count is written and flushed at once, so OnCreate finds it on the next start. At the
// limit nothing changes and nothing is written.
void DungeonCharacter::IncreaseAllowedAttackAnimationsCount() {
    if (allowedAttackAnimationsCount >= maxAllowedAttackAnimationsCount) return;
    ++allowedAttackAnimationsCount;
    if (PreferenceStore* store = GetScene().Store()) {
        store->SetInt(std::string(keys::kAllowedAttackAnimationsCount), allowedAttackAnimationsCount);
        store->Flush();
    }
}

void DungeonCharacter::Bind(Binder<DungeonCharacter> b) {
    b.Field("runSpeed", &DungeonCharacter::runSpeed);
    b.Field("maxAllowedAttackAnimationsCount", &DungeonCharacter::maxAllowedAttackAnimationsCount);
    b.Field("boosterDamageCoefficient", &DungeonCharacter::boosterDamageCoefficient);
    b.Field("audioSource", &DungeonCharacter::audioSource);
    b.Field("minAttackDelay", &DungeonCharacter::minAttackDelay);
    b.Field("maxAttackDelay", &DungeonCharacter::maxAttackDelay);
    b.Field("currentHealth", &DungeonCharacter::currentHealth);
    b.Field("maxHealth", &DungeonCharacter::maxHealth);
    b.Field("currentArmor", &DungeonCharacter::currentArmor);
    b.Field("maxArmor", &DungeonCharacter::maxArmor);
    b.Field("characterDamage", &DungeonCharacter::characterDamage);
    b.Field("healthImageFilled", &DungeonCharacter::healthImageFilled);
    b.Field("armorImageFilled", &DungeonCharacter::armorImageFilled);
    b.Field("hitParticles", &DungeonCharacter::hitParticles);
    b.Field("hpText", &DungeonCharacter::hpText);
    b.Field("armorText", &DungeonCharacter::armorText);
    b.Field("currentEnemy", &DungeonCharacter::currentEnemy);
    b.Field("animator", &DungeonCharacter::animator);
    b.Field("lastSpeedUpValue", &DungeonCharacter::lastSpeedUpValue);
    b.Field("allowedAttackAnimationsCount", &DungeonCharacter::allowedAttackAnimationsCount);
    b.Field("isInBattle", &DungeonCharacter::isInBattle);
    b.Field("canCriticalHit", &DungeonCharacter::canCriticalHit);
    b.Field("needSpeedUpOnAwake", &DungeonCharacter::needSpeedUpOnAwake);
    b.Field("detectionCollider", &DungeonCharacter::detectionCollider);
    b.Getter("attackRunning", [](const DungeonCharacter& c) { return Value{c.IsRunning(c.attackCoroutine)}; });
    b.Getter("regenerationRunning", [](const DungeonCharacter& c) { return Value{c.IsRunning(c.regenerationCorutine)}; });
    b.Field("damageTextPopup", &DungeonCharacter::damageTextPopup);
    b.Field("trailsList", &DungeonCharacter::trailsList);
    b.Field("minReloadRegenerationTime", &DungeonCharacter::minReloadRegenerationTime);
    b.Field("maxReloadRegenerationTime", &DungeonCharacter::maxReloadRegenerationTime);
    b.Field("rewardPanel", &DungeonCharacter::rewardPanel);
    b.Field("canAttack", &DungeonCharacter::canAttack);
    b.Field("canAttackParticles", &DungeonCharacter::canAttackParticles);
    // Operations bound here take a single integer, so one value serves as health, armour and
    // damage alike.
    b.OpInt("InitializeStats", [](DungeonCharacter& c, int v) { c.InitializeStats(v, v, v); });
    b.Op("EnableCharacterRun", &DungeonCharacter::EnableCharacterRun);
    b.Op("DisableCharacterRun", &DungeonCharacter::DisableCharacterRun);
    b.OpInt("ChangeCharacterRunAndAttackSpeed", [](DungeonCharacter& c, int percent) {
        // The speed arrives in percent: 150 becomes 1.5 and asks for a speed-up, while 100 means
        // normal pace.
        c.ChangeCharacterRunAndAttackSpeed(static_cast<float>(percent) / 100.0f, percent != 100);
    });
    b.Op("HitEnemyOnClick", &DungeonCharacter::HitEnemyOnClick);
    b.Op("HitEnemy", &DungeonCharacter::HitEnemy);
    b.Op("PlayRoundHitSound", &DungeonCharacter::PlayRoundHitSound);
    b.Op("EnableWeaponEmit", &DungeonCharacter::EnableWeaponEmit);
    b.Op("DisableWeaponEmit", &DungeonCharacter::DisableWeaponEmit);
    b.OpInt("TakeDamage", [](DungeonCharacter& c, int v) { c.TakeDamage(v); });
    b.Op("KillEnemy", &DungeonCharacter::KillEnemy);
    b.Op("PlayHitSound", &DungeonCharacter::PlayHitSound);
    b.OpInt("ChangeCharacterDamageCoefficient", [](DungeonCharacter& c, int v) { c.ChangeCharacterDamageCoefficient(v); });
    b.Op("EnableCriticalHit", &DungeonCharacter::EnableCriticalHit);
    b.Op("IncreaseAllowedAttackAnimationsCount", &DungeonCharacter::IncreaseAllowedAttackAnimationsCount);
    b.Op("UpdateAllBars", &DungeonCharacter::UpdateAllBars);
}

}  // namespace anvil::game
