/*
 * Looks up the enemy the fighter is battling, shows the banner only if that enemy carries a
 * DungeonBoss, and copies the boss's name and health into it. FoughtBoss decides, OnFrame switches
 * the banner object, and Show fills the texts and the bar. The id of the last enemy found to be no
 * boss is kept between frames to save the component lookup.
 */
#include "game/dungeon/BossBanner.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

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
struct Fought {
    DungeonEnemy* enemy = nullptr;
    const DungeonBoss* boss = nullptr;
};
// An enemy is built a boss or not, so `notBoss`, the last enemy found
// without one, need not be looked through again.
Fought FoughtBoss(uint64_t& notBoss) {
    DungeonCharacter* fighter = DungeonCharacter::Instance;
    DungeonManager* manager = DungeonManager::Instance;
    if (!fighter || !manager || !manager->isDungeonStarted || !fighter->isInBattle) return {};
    DungeonEnemy* enemy = fighter->currentEnemy;
    // An enemy that is dead or hidden counts as no boss, which takes the banner down even if the
    // battle flag is still set.
    if (!enemy || enemy->isDead || !enemy->Object().ActiveInHierarchy() || enemy->Object().Id() == notBoss) return {};
    const DungeonBoss* boss = enemy->Object().GetComponent<DungeonBoss>();
    if (!boss) {
        notBoss = enemy->Object().Id();
        return {};
    }
    return {enemy, boss};
}
}  // namespace

void BossBanner::OnFrame() {
    if (!banner) return;
    // Here boss is the enemy and b its DungeonBoss component; both are null together.
    const auto [boss, b] = FoughtBoss(notBoss_);
    if (banner->ActiveSelf() != (boss != nullptr)) banner->SetActive(boss != nullptr);
    if (boss) Show(*boss, *b);
}

void BossBanner::Show(const DungeonEnemy& boss, const DungeonBoss& b) {
    if (nameText) {
        const std::string_view name = b.bossName ? std::string_view(b.bossName->text) : std::string_view();
        if (nameText->text != name) nameText->text = name;
    }
    if (const EnemyHealthBar* health = boss.enemyHealthBar) {
        int now = std::max(health->currentHealth, 0);
        // Cast to float before dividing: 30 of 120 gives 0.25, where integer division would give
        // 0.
        if (healthFill)
            healthFill->fillAmount = health->maxHealth > 0 ? static_cast<float>(now) / static_cast<float>(health->maxHealth) : 0;
        if (healthText) {
            char digits[16];
            // to_chars writes no terminating zero, so the length comes from its end pointer; 16
            // characters hold the 10 digits an int can need.
            const char* end = std::to_chars(digits, digits + sizeof digits, now).ptr;
            const std::string_view text(digits, static_cast<size_t>(end - digits));
            if (healthText->text != text) healthText->text = text;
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
