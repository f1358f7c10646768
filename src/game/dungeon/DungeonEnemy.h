#pragma once
// An enemy of the corridor, the boss included: it stands facing the oncoming
// fighter, attacks at random intervals once the fighter has entered its
// detection box, and dies when its health bar runs out.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace anvil {
class Animator;
class AudioSource;
class Label;
class TriggerVolume;
}  // namespace anvil

namespace anvil::game {

class DungeonCharacter;
class EnemyHealthBar;

class DungeonEnemy : public ComponentOf<DungeonEnemy> {
public:
    static constexpr std::string_view kTypeName = "DungeonEnemy";

    EnemyHealthBar* enemyHealthBar = nullptr;
    Animator* animator = nullptr;
    GameObject* damageTextPopup = nullptr;
    int32_t damage = 0;
    DungeonCharacter* currentEnemy = nullptr;
    Label* enemyLvlText = nullptr;
    AudioSource* audioSource = nullptr;
    std::vector<const AudioClip*> sounds;  // 0 to 2: hit; 3 and 4: death
    float scale = 1.5f;
    float distanceToCollider = 1.5f;
    float enemyLVL = 0;
    TriggerVolume* detectionCollider = nullptr;
    bool isDead = false;

    void Initialization();
    void PlayDamageAnimation(int value, bool critical = false);
    void InvokeDeathAnimation();
    void HitPlayerCharacter();
    void PlayEnemyDamageSound();
    void PlayEnemyDeathSound();
    void SetEnemyLVL();

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEntry(TriggerVolume& other) override;
    static void Bind(Binder<DungeonEnemy> b);

private:
    Routine AttackLoop();
    RoutineHandle attackLoop_;
};

}  // namespace anvil::game
