/*
 * Turns the tutorial's content file into a TutorialData: two money values, then one entry per step
 * in file order. Optional fields fall back to defaults, so a step needs little more than a title
 * and an instruction number.
 */
#include "game/tutorial/TutorialContent.h"

#include "engine/content/ContentReader.h"

namespace anvil::game {

TutorialData LoadTutorial(const std::string& path) {
    return ReadContentFile(path, [](ContentEntry& file) {
        TutorialData data;
        data.moneyPerSec = file.Int("moneyPerSec", 1, 1'000'000);
        data.moneyPurpose = file.Int("moneyPurpose", 1, 2'000'000'000);
        file.ForEach(
            "steps",
            [&](ContentEntry& e) {
                TutorialStepData step;
                step.title = e.Text("title");
                // Accepts more than FTUESystem tests for: only 1 to 8 have a case there, and with
                // 7 or any other number the step waits for a strike or the main button.
                step.instructionNumber = e.Int("instructionNumber", 0, 100);
                step.customInstruction = e.BoolOr("customInstruction", false);
                step.buttonText = e.TextOr("button", "");
                // The button's text decides whether there is a button: leaving out "button" or
                // giving it an empty text means none.
                step.mainButton = !step.buttonText.empty();
                step.titlePanelIsActive = e.BoolOr("titlePanel", true);
                // Without the field the struct's 400 by 150 stays.
                if (e.Has("titleSize")) {
                    auto size = e.Numbers("titleSize", 2, 100, 720);
                    step.titleSize = {size[0], size[1]};
                }
                // Leaving out "arrow" means the same as "none"; a new target needs its name here
                // and a case in FTUESystem::ArrowTarget.
                step.arrowTarget = e.Has("arrow") ? e.Choice<TutorialTarget>("arrow", {{"none", TutorialTarget::None},
                                                                                        {"customer", TutorialTarget::Customer},
                                                                                        {"firstRowBuy", TutorialTarget::FirstRowBuy},
                                                                                        {"dungeonButton", TutorialTarget::DungeonButton},
                                                                                        {"firstWeapon", TutorialTarget::FirstWeapon},
                                                                                        {"enterButton", TutorialTarget::EnterButton},
                                                                                        {"tapArea", TutorialTarget::TapArea},
                                                                                        {"collectButton", TutorialTarget::CollectButton}})
                                                  : TutorialTarget::None;
                // 0 to 2 are the animations CursorArrow knows; 1 also places the arrow to the
                // right of its target.
                step.arrowAnimation = e.IntOr("arrowAnimation", 0, 2, 0);
                data.steps.push_back(step);
            },
            1);
        return data;
    });
}

}  // namespace anvil::game
