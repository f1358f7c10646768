/*
 * Switches between panels and sets the cameras, sound and other objects that go with the open one.
 * Initialization copies in the list that OpenPanel needs; while it is empty, OpenPanel only logs.
 * Two routines work over time: CoolDown locks the dungeon button and counts down once a second,
 * and IEEnableDungeonEnteringPanel covers the change into a run. Several steps depend on
 * RunUnderWay, which reads DungeonManager, so the same call can act differently before and after a
 * run starts.
 */
#include "game/panels/PanelsHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/common/Text.h"
#include "engine/animation/Animator.h"
#include "game/dungeon/DungeonCharacter.h"
#include "game/dungeon/DungeonManager.h"
#include "game/panels/BottomButton.h"
#include "game/panels/PanelsStortage.h"
#include "game/progression/DungeonHubManager.h"
#include "game/progression/LoadoutController.h"
#include "game/progression/SkillController.h"
#include "game/workshop/SceneObjectsOptimizeHandler.h"

namespace anvil::game {

namespace {
// Null objects are skipped, so the callers here pass their scene references unchecked.
void SetActive(GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

// What each of the first four panels shows beside itself.
struct PanelScreen {
    // The rows of kScreens fill these by position, so a moved or added field needs each row
    // changed to match.
    bool mainCamera, dungeonCamera, loadoutObject, anvilSound, tapArea, panelLabelObject, dungeonPreviewUI;
};
// Indexed by panel. Row 2 is the one that swaps the main camera and anvil sound for the dungeon
// camera, loadout object and preview.
constexpr PanelScreen kScreens[] = {
    {true, false, false, true, false, true, false},
    {true, false, false, true, true, true, false},
    {false, true, true, false, false, true, true},
    {true, false, false, true, true, false, false},
};
constexpr int kHubPanel = 2;
constexpr int kSkillsPanel = 3;
}  // namespace

// OpenPanel sets these objects again from its table row, but it returns early while panels is
// empty, so they are set here first to hold in both cases.
void PanelsHandler::OnCreate() {
    SetActive(mainCamera, true);
    SetActive(dungeonCamera, false);
    SetActive(loadoutObject, false);
    DisableDungeonPreviewUI();
    OpenPanel(1);
}

// The key is ignored while a count is running, whereas a direct call to StartCoolDown restarts it.
void PanelsHandler::OnFrame() {
    if (GetScene().GetInput().KeyReleased("Q") && coolDownCoroutine.IsNone()) StartCoolDown();
}

// Without a DungeonManager the answer is false, so callers take their no-run path.
bool PanelsHandler::RunUnderWay() {
    return DungeonManager::Instance && DungeonManager::Instance->isDungeonStarted;
}

void PanelsHandler::OpenPanel(int panelIndex) {
    if (panels.empty()) {
        GetScene().GetLog().Write("OpenPanel(" + std::to_string(panelIndex) + ") with no panels");
        return;
    }
    int last = static_cast<int>(panels.size()) - 1;
    // With six panels, OpenPanel(9) opens 5 and OpenPanel(-1) opens 0, and both are logged.
    int index = std::clamp(panelIndex, 0, last);
    if (index != panelIndex)
        GetScene().GetLog().Write(Concat({"OpenPanel(", std::to_string(panelIndex), ") is outside 0 to ",
                                          std::to_string(last), "; opening ", std::to_string(index)}));
    currentIndex = index;
    for (GameObject* panel : panels) SetActive(panel, false);
    SetActive(panels[static_cast<size_t>(currentIndex)], true);
    // kScreens has four rows, so an index of 4 or more has to return before the lookup below, or
    // it would read past the table.
    if (currentIndex > kSkillsPanel) {
        // Later panels keep the screen as it was, but carry no title of their own.
        SetActive(panelLabelObject, true);
        return;
    }

    if (currentIndex == kHubPanel && loadoutController) loadoutController->Initialization();
    const PanelScreen& screen = kScreens[currentIndex];
    SetActive(mainCamera, screen.mainCamera);
    SetActive(dungeonCamera, screen.dungeonCamera);
    SetActive(loadoutObject, screen.loadoutObject);
    SetActive(anvilSound, screen.anvilSound);
    SetActive(tapArea, screen.tapArea);
    SetActive(panelLabelObject, screen.panelLabelObject);
    SetActive(dungeonPreviewUI, screen.dungeonPreviewUI);
    if (currentIndex == kSkillsPanel && skillController && skillController->selectedPanel)
        skillController->DeselectedAllPanelsBorder();
    if (currentIndex == kHubPanel && DungeonHubManager::dungeonHubManager) DungeonHubManager::dungeonHubManager->OpenPanel(1);
}

// Changes the label alone, not the open panel. An index outside panelNames is ignored here, not
// clamped as in OpenPanel.
void PanelsHandler::ShowPanelName(int panelIndex) {
    if (panelIndex < 0 || static_cast<size_t>(panelIndex) >= panelNames.size() || !panelNameLabel) return;
    panelNameLabel->text = panelNames[static_cast<size_t>(panelIndex)];
}

// Copies the list but opens nothing and leaves currentIndex alone, so OpenPanel must follow before
// one of the new panels is shown.
void PanelsHandler::Initialization(const PanelsStortage& stortage) { panels = stortage.panels; }

void PanelsHandler::StartCoolDown() {
    // A second start restarts the count rather than running two side by side.
    if (!coolDownCoroutine.IsNone()) StopRoutine(coolDownCoroutine);
    coolDownCoroutine = StartRoutine(CoolDown());
}

// 89 gives 1 minute and 29 seconds, so "1:29"; 9 gets a zero in front and becomes "0:09". The %g
// format prints whole seconds without a decimal point.
std::string PanelsHandler::CoolDownLabel(float seconds) {
    float s = std::fmod(seconds, 60.0f);
    auto minutes = static_cast<int>(seconds / 60.0f);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
    return Concat({std::to_string(minutes), ":", s < 10 ? "0" : "", buf});
}

Routine PanelsHandler::CoolDown() {
    GetScene().GetLog().Write("Start Cool Down");
    currentTime = reloadTime;
    if (buttonToDungeon) buttonToDungeon->SetInteractable(false);
    // This flag is false during the count and true once it is over. The previous count left it
    // true, so without this reset the loop would end after one second.
    timerRunning = false;
    if (buttonsToDungeonGroup.size() >= 2) {
        SetActive(buttonsToDungeonGroup[0], false);
        SetActive(buttonsToDungeonGroup[1], true);
    }
    char first[32];
    // The opening text is plain seconds, "60.00" for a reloadTime of 60; one second later the
    // label switches to "0:59".
    std::snprintf(first, sizeof first, "%.2f", static_cast<double>(currentTime));
    if (coolDownText) coolDownText->text = first;
    for (;;) {
        co_await WaitSeconds{1};
        currentTime -= 1;
        if (coolDownText) coolDownText->text = CoolDownLabel(currentTime);
        // Tested after the subtraction, so a reloadTime of 60 takes sixty waits and the label
        // reads "0:00" before the button is freed.
        if (currentTime <= 0) timerRunning = true;
        if (timerRunning) break;
    }
    // An empty handle is what OnFrame and coolDownRunning take to mean that no count is running.
    coolDownCoroutine = {};
    if (buttonToDungeon) buttonToDungeon->SetInteractable(true);
    if (buttonsToDungeonGroup.size() >= 2) {
        SetActive(buttonsToDungeonGroup[0], true);
        SetActive(buttonsToDungeonGroup[1], false);
    }
}

void PanelsHandler::EnableDungeonEnteringPanel() {
    SetActive(dungeonEnteringPanel, true);
    SetActive(loadoutObject, false);
    // DisableDungeonEnteringPanel shrinks the panel to zero, so without this a second entry would
    // show nothing.
    if (dungeonEnteringPanel) dungeonEnteringPanel->SetLocalScale({1, 1, 1});
    StartRoutine(IEEnableDungeonEnteringPanel());
}

// The panel covers the screen for two seconds, then shrinks for one while the fighter already runs
// and the dungeon views have replaced the preview scene.
Routine PanelsHandler::IEEnableDungeonEnteringPanel() {
    if (DungeonManager::Instance) DungeonManager::Instance->SetCharacterOnStart();
    DisablePanelsContainer();
    // The preview's controls (the way in, the item slots) have no place in a run.
    if (RunUnderWay()) DisableDungeonPreviewUI();
    co_await WaitSeconds{2};
    DisableDungeonEnteringPanel();
    if (DungeonCharacter* fighter = DungeonCharacter::Instance) {
        if (fighter->animator) fighter->animator->SetBool("IsDungeonStarted", true);
        fighter->EnableCharacterRun();
    }
    if (SceneObjectsOptimizeHandler* views = SceneObjectsOptimizeHandler::Instance) {
        views->EnableFirstPieces();
        views->DisablePreviewScene();
    }
    // Leaves the one-second shrink time to finish; switching the panel off sooner would cut it
    // short.
    co_await WaitSeconds{1};
    SetActive(dungeonEnteringPanel, false);
}

void PanelsHandler::DisableDungeonEnteringPanel() {
    if (dungeonEnteringPanel) TweenScale(*dungeonEnteringPanel, {0, 0, 0}, 1, Ease::InBack);
}

// During a run the preview is left as it is, since the entering routine hides it; outside a run
// all three groups come back.
void PanelsHandler::HandleDungeonPanelUI() {
    if (RunUnderWay()) {
        SetActive(panelsContainer, false);
        SetActive(dungeonBarsGroup, false);
    } else {
        EnablePanelsContainer();
        SetActive(dungeonPreviewUI, true);
        SetActive(dungeonBarsGroup, true);
    }
}

// Does nothing outside a run. EnablePanelsContainer has no such check and leaves dungeonBarsGroup
// hidden; HandleDungeonPanelUI restores both.
void PanelsHandler::DisablePanelsContainer() {
    if (!RunUnderWay()) return;
    SetActive(panelsContainer, false);
    SetActive(dungeonBarsGroup, false);
}

void PanelsHandler::EnablePanelsContainer() { SetActive(panelsContainer, true); }

void PanelsHandler::DisableDungeonPreviewUI() { SetActive(dungeonPreviewUI, false); }

void PanelsHandler::ResetButtonColorOnDeselect() {
    for (BottomButton* button : bottomButtons)
        if (button) button->ResetColor();
}

void PanelsHandler::Bind(Binder<PanelsHandler> b) {
    b.Field("skillController", &PanelsHandler::skillController);
    b.Field("loadoutController", &PanelsHandler::loadoutController);
    b.Field("panelNameLabel", &PanelsHandler::panelNameLabel);
    b.Field("panelLabelObject", &PanelsHandler::panelLabelObject);
    b.Field("mainCamera", &PanelsHandler::mainCamera);
    b.Field("dungeonCamera", &PanelsHandler::dungeonCamera);
    b.Field("dungeonPreviewUI", &PanelsHandler::dungeonPreviewUI);
    b.Field("dungeonBarsGroup", &PanelsHandler::dungeonBarsGroup);
    b.Field("dungeonEnteringPanel", &PanelsHandler::dungeonEnteringPanel);
    b.Field("panelsContainer", &PanelsHandler::panelsContainer);
    b.Field("loadoutObject", &PanelsHandler::loadoutObject);
    b.ReadOnly("panelNames", &PanelsHandler::panelNames);
    b.ReadOnly("panels", &PanelsHandler::panels);
    b.ReadOnly("bottomButtons", &PanelsHandler::bottomButtons);
    b.Field("buttonToDungeon", &PanelsHandler::buttonToDungeon);
    b.Field("coolDownText", &PanelsHandler::coolDownText);
    b.ReadOnly("buttonsToDungeonGroup", &PanelsHandler::buttonsToDungeonGroup);
    // Read from the handle because timerRunning is false during a count and stays true after it.
    b.Getter("coolDownRunning", [](const PanelsHandler& p) { return Value{!p.coolDownCoroutine.IsNone()}; });
    b.Field("timerRunning", &PanelsHandler::timerRunning);
    b.Field("reloadTime", &PanelsHandler::reloadTime);
    b.Field("currentTime", &PanelsHandler::currentTime);
    b.Field("anvilSound", &PanelsHandler::anvilSound);
    b.Field("tapArea", &PanelsHandler::tapArea);
    b.Field("currentIndex", &PanelsHandler::currentIndex);
    b.Op("OpenPanel", &PanelsHandler::OpenPanel);
    b.Op("ShowPanelName", &PanelsHandler::ShowPanelName);
    b.Op("StartCoolDown", &PanelsHandler::StartCoolDown);
    b.Op("EnableDungeonEnteringPanel", &PanelsHandler::EnableDungeonEnteringPanel);
    b.Op("DisableDungeonEnteringPanel", &PanelsHandler::DisableDungeonEnteringPanel);
    b.Op("HandleDungeonPanelUI", &PanelsHandler::HandleDungeonPanelUI);
    b.Op("DisablePanelsContainer", &PanelsHandler::DisablePanelsContainer);
    b.Op("EnablePanelsContainer", &PanelsHandler::EnablePanelsContainer);
    b.Op("DisableDungeonPreviewUI", &PanelsHandler::DisableDungeonPreviewUI);
    b.Op("ResetButtonColorOnDeselect", &PanelsHandler::ResetButtonColorOnDeselect);
}

}  // namespace anvil::game
