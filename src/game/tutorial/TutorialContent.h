#pragma once
// The tutorial's steps as content/tutorial.json authors them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace anvil::game {

// What a step's arrow points at.
enum class TutorialTarget { None, Customer, FirstRowBuy, DungeonButton, FirstWeapon, EnterButton, TapArea, CollectButton };

struct TutorialStepData {
    std::string title;
    int32_t instructionNumber = 0;
    bool customInstruction = false;
    bool mainButton = false;  // a button that advances the step
    std::string buttonText;
    bool titlePanelIsActive = true;
    Vec2 titleSize{400, 150};
    TutorialTarget arrowTarget = TutorialTarget::None;
    int32_t arrowAnimation = 0;
};

struct TutorialData {
    int32_t moneyPerSec = 10;
    int32_t moneyPurpose = 1500;
    std::vector<TutorialStepData> steps;
};

// Throws ContentError naming the file, the step and the field.
TutorialData LoadTutorial(const std::string& path);

}  // namespace anvil::game
