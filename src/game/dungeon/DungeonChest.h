#pragma once
// A chest of the corridor: the gold chest between the waves pays at once;
// the blueprint chest behind the boss opens the next blueprint and ends the
// run as won. The fighter opens a chest by running into it.
#include <vector>

#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace anvil {
class ParticleBurst;
class TriggerVolume;
}  // namespace anvil

namespace anvil::game {

enum class ChestFilling { Money = 0, BlueprintAndMoney = 1 };

class DungeonChest : public ComponentOf<DungeonChest> {
public:
    static constexpr std::string_view kTypeName = "DungeonChest";

    GameObject* textPopup = nullptr;
    TriggerVolume* boxCollider = nullptr;
    int32_t moneyReward = 0;
    ParticleBurst* openParticles = nullptr;
    GameObject* chestLid = nullptr;
    Vec3 openedLidRotation{};
    float openTime = 0.25f;
    std::vector<GameObject*> rewardsVisualObject;  // 0 gold, 1 blueprint
    ChestFilling currentFilling = ChestFilling::Money;
    std::vector<ParticleBurst*> rewardParticles;

    // Throws std::out_of_range when the template lacks the visual for `filling`.
    void Initialize(ChestFilling filling, int moneyPerChest);
    void TakeReward();
    void PlayRewardAnimation();

    void OnTriggerEntry(TriggerVolume& other) override;
    static void Bind(Binder<DungeonChest> b);

private:
    void Leave();
};

}  // namespace anvil::game
