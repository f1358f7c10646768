#pragma once
// The fighter's health, armour and damage, worked out from the skills of
// slots 0 to 2, the selected armour and weapon and three improvement
// counters; shown as three bars with labels and handed to the fighter.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace anvil {
class Image;
class Label;
class ParticleBurst;
}  // namespace anvil

namespace anvil::game {

class DungeonHubManager;
class SkillController;

class LoadoutController : public ComponentOf<LoadoutController> {
public:
    static constexpr std::string_view kTypeName = "LoadoutController";
    static inline LoadoutController* Instance = nullptr;

    std::vector<Image*> fill;       // 0 health, 1 armour, 2 damage
    std::vector<Label*> fillValue;  // same indexes
    float fillingTime = 0.5f;
    std::array<int32_t, 3> improvementScoreCounter{0, 0, 0};
    int32_t pointValue = 5;
    std::vector<GameObject*> improvementButton;
    DungeonHubManager* hubManager = nullptr;
    ParticleBurst* selectedParticle = nullptr;
    SkillController* skillController = nullptr;

    // The stats of the last InitializeCharacterStats, as the fighter takes them.
    int32_t health = 0;
    int32_t armor = 0;
    int32_t damage = 0;

    void Initialization();
    void InitializeCharacterStats();
    void FillTheBar(Image& fillingImage, float fillingLevel);
    void UseExperiencePoints(int number);
    void PlaySelectedAnimation();

    void OnCreate() override;
    static void Bind(Binder<LoadoutController> b);
};

}  // namespace anvil::game
