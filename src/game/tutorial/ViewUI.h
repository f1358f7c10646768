#pragma once
// One step of the first-time tutorial.
#include <cstdint>
#include <string>

#include "engine/Math.h"

namespace anvil {
class GameObject;
}

namespace anvil::game {

class CursorArrow;

struct ViewUI {
    GameObject* group = nullptr;  // the step's overlay: its hint and arrow
    std::string titlesText;
    bool customInstruction = false;
    int32_t instructionNumber = 0;
    GameObject* buttonPositions = nullptr;  // where the main button goes; none hides it
    Vec2 buttonRectTransform{};
    bool titlePanelIsActive = true;
    Vec2 titlePanelRectTransform{400, 150};
    CursorArrow* arrow = nullptr;  // in the group; points at what `arrowTarget` names
    int32_t arrowTarget = 0;       // a TutorialTarget
};

}  // namespace anvil::game
