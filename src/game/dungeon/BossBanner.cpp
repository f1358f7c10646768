#include "game/dungeon/BossBanner.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/world/Visuals.h"
#include "game/dungeon/DungeonBoss.h"
#include "game/dungeon/DungeonCharacter.h"
#include "game/dungeon/DungeonEnemy.h"
#include "game/dungeon/DungeonManager.h"
#include "game/dungeon/EnemyHealthBar.h"

namespace anvil::game {

namespace {
// The boss the fighter stands before during a run, if it is one.
DungeonEnemy* FoughtBoss() {
    DungeonCharacter* fighter = DungeonCharacter::Instance;
    DungeonManager* manager = DungeonManager::Instance;
    if (!fighter || !manager || !manager->isDungeonStarted || !fighter->isInBattle) return nullptr;
    DungeonEnemy* enemy = fighter->currentEnemy;
    if (!enemy || enemy->isDead || !enemy->Object().ActiveInHierarchy() || !enemy->Object().GetComponent<DungeonBoss>()) return nullptr;
    return enemy;
}
}  // namespace

void BossBanner::OnFrame() {
    if (!banner) return;
    DungeonEnemy* boss = FoughtBoss();
    if (banner->ActiveSelf() != (boss != nullptr)) banner->SetActive(boss != nullptr);
    if (!boss) return;
    if (nameText) {
        const DungeonBoss* b = boss->Object().GetComponent<DungeonBoss>();
        std::string name = b && b->bossName ? b->bossName->text : "";
        if (nameText->text != name) nameText->text = std::move(name);
    }
    if (const EnemyHealthBar* health = boss->enemyHealthBar) {
        int now = std::max(health->currentHealth, 0);
        if (healthFill)
            healthFill->fillAmount = health->maxHealth > 0 ? static_cast<float>(now) / static_cast<float>(health->maxHealth) : 0;
        if (healthText) {
            std::string text = std::to_string(now);
            if (healthText->text != text) healthText->text = std::move(text);
        }
    }
}

void BossBanner::Bind(Binder<BossBanner> b) {
    b.Field("banner", &BossBanner::banner);
    b.Field("nameText", &BossBanner::nameText);
    b.Field("healthFill", &BossBanner::healthFill);
    b.Field("healthText", &BossBanner::healthText);
}

}  // namespace anvil::game
