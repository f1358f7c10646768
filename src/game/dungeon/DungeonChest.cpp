/*
 * Fills a corridor chest with its reward and pays it out when the fighter touches it. Initialize
 * has to run first, as it sets the amount, the filling and the visible reward. The touch then
 * leads through TakeReward, which pays and, for the blueprint chest, ends the run, to Leave, which
 * flies the chest off. Money, totals and panels are reached through shared instances, and a
 * missing one is skipped.
 */
#include "game/dungeon/DungeonChest.h"

#include "game/common/Saturating.h"
#include "game/dungeon/DungeonBoostersManager.h"

#include <stdexcept>

#include "engine/Random.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/world/Visuals.h"
#include "game/dungeon/DungeonCharacter.h"
#include "game/dungeon/DungeonManager.h"
#include "game/dungeon/DungeonPopupText.h"
#include "game/dungeon/DungeonRewardPanel.h"
#include "game/economy/MoneyHandler.h"
#include "game/panels/CraftPanelItemsManager.h"
#include "game/presentation/SFX.h"

namespace anvil::game {

// Varies the gold by 3 to 10 percent down, up or not at all, depending on s. With 1000 gold and f
// at 0.05, s = 1 gives 950, s = -1 gives 1050 and s = 0 leaves 1000.
void DungeonChest::Initialize(ChestFilling filling, int moneyPerChest) {
    currentFilling = filling;
    Random& random = GetScene().GetRandom();
    int s = random.RandInt(-1, 2);
    float f = random.RandFloat(0.03f, 0.1f);
    moneyReward = moneyPerChest - static_cast<int>(f * static_cast<float>(moneyPerChest * s));
    size_t visual = filling == ChestFilling::BlueprintAndMoney ? 1 : 0;
    if (visual >= rewardsVisualObject.size() || !rewardsVisualObject[visual])
        throw std::out_of_range("chest '" + Object().Name() + "' has no reward visual " + std::to_string(visual));
    rewardsVisualObject[visual]->SetActive(true);
    if (filling == ChestFilling::BlueprintAndMoney) {
        Object().SetLocalScale({1.5f, 1.5f, 1.5f});
        // The trigger's centre grows with the chest's scale, so z is divided by the same 1.5 to
        // stay where it was: 3 becomes 2, which scales back to 3.
        if (boxCollider) boxCollider->centre = {0, 0, boxCollider->centre.z / 1.5f};
    }
}

void DungeonChest::OnTriggerEntry(TriggerVolume& other) {
    if (!other.Object().GetComponent<DungeonCharacter>()) return;
    // Switched off before paying, so that one chest cannot be opened twice.
    if (boxCollider) boxCollider->SetEnabled(false);
    if (chestLid) TweenLocalEuler(*chestLid, openedLidRotation, openTime, Ease::OutBack);
    // Has to come before the pop-up, because it applies the gold factor to moneyReward, the number
    // shown there.
    TakeReward();
    Leave();
    if (openParticles) openParticles->Play();
    if (textPopup) {
        GameObject& popup = GetScene().Clone(*textPopup, Object().Position() + Vec3{0, 3, 0}, Quat::Euler({32, 0, 0}), nullptr);
        if (auto* text = popup.GetComponent<DungeonPopupText>()) text->InitializeRewardText(std::to_string(moneyReward));
    }
    if (SFX::Instance) SFX::Instance->PlayChestOpen();
}

void DungeonChest::TakeReward() {
    // Both chests pay what their pop-up shows, and the panel counts it under "chest: ".
    moneyReward = SaturatingMul(moneyReward, DungeonBoostersManager::GoldFactor());
    if (MoneyHandler::Instance) MoneyHandler::Instance->moneyCount += moneyReward;
    if (DungeonManager::Instance) DungeonManager::Instance->currentChestReward += moneyReward;
    if (MoneyHandler::Instance) MoneyHandler::Instance->SaveData();
    // The gold chest is done here and the fighter runs on; what follows stops the run and opens
    // the final panel.
    if (currentFilling != ChestFilling::BlueprintAndMoney) return;
    if (DungeonCharacter::Instance) DungeonCharacter::Instance->runSpeed = 0;
    if (CraftPanelItemsManager::Instance) CraftPanelItemsManager::Instance->OpenNewBlueprint();
    if (DungeonRewardPanel::Instance) DungeonRewardPanel::Instance->OpenRewardPanel(3);
}

// The chest rises by 3 and then drops to 9 below its start, 1.4 seconds in all, while it spins and
// shrinks to nothing over 1.5 seconds. It is not destroyed here.
void DungeonChest::Leave() {
    GameObject& o = Object();
    Vec3 local = o.LocalPosition();
    float y = o.Position().y;
    SequenceBuilder moves;
    moves.Append(LocalPositionSpec(o, {local.x, y + 3, local.z}, 0.8f, Ease::OutBack));
    moves.Append(LocalPositionSpec(o, {local.x, y - 9, local.z}, 0.6f, Ease::InBack));
    TweensOf(o).Start(o.Id(), std::move(moves));
    // Two whole turns while it flies off.
    TweenLocalEuler(o, {0, -720, 0}, 1.5f, Ease::InOutBack);
    TweenScale(o, {0, 0, 0}, 1.5f, Ease::InBack);
}

void DungeonChest::PlayRewardAnimation() {
    for (ParticleBurst* p : rewardParticles) {
        if (!p) continue;
        // The effect's object is activated first, since it may be lying inactive in the template.
        p->Object().SetActive(true);
        p->Play();
    }
}

void DungeonChest::Bind(Binder<DungeonChest> b) {
    b.Field("textPopup", &DungeonChest::textPopup);
    b.Field("boxCollider", &DungeonChest::boxCollider);
    b.Field("moneyReward", &DungeonChest::moneyReward);
    b.Field("openParticles", &DungeonChest::openParticles);
    b.Field("chestLid", &DungeonChest::chestLid);
    b.Field("openedLidRotation", &DungeonChest::openedLidRotation);
    b.Field("openTime", &DungeonChest::openTime);
    b.Field("rewardsVisualObject", &DungeonChest::rewardsVisualObject);
    b.Field("currentFilling", &DungeonChest::currentFilling);
    b.Field("rewardParticles", &DungeonChest::rewardParticles);
    b.OpInt("InitializeMoney", [](DungeonChest& c, int v) { c.Initialize(ChestFilling::Money, v); });
    b.Op("TakeReward", &DungeonChest::TakeReward);
    b.Op("PlayRewardAnimation", &DungeonChest::PlayRewardAnimation);
}

}  // namespace anvil::game
