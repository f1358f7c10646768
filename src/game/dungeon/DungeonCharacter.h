#pragma once
// The fighter: runs down the corridor by itself, stops at each enemy and
// attacks on the player's taps; armour takes the enemies' hits first, then
// health, and regeneration restores part of the health every few seconds.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenRunner.h"
#include "game/dungeon/DungeonPiece.h"

namespace anvil {
class Animator;
class AudioSource;
class Image;
class Label;
class ParticleBurst;
class TriggerVolume;
class WeaponTrail;
}  // namespace anvil

namespace anvil::game {

class DungeonEnemy;
class DungeonRewardPanel;

// Chance of a critical hit once it is unlocked, and what it multiplies.
inline constexpr float kCriticalHitChance = 0.2f;
inline constexpr float kCriticalHitFactor = 1.5f;
inline constexpr int kAttackAnimationsCount = 8;

class DungeonCharacter : public ComponentOf<DungeonCharacter> {
public:
    static constexpr std::string_view kTypeName = "DungeonCharacter";
    static inline DungeonCharacter* Instance = nullptr;

    float runSpeed = 0;
    int32_t maxAllowedAttackAnimationsCount = 4;
    int32_t boosterDamageCoefficient = 1;
    AudioSource* audioSource = nullptr;
    float minAttackDelay = 2;
    float maxAttackDelay = 3.5f;
    int32_t currentHealth = 0;
    int32_t maxHealth = 0;
    int32_t currentArmor = 0;
    int32_t maxArmor = 0;
    int32_t characterDamage = 0;
    Image* healthImageFilled = nullptr;
    Image* armorImageFilled = nullptr;
    ParticleBurst* hitParticles = nullptr;
    Label* hpText = nullptr;
    Label* armorText = nullptr;
    std::vector<const AudioClip*> sounds;  // 0 and 1: attacks; 2: being hit
    DungeonEnemy* currentEnemy = nullptr;
    Animator* animator = nullptr;
    float lastSpeedUpValue = 0;
    int32_t allowedAttackAnimationsCount = 2;
    bool isInBattle = false;
    bool canCriticalHit = false;
    bool needSpeedUpOnAwake = false;
    TriggerVolume* detectionCollider = nullptr;
    RoutineHandle attackCoroutine;
    GameObject* damageTextPopup = nullptr;
    std::vector<WeaponTrail*> trailsList;
    RoutineHandle regenerationCorutine;
    float minReloadRegenerationTime = 4;
    float maxReloadRegenerationTime = 6;
    DungeonRewardPanel* rewardPanel = nullptr;
    bool canAttack = false;
    ParticleBurst* canAttackParticles = nullptr;

    void InitializeStats(int hpValue, int armorValue, int damageValue);
    void EnableCharacterRun();
    void DisableCharacterRun();
    void ChangeCharacterRunAndAttackSpeed(float newAnimatorCoefficient, bool needSpeedUp);
    void HitEnemyOnClick();
    void HitEnemy();
    void PlayRoundHitSound();
    void EnableWeaponEmit();
    void DisableWeaponEmit();
    void TakeDamage(int damageValue);
    void KillEnemy();
    void PlayHitSound();
    void ChangeCharacterDamageCoefficient(int value);
    void EnableCriticalHit();
    void IncreaseAllowedAttackAnimationsCount();
    void UpdateAllBars();

    void OnCreate() override;
    void OnFixedStep() override;
    void OnTriggerEntry(TriggerVolume& other) override;
    static void Bind(Binder<DungeonCharacter> b);

private:
    Routine Attack();
    Routine Regeneration();
    void SetWeaponEmit(bool on);
    // A hit taken shakes the view, more for a larger share of the health.
    void ShakeView(int damageValue);
    TweenHandle viewShake_;
    DungeonPiece::Walk pieceWalk_;
};

}  // namespace anvil::game
