/*
 * Ends a run: OpenRewardPanel resets the fighter and the manager, shows the money, and on a win
 * moves the level on, saves it and grants rewards. The manager's tallies are read before they are
 * cleared, and the level is reported before it changes. The panel then opens and
 * StarsInitialization brings the stars in one by one. ClosePanel hides it and starts the cooldown
 * of the panels handler.
 */
#include "game/dungeon/DungeonRewardPanel.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/dungeon/DungeonBuilder.h"
#include "game/dungeon/DungeonCharacter.h"
#include "game/dungeon/DungeonChest.h"
#include "game/dungeon/DungeonManager.h"
#include "game/dungeon/SkillSlots.h"
#include "game/panels/PanelsHandler.h"
#include "game/services/GameEvents.h"
#include "game/economy/FormatNumsHelper.h"
#include "game/panels/CraftPanelItemsManager.h"
#include "game/panels/PanelItem.h"

namespace anvil::game {

namespace {
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void DungeonRewardPanel::OpenRewardPanel(int starsValue) {
    // Takes the fighter out of its run and battle states, in the animator as well as in its own
    // flag.
    if (DungeonCharacter* fighter = DungeonCharacter::Instance) {
        if (fighter->animator) {
            fighter->animator->SetBool("IsDungeonStarted", false);
            fighter->animator->SetBool("EnemyIsNear", false);
        }
        fighter->isInBattle = false;
    }
    DungeonManager* manager = DungeonManager::Instance;
    if (manager) {
        manager->isDungeonStarted = false;
        // Zero stops DungeonManager from updating the progress bar.
        manager->bossZPosition = 0;
        // Widened to 64 bits so the sum cannot overflow: 2,000,000,000 and 1,000,000,000 add up to
        // more than an int32_t holds.
        int64_t enemies = manager->currentLevelEarnedMoneyCount, chest = manager->currentChestReward;
        if (moneyForEnemies) moneyForEnemies->text = "enemies: " + FormatNumsHelper::FormatNum(static_cast<double>(enemies));
        if (moneyForChest) moneyForChest->text = "chest: " + FormatNumsHelper::FormatNum(static_cast<double>(chest));
        if (allMoneyBottomText) allMoneyBottomText->text = FormatNumsHelper::FormatNum(static_cast<double>(enemies + chest));
        manager->currentLevelEarnedMoneyCount = 0;
        manager->currentChestReward = 0;
    }
    // The stars start at nothing, so a panel opened again does not show those of the last run.
    for (Image* star : starsViewImage)
        if (star) star->Object().SetLocalScale({0, 0, 0});

    // Only exactly 3 counts as a win; 2 takes the lost path, though two stars still appear.
    bool won = starsValue == 3;
    DungeonBuilder* builder = DungeonBuilder::Instance;
    // The level played, counted from 1, before a win moves it on.
    int played = manager ? manager->currentDungeonLevelId + 1 : 0;
    // Without a manager the level is reported as 0, which no played level has.
    ReportEvent(*this, won ? events::kRunWon : events::kRunLost, {{"level", played}});
    if (won) {
        Show(lostTitle, false);
        Show(successTitle, true);
        Show(successParticles, true);
        Show(lostParticles, false);
        if (builder && builder->lastChest) builder->lastChest->PlayRewardAnimation();
        if (manager && builder) {
            int n = static_cast<int>(builder->levels.size());
            // Moves on by one and stays on the last level. With five levels, id 2 becomes 3, while
            // id 4 gives 5 and falls back to 4. With no levels the id drops to -1 and the max
            // below lifts it to 0.
            int id = std::clamp(manager->currentDungeonLevelId + 1, 0, n);
            if (id >= n) id -= 1;
            manager->currentDungeonLevelId = std::max(id, 0);
            manager->SaveData();
            GetScene().GetLog().Write("ID = " + std::to_string(manager->currentDungeonLevelId));
        }
        GrantRunSkillRewards();
    }
    bool blueprintLeft = false;
    // One row still in the Unknown state is enough. Empty rows are passed over, and without a
    // craft manager nothing counts as left.
    if (CraftPanelItemsManager* craft = CraftPanelItemsManager::Instance)
        for (PanelItem* row : craft->craftPanelItemsList)
            blueprintLeft = blueprintLeft || (row && row->currentState == PanelItemState::Unknown);
    if (won) {
        Show(bottomBlueprintsGroup, blueprintLeft);
        Show(blueprintGroup, blueprintLeft);
        // The crystal shows while fewer than half of the maximum points are reached: with a
        // maximum of 40, a count of 19 shows it and 20 hides it.
        bool crystal = 2 * ImprovementCount() < MaxImprovementPoints();
        Show(bottomCrystalGroup, crystal);
        Show(crystalGroup, crystal);
    } else {
        // After a lost run the markers stay hidden whatever is left to win.
        Show(blueprintGroup, false);
        Show(bottomBlueprintsGroup, false);
        Show(crystalGroup, false);
        Show(bottomCrystalGroup, false);
        Show(lostTitle, true);
        Show(successTitle, false);
        Show(successParticles, false);
        Show(lostParticles, true);
    }
    Show(panel, true);
    // The flag runs opposite to the panel's visibility: false while it is open, true again once
    // ClosePanel has run.
    panelIsActive = false;
    // Opening again before the last stars are in would otherwise leave two routines growing the
    // same images.
    StopRoutine(stars_);
    stars_ = StartRoutine(StarsInitialization(starsValue));
}

Routine DungeonRewardPanel::StarsInitialization(int number) {
    // Keeps the index inside the list: three stars with two images show two, and a negative number
    // shows none.
    number = std::clamp(number, 0, static_cast<int>(starsViewImage.size()));
    for (int i = 0; i < number; ++i) {
        // The wait precedes each star, so with the default times they start at 0.5, 1.0 and 1.5
        // seconds and the last is full at 1.75. A null image still takes up its turn.
        co_await WaitSeconds{timeToNewStar};
        if (Image* star = starsViewImage[static_cast<size_t>(i)]) TweenScale(star->Object(), {1, 1, 1}, openStarTime, Ease::OutBack);
    }
}

// The bottom groups and titles are not touched here; the next OpenRewardPanel sets them again.
void DungeonRewardPanel::ClosePanel() {
    Show(blueprintGroup, false);
    Show(crystalGroup, false);
    panelIsActive = true;
    Show(panel, false);
    if (PanelsHandler::Instance) PanelsHandler::Instance->StartCoolDown();
}

void DungeonRewardPanel::Bind(Binder<DungeonRewardPanel> b) {
    b.Field("panel", &DungeonRewardPanel::panel);
    b.Field("panelIsActive", &DungeonRewardPanel::panelIsActive);
    b.Field("starsViewImage", &DungeonRewardPanel::starsViewImage);
    b.Field("openStarTime", &DungeonRewardPanel::openStarTime);
    b.Field("timeToNewStar", &DungeonRewardPanel::timeToNewStar);
    b.Field("group", &DungeonRewardPanel::group);
    b.Field("crystalGroup", &DungeonRewardPanel::crystalGroup);
    b.Field("blueprintGroup", &DungeonRewardPanel::blueprintGroup);
    b.Field("moneyForEnemies", &DungeonRewardPanel::moneyForEnemies);
    b.Field("moneyForChest", &DungeonRewardPanel::moneyForChest);
    b.Field("bottomBlueprintsGroup", &DungeonRewardPanel::bottomBlueprintsGroup);
    b.Field("bottomCrystalGroup", &DungeonRewardPanel::bottomCrystalGroup);
    b.Field("allMoneyBottomText", &DungeonRewardPanel::allMoneyBottomText);
    b.Field("successTitle", &DungeonRewardPanel::successTitle);
    b.Field("lostTitle", &DungeonRewardPanel::lostTitle);
    b.Field("successParticles", &DungeonRewardPanel::successParticles);
    b.Field("lostParticles", &DungeonRewardPanel::lostParticles);
    b.Getter("starsShown", [](const DungeonRewardPanel& p) {
        int64_t shown = 0;
        // A star counts once it is nearly full size. OutBack overshoots 1 on its way, so that
        // happens shortly before its tween ends.
        for (Image* star : p.starsViewImage) shown += star && star->Object().LocalScale().x > 0.99f ? 1 : 0;
        return Value{shown};
    });
    b.OpInt("OpenRewardPanel", [](DungeonRewardPanel& p, int stars) { p.OpenRewardPanel(stars); });
    b.Op("ClosePanel", &DungeonRewardPanel::ClosePanel);
    // Runs the whole won path, including the level advance, the save and the rewards, not just the
    // display.
    b.Op("Debuger", &DungeonRewardPanel::Debuger);
}

}  // namespace anvil::game
