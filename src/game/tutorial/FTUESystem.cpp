/*
 * Runs the first-time tutorial as a small state machine over `uiSettings`. Creation hides the
 * tutorial's interface and reads the completion flag; unless that flag is set, progress is wiped
 * and step 0 is shown. From then on OnFrame aims the step's arrow and polls its instruction, and
 * ChangeState moves on when the instruction holds, the main button is tapped or a strike is
 * reported. `currentTrainingNumber` is the step asked for, while `currentUISettings` is the step
 * on show and turns -1 once none runs. The steps must be in `uiSettings` before creation, or none
 * starts.
 */
#include "game/tutorial/FTUESystem.h"

#include "engine/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "game/dungeon/DungeonCharacter.h"
#include "game/dungeon/DungeonRewardPanel.h"
#include "game/economy/MoneyHandler.h"
#include "game/panels/PanelItem.h"
#include "game/panels/PanelsHandler.h"
#include "game/persistence/KeyTable.h"
#include "game/persistence/SaveSystem.h"
#include "game/panels/BottomButton.h"
#include "game/panels/CraftPanelItemsManager.h"
#include "game/progression/DungeonHubManager.h"
#include "game/progression/PanelItemInHub.h"
#include "game/tutorial/CursorArrow.h"
#include "game/tutorial/TutorialContent.h"

namespace anvil::game {

namespace {
// A null reference is skipped, so a scene that leaves some of the tutorial's objects unset still
// runs the rest.
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Switches the component's whole object, not just the component.
template <class C>
void Show(C* c, bool on) {
    if (c) c->Object().SetActive(on);
}
}  // namespace

void FTUESystem::OnCreate() { Initialize(); }

// Everything is hidden before LoadData because LoadData may show step 0; hiding afterwards would
// blank the step just opened.
void FTUESystem::Initialize() {
    Show(mainButton, false);
    Show(mainTitlePanel, false);
    DisableAllSettings();
    LoadData();
}

// Also the reset path: RemoveData comes back here through Initialize, so the run state is cleared
// by hand rather than left to the member defaults.
void FTUESystem::LoadData() {
    PreferenceStore* store = GetScene().Store();
    // Without a store the flag reads as false, so the tutorial runs.
    isTrainingCompleted = store && IntToBool(store->GetInt(FormatKey(keys::kFTUEIsTraining, 0)));
    currentTrainingNumber = 0;
    currentUISettings = -1;
    isActive = false;
    rewardPanelSeen_ = false;
    // The first craft row of the era on show, whichever era that is.
    if (CraftPanelItemsManager* list = CraftPanelItemsManager::Instance; list && !list->craftPanelItemsList.empty())
        firstItem = list->craftPanelItemsList.front();
    // Climbs from the first row through its parents and takes the nearest scroll view, the one
    // instructions 1 and 2 lock. If none is found, `scrollGroup` keeps the value it had.
    for (GameObject* o = firstItem ? &firstItem->Object() : nullptr; o; o = o->Parent())
        if (ScrollView* scroll = o->GetComponent<ScrollView>()) {
            scrollGroup = scroll;
            break;
        }
    // With no steps this returns before the wipe: progress is only removed when there is a
    // tutorial to play.
    if (isTrainingCompleted || uiSettings.empty()) return;
    // The wipe comes before the first step is shown, so step 0 starts from cleared data. The step
    // number is not restored either: a player who quits halfway starts again at step 0.
    if (saveSystem) saveSystem->RemoveDataExceptFTUE();
    CheckTrainingState();
}

// Stores only the completion flag, not the step reached.
void FTUESystem::SaveData() {
    if (PreferenceStore* store = GetScene().Store()) store->SetInt(FormatKey(keys::kFTUEIsTraining, 0), BoolToInt(isTrainingCompleted));
}

// Replays the tutorial without a restart. The flag has to be zeroed before Initialize, which reads
// it back, and time returns to normal speed in case the reset comes during the slowed strike.
void FTUESystem::RemoveData() {
    if (PreferenceStore* store = GetScene().Store()) {
        store->SetInt(FormatKey(keys::kFTUEIsTraining, 0), 0);
        store->SetInt(FormatKey(keys::kFTUETrainingNumber, 0), 0);
    }
    SetTime(1);
    Initialize();
}

// Goes further than RemoveData, which touches two tutorial keys itself and leaves the rest to
// LoadData.
void FTUESystem::DeleteAllPrefs() { DeleteStoreAndRestart(GetScene()); }

void FTUESystem::DisableAllSettings() {
    for (const ViewUI& step : uiSettings) Show(step.group, false);
}

// Null when no step runs or the index is out of range; callers test for it instead of checking the
// index themselves.
const ViewUI* FTUESystem::Current() const {
    if (currentUISettings < 0 || currentUISettings >= static_cast<int32_t>(uiSettings.size())) return nullptr;
    return &uiSettings[static_cast<size_t>(currentUISettings)];
}

// Shows step `currentTrainingNumber` from scratch: the other overlays go off, then button, title
// and entry actions are set from the step's data. It does not test whether the step is done;
// OnFrame does that.
void FTUESystem::CheckTrainingState() {
    const int32_t last = static_cast<int32_t>(uiSettings.size()) - 1;
    if (currentTrainingNumber < 0 || currentTrainingNumber > last) {
        GetScene().GetLog().Write("Tutorial step " + std::to_string(currentTrainingNumber) + " does not exist; showing step 0");
        currentTrainingNumber = 0;
    }
    const ViewUI& step = uiSettings[static_cast<size_t>(currentTrainingNumber)];
    DisableAllSettings();
    Show(step.group, true);
    if (mainButton && step.buttonPositions) {
        Show(mainButton, true);
        // Centres the button on the placeholder's rect: one at x 100 with width 40 puts it at x
        // 120. Both objects need a UiRect, otherwise the button stays where it was.
        if (UiRect* place = step.buttonPositions->GetComponent<UiRect>(); place && mainButton->Object().GetComponent<UiRect>()) {
            const CanvasRect r = place->WorldRect();
            mainButton->Object().GetComponent<UiRect>()->SetCanvasPosition({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        }
        if (!step.customInstruction) {
            // The same button serves many steps, so old listeners go first; otherwise one tap
            // would call ChangeState once for each step shown so far and skip steps. A step with a
            // custom instruction leaves the listeners as they are.
            mainButton->RemoveAllListeners();
            mainButton->AddListener([this] { ChangeState(); });
        }
    } else {
        Show(mainButton, false);
    }
    if (step.titlePanelIsActive && mainTitlePanel) {
        Show(mainTitlePanel, true);
        if (mainTitles) mainTitles->text = step.titlesText;
        if (UiRect* rect = mainTitlePanel->Object().GetComponent<UiRect>()) rect->SetSize(step.titlePanelRectTransform);
    } else {
        Show(mainTitlePanel, false);
    }
    // Set before CheckCurrentInstruction, which finds its step through Current() and would
    // otherwise act on the previous one.
    currentUISettings = currentTrainingNumber;
    CheckCurrentInstruction();
    // The last step is reached once everything it teaches is done: from here a
    // crash or a quit must not cost the player the progress the next start would wipe.
    if (currentTrainingNumber == last) {
        // `currentUISettings` still names the last step here, so OnFrame keeps running it although
        // the flag is already set. That is why the checks for a finished tutorial test both
        // values.
        isTrainingCompleted = true;
        SaveData();
    }
}

// One-time actions on entering a step, in contrast to InstructionHolds, which runs every frame.
void FTUESystem::CheckCurrentInstruction() {
    const ViewUI* step = Current();
    if (step && step->instructionNumber == 1 && moneyHandler) moneyHandler->moneyPerSecond = moneyPerSec;
    // The weapon to select is on the weapons page, whichever page the hub last showed.
    if (step && step->instructionNumber == 4 && dungeonHubManager && dungeonHubManager->currentIndex != kWeaponsPage)
        dungeonHubManager->OpenPanel(kWeaponsPage);
}

// The single way forward. With 9 steps, going from 7 to 8 shows the last one; the next call makes
// the number 9, past the end, and closes the tutorial.
void FTUESystem::ChangeState() {
    if (currentUISettings < 0) return;  // completed: a stray tap on a hidden button changes nothing
    currentTrainingNumber += 1;
    if (currentTrainingNumber > static_cast<int32_t>(uiSettings.size()) - 1) {
        DisableAllSettings();
        GetScene().GetLog().Write("Training Is Lost");
        currentUISettings = -1;
        Show(mainButton, false);
        Show(mainTitlePanel, false);
        // Undoes what the instructions did along the way: the scroll lock of 1 and 2 and the
        // hidden armour entry of 3 and 4. A new instruction that locks or hides something needs
        // its release here too.
        if (scrollGroup) scrollGroup->verticalLocked = false;
        Show(armorButton, true);
        Show(armorText, true);
        isTrainingCompleted = true;
        SaveData();
        EnableButtomButtons();
        return;
    }
    SaveData();
    CheckTrainingState();
}

// The fixed step shrinks with the scale: at 0.1 it is 0.002, so a real second still holds 50 fixed
// steps and slow motion stays smooth.
void FTUESystem::SetTime(float scale) {
    Time& time = GetScene().GetTime();
    time.timeScale = scale;
    time.fixedDeltaTime = scale * kFixedStepAtScaleOne;
}

// Called on a strike. Strikes outside instruction 7 are ignored, so ordinary fights neither change
// the time scale nor advance the tutorial.
void FTUESystem::ResetTimeScaleOnHit() {
    const ViewUI* step = Current();
    if (!step || step->instructionNumber != 7) return;
    GetScene().GetLog().Write("Play Time");
    SetTime(1);
    ChangeState();
}

void FTUESystem::DisableButtomButtons() {
    // Does nothing once the tutorial is over, so a late call cannot lock the bar with no step left
    // to free it.
    if (isTrainingCompleted && currentUISettings < 0) return;
    for (Button* b : boottomButtonsList)
        if (b) b->SetInteractable(false);
}

void FTUESystem::EnableButtomButtons() {
    for (Button* b : boottomButtonsList)
        if (b) b->SetInteractable(true);
}

void FTUESystem::FirstInitialization() {
    if (!moneyHandler) return;
    moneyHandler->moneyPerSecond = 0;
    moneyHandler->moneyCount = 0;
}

// Brings back a player who has wandered to another panel. The result tells the caller that a
// return was needed in this frame.
bool FTUESystem::ReturnToTheDungeonPanel() {
    constexpr int32_t kDungeonPanel = 2;
    if (!panelsHandler || panelsHandler->currentIndex == kDungeonPanel) return false;
    // Through the bottom bar's own button, so the dungeon's view, the title and
    // the button's highlight come back with the panel.
    if (boottomButtonsList.size() > kDungeonPanel && boottomButtonsList[kDungeonPanel]) boottomButtonsList[kDungeonPanel]->Press();
    // Fallback for when the bar has no such button or pressing it did not open the panel.
    if (panelsHandler->currentIndex != kDungeonPanel) panelsHandler->OpenPanel(kDungeonPanel);
    return true;
}

// Tells whether the running step is done. Some cases also reapply a lock or reopen a panel on each
// call, so it is meant for the frame loop and is no plain query.
bool FTUESystem::InstructionHolds(int32_t number) {
    switch (number) {
        case 1:
            if (scrollGroup) scrollGroup->verticalLocked = true;
            return moneyHandler && moneyHandler->moneyCount >= moneyPurpose;
        case 2:
            if (scrollGroup) scrollGroup->verticalLocked = true;
            return firstItem && firstItem->currentState == PanelItemState::Collapsed;
        case 3:
            Show(armorButton, false);
            Show(armorText, false);
            return panelsHandler && panelsHandler->currentIndex == 2;
        case 4:
            // The weapons page is reopened only in the frame the player is brought back, so
            // browsing other hub pages while on the dungeon panel is not interrupted.
            if (ReturnToTheDungeonPanel() && dungeonHubManager && dungeonHubManager->currentIndex != kWeaponsPage)
                dungeonHubManager->OpenPanel(kWeaponsPage);
            Show(armorButton, false);
            Show(armorText, false);
            return dungeonHubManager && dungeonHubManager->weaponActivatePanel;
        case 5:
            ReturnToTheDungeonPanel();
            return dungeonHubManager && dungeonHubManager->currentIndex == 3;
        case 6:
            // `isActive` lets the slowdown start once; instruction 8 clears it when the reward is
            // shown.
            if (dungeonCharacter && dungeonCharacter->canAttack && !isActive) {
                isActive = true;
                SetTime(kSlowTimeScale);
                GetScene().GetLog().Write("Stop Time");
                return true;
            }
            return false;
        case 7: return false;  // the strike calls ResetTimeScaleOnHit
        case 8: {
            // The panel's own flag is up while it is closed; what counts is the panel being shown.
            const bool shown = rewardPanel && rewardPanel->panel && rewardPanel->panel->ActiveInHierarchy();
            if (!shown) return false;
            isActive = false;
            return true;
        }
        // Number 0 and those above 8 land here, so such a step needs a main button to move on.
        default: return false;  // the main button
    }
}

// Looked up anew each frame, since rows and buttons can change. Null makes the arrow hide its
// shapes.
GameObject* FTUESystem::ArrowTarget(int32_t target) const {
    switch (static_cast<TutorialTarget>(target)) {
        case TutorialTarget::Customer: return customerHead;
        case TutorialTarget::FirstRowBuy: return firstItem ? firstItem->buyButton : nullptr;
        case TutorialTarget::DungeonButton:
            return panelsHandler && panelsHandler->bottomButtons.size() > 2 && panelsHandler->bottomButtons[2]
                       ? &panelsHandler->bottomButtons[2]->Object()
                       : nullptr;
        case TutorialTarget::FirstWeapon: {
            if (!dungeonHubManager || !dungeonHubManager->weaponContent || dungeonHubManager->weaponContent->Children().empty()) return nullptr;
            // The row's button that is showing: the one to tap.
            GameObject* row = dungeonHubManager->weaponContent->Children().front().get();
            if (const PanelItemInHub* item = row->GetComponent<PanelItemInHub>())
                for (const Button* button : {item->selectedWeaponButton, item->buyButtonComponent})
                    if (button && button->Object().ActiveInHierarchy()) return &button->Object();
            return row;
        }
        case TutorialTarget::EnterButton: return panelsHandler && panelsHandler->buttonToDungeon ? &panelsHandler->buttonToDungeon->Object() : nullptr;
        case TutorialTarget::TapArea: return dungeonTapArea;
        case TutorialTarget::CollectButton: return collectButton;
        case TutorialTarget::None: break;
    }
    return nullptr;
}

void FTUESystem::OnFrame() {
    if (isTrainingCompleted && currentUISettings < 0) return;
    const ViewUI* step = Current();
    // Aimed before the instruction is tested, because ChangeState may replace the step.
    if (step && step->arrow) step->arrow->target = ArrowTarget(step->arrowTarget);
    if (step && InstructionHolds(step->instructionNumber)) ChangeState();
}

// `uiSettings` has no entry here, so the steps have to be filled in by code.
void FTUESystem::Bind(Binder<FTUESystem> b) {
    b.Field("moneyHandler", &FTUESystem::moneyHandler);
    b.Field("ftueTransform", &FTUESystem::ftueTransform);
    b.Field("mainButton", &FTUESystem::mainButton);
    b.Field("mainTitlePanel", &FTUESystem::mainTitlePanel);
    b.Field("mainTitles", &FTUESystem::mainTitles);
    b.Field("isTrainingCompleted", &FTUESystem::isTrainingCompleted);
    b.Field("currentTrainingNumber", &FTUESystem::currentTrainingNumber);
    b.Field("boottomButtonsList", &FTUESystem::boottomButtonsList);
    b.Field("currentUISettings", &FTUESystem::currentUISettings);
    b.Field("saveSystem", &FTUESystem::saveSystem);
    b.Field("moneyPerSec", &FTUESystem::moneyPerSec);
    b.Field("moneyPurpose", &FTUESystem::moneyPurpose);
    b.Field("scrollGroup", &FTUESystem::scrollGroup);
    b.Field("firstItem", &FTUESystem::firstItem);
    b.Field("panelsHandler", &FTUESystem::panelsHandler);
    b.Field("armorButton", &FTUESystem::armorButton);
    b.Field("armorText", &FTUESystem::armorText);
    b.Field("dungeonHubManager", &FTUESystem::dungeonHubManager);
    b.Field("dungeonCharacter", &FTUESystem::dungeonCharacter);
    b.Field("rewardPanel", &FTUESystem::rewardPanel);
    b.Field("isActive", &FTUESystem::isActive);
    b.Field("dungeonTapArea", &FTUESystem::dungeonTapArea);
    b.Field("collectButton", &FTUESystem::collectButton);
    b.Field("customerHead", &FTUESystem::customerHead);
    b.Op("ChangeState", &FTUESystem::ChangeState);
    b.Op("CheckTrainingState", &FTUESystem::CheckTrainingState);
    b.Op("ResetTimeScaleOnHit", &FTUESystem::ResetTimeScaleOnHit);
    b.Op("DisableButtomButtons", &FTUESystem::DisableButtomButtons);
    b.Op("EnableButtomButtons", &FTUESystem::EnableButtomButtons);
    b.Op("FirstInitialization", &FTUESystem::FirstInitialization);
    b.Op("DisableAllSettings", &FTUESystem::DisableAllSettings);
    b.Op("RemoveData", &FTUESystem::RemoveData);
    b.Op("DeleteAllPrefs", &FTUESystem::DeleteAllPrefs);
}

}  // namespace anvil::game
