/*
 * Builds the tutorial's objects and the save components, then connects them to the rest of the
 * game. BuildTutorial needs only the content and the canvas: it makes a group for each step, plus
 * one title card and one main button shared by the steps. WireTutorial comes second, once the
 * other parts of the forge are built, because it copies their pointers into the save system and
 * the tutorial. It also gives the title card a different height for the dungeon and the hub.
 */
#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiRect.h"
#include "game/dungeon/DungeonManager.h"
#include "game/dungeon/DungeonRewardPanel.h"
#include "game/economy/MoneyHandler.h"
#include "game/panels/BottomButton.h"
#include "game/panels/PanelItem.h"
#include "game/presentation/PlacedWithView.h"
#include "game/presentation/SFX.h"
#include "game/panels/PanelsHandler.h"
#include "game/persistence/PrefsHandler.h"
#include "game/persistence/SaveSystem.h"
#include "game/progression/DungeonHubManager.h"
#include "game/progression/SkillController.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"
#include "game/scene/Palette.h"
#include "game/scene/SceneText.h"
#include "game/tutorial/CursorArrow.h"
#include "game/tutorial/FTUESystem.h"
#include "game/workshop/WorkshopItem.h"

namespace anvil::game {

using namespace palette;

namespace {
// Heights for the title card in WireTutorial; its x stays as built.
constexpr float kTitleInRunY = 900;
constexpr float kTitleInHubY = 840;
// The step with a button of its own shows over the reward panel: the button goes below its card.
constexpr float kMainButtonFromBottom = 130;
}  // namespace

// The step groups are created before the title card and the main button, so these two lie above a
// step's arrow.
TutorialPart BuildTutorial(Scene& scene, const GameContent& content, const InterfacePart& ui) {
    TutorialPart part;
    // The save components sit on an object of their own, outside the canvas, and so do not depend
    // on the tutorial being shown.
    GameObject& managers = scene.CreateObject("Persistence");
    part.prefs = &managers.AddComponent<PrefsHandler>();
    part.saveSystem = &managers.AddComponent<SaveSystem>();

    GameObject& root = ui::Fill(scene, "Tutorial", &ui.canvas->Object());
    FTUESystem& ftue = *(part.ftue = &root.AddComponent<FTUESystem>());
    ftue.ftueTransform = &root;
    ftue.moneyPerSec = content.tutorial.moneyPerSec;
    ftue.moneyPurpose = content.tutorial.moneyPurpose;

    for (size_t i = 0; i < content.tutorial.steps.size(); ++i) {
        const TutorialStepData& data = content.tutorial.steps[i];
        // Filled field by field and added to the list at the end of the pass. Fields for which a
        // step has no data keep their defaults.
        ViewUI step;
        step.group = &ui::Fill(scene, "Step" + std::to_string(i), &root);
        step.titlesText = data.title;
        step.customInstruction = data.customInstruction;
        step.instructionNumber = data.instructionNumber;
        step.titlePanelIsActive = data.titlePanelIsActive;
        step.titlePanelRectTransform = data.titleSize;
        // Only steps with a button get a place for it. The place is centred 130 units above the
        // bottom edge and is 90 high, so it spans 85 to 175 from the bottom.
        if (data.mainButton)
            step.buttonPositions = &ui::Rect(scene, "ButtonPlace", step.group,
                                             {.anchor = {0.5f, 1}, .pivot = {0.5f, 0.5f}, .position = {0, -kMainButtonFromBottom}, .size = {300, 90}});
        if (data.arrowTarget != TutorialTarget::None) {
            // A sideways arrow stands right of its target and points left; the others stand above it.
            const bool sideways = data.arrowAnimation == kArrowSideways;
            // The pivot is the edge nearest the target: the middle of the left edge for a sideways
            // arrow, the middle of the bottom edge for the others. Positioning the object
            // therefore puts that edge, not the centre, at the given point.
            GameObject& arrowObject = ui::Rect(scene, "Arrow", step.group,
                                               {.anchor = {0, 0}, .pivot = sideways ? Vec2{0, 0.5f} : Vec2{0.5f, 1}, .size = {80, 80}});
            GameObject& glyph = ui::Rect(scene, "Glyph", &arrowObject, {.size = {80, 80}});
            ui::AddLabel(glyph, sideways ? "\u25C0" : "\u25BC", 64, kPointer, UiTextDraw::Centre, true);
            arrowObject.AddComponent<Animator>(RequireController(content, "Arrow"));
            step.arrow = &arrowObject.AddComponent<CursorArrow>();
            step.arrow->animationIndex = data.arrowAnimation;
            step.arrowTarget = static_cast<int32_t>(data.arrowTarget);
        }
        // Stays last in the loop: whatever is set on step after this would have to reach the
        // list's element instead. The list keeps the content's order, so entry i belongs to group
        // "Step" i.
        ftue.uiSettings.push_back(step);
    }

    // The title panel under the money, the main button over the room.
    GameObject& title = ui::Rect(scene, "TitlePanel", &root, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 150}, .size = {400, 150}});
    ftue.mainTitlePanel = &ui::AddImage(title, kPanel, 22);
    // A card to read, not to tap: taps reach what lies under it (the dungeon's tap area).
    ftue.mainTitlePanel->raycastTarget = false;
    // The zero size does not matter, since the text is stretched to the card just below.
    ftue.mainTitles = &TextIn(scene, title, "Text", ui::RectPlace{.size = {0, 0}}, 30, kText, UiTextDraw::Centre, true);
    GameObject& textObject = ftue.mainTitles->Object();
    if (UiRect* r = textObject.GetComponent<UiRect>()) {
        // The text follows the card's size, less the margins: 400 by 150 leaves 364 by 130 for the
        // words.
        r->stretchWidth = r->stretchHeight = true;
        r->left = r->right = 18;
        r->top = r->bottom = 10;
    }
    // Made without a position. The steps carry their places for it in buttonPositions, with the
    // same 300 by 90 size.
    GameObject& button = ui::Rect(scene, "MainButton", &root, {.anchor = {0, 0}, .pivot = {0.5f, 0.5f}, .size = {300, 90}});
    ui::AddImage(button, kButton, 22);
    ftue.mainButton = &ui::AddButton(button);
    std::string buttonText = "Next";
    // One label serves the steps, so its text is chosen once. The loop runs to the end, so the
    // last step with a button decides: texts "Go" and then "OK" give "OK". "Next" stays when no
    // step has a button.
    for (const TutorialStepData& data : content.tutorial.steps)
        if (data.mainButton) buttonText = data.buttonText;
    part.mainButtonText = &TextIn(scene, button, "Text", {.size = {280, 80}}, 36, kButtonText, UiTextDraw::Centre, true, buttonText);
    return part;
}

// Run once, after BuildTutorial and the builders of the other parts: it follows their pointers
// directly and appends to lists, so a second run would enter the rows and buttons twice.
void WireTutorial(const ForgeScene& forge) {
    const TutorialPart& part = forge.tutorial;
    SaveSystem& save = *part.saveSystem;
    save.skillController = forge.skills.controller;
    save.moneyHandler = forge.economy.money;
    save.dungeonManager = forge.dungeon.manager;
    save.ftueSystem = part.ftue;
    save.panelsHandler = forge.panels.handler;
    save.items = forge.craft.rows;
    // Joins the rows of all eras into one list, era by era. With eras of 3 and 4 rows, the second
    // era takes entries 3 to 6.
    for (const WorkshopEraPart& era : forge.workshop.eraParts) save.workshopItems.insert(save.workshopItems.end(), era.rows.begin(), era.rows.end());

    FTUESystem& ftue = *part.ftue;
    ftue.moneyHandler = forge.economy.money;
    ftue.saveSystem = &save;
    ftue.panelsHandler = forge.panels.handler;
    ftue.dungeonHubManager = forge.hub.hub;
    ftue.dungeonCharacter = forge.dungeon.character;
    ftue.rewardPanel = forge.dungeon.rewardPanel;
    ftue.dungeonTapArea = forge.dungeon.tapArea;
    ftue.collectButton = forge.dungeon.closeButton;
    // Found by its path under the customer, so renaming or moving either child breaks the link.
    ftue.customerHead = forge.room.customer->FindChild("Body/Head");
    ftue.armorButton = forge.hub.armourTab->GetComponent<Image>();
    // Keeps the order of the bottom bar, so an index means the same button in both lists.
    for (BottomButton* b : forge.panels.bottomButtons) ftue.boottomButtonsList.push_back(b->Object().GetComponent<Button>());
    forge.dungeon.tapArea->GetComponent<Button>()->BindOperation(ftue, "ResetTimeScaleOnHit");
    ftue.mainButton->BindOperation(*forge.audio.sfx, "PlayClick");
    // In the hub the card sits over the list's empty lower part, clear of the fighter and the bars;
    // during a run above the lower band, clear of the bars, the progress and the fight;
    // over the reward panel it goes back above the panel's card.
    auto& place = part.prefs->Object().AddComponent<PlacedWithView>();
    place.moved = &ftue.mainTitlePanel->Object();
    // Read before the card is moved, since this position becomes the one to return to.
    const Vec3 rest = place.moved->LocalPosition();
    place.rest = {rest.x, rest.y};
    GameObject* reward = forge.dungeon.rewardPanel->panel;
    // Both entries name the reward panel as their second object and keep the resting x; only the
    // height differs.
    place.places = {{forge.dungeon.manager->dungeonFogUI, reward, {rest.x, kTitleInRunY}}, {forge.hub.panel, reward, {rest.x, kTitleInHubY}}};
}

}  // namespace anvil::game
