/*
 * Runs the purchase sequence of one era: aim the camera, narrow and widen its view, reveal the
 * object, store that, and offer the transition once the rows are bought. Initialization installs
 * the era's objects and rows, which are paired by index, and brings back what the store remembers.
 * PreUnlock then starts two timed routines side by side, one for the camera and one for the
 * reveal. The camera routine passes from EnterFocus to ReturnFocus through one shared handle, so a
 * new focus can stop either phase. CheckBeforeTransition recounts the bought rows instead of
 * adding to a counter.
 */
#include "game/workshop/WorkshopPanelItemsManager.h"

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/world/Camera.h"
#include "game/persistence/KeyTable.h"
#include "game/workshop/EraController.h"
#include "game/workshop/WorkshopItem.h"

namespace anvil::game {

namespace {
// Written by UnlockObjectWithoutParticles and compared by RestoreRevealedObjects; with a changed
// text, objects revealed in existing saves would stay hidden.
constexpr std::string_view kUnlocked = "unlocked";
}

// Hides the panel until the era is complete, then wires its button. In the closing era the panel
// is hidden too, but its button gets no listener.
void WorkshopPanelItemsManager::OnCreate() {
    if (!transitionPanel) {
        GetScene().GetLog().Write("Transition panel in storage is null");
        return;
    }
    transitionPanel->SetActive(false);
    if (endOfEra) return;
    // The button may sit on a child named "Button" or on the panel itself. The panel is searched
    // when that child is absent, not when the child lacks a Button.
    GameObject* holder = transitionPanel->FindChild("Button");
    transitionButton = holder ? holder->GetComponent<Button>() : transitionPanel->GetComponent<Button>();
    if (transitionButton)
        transitionButton->AddListener([this] {
            // The controller is looked up at the tap, so it may be assigned after this listener is
            // added.
            if (eraController) eraController->TransitionToNewEra();
        });
}

// Objects, rows, panel and end flag must all be set before the last three calls, which read them.
// The count also has to precede the offer, which compares it with the number of rows.
void WorkshopPanelItemsManager::Initialization(const std::vector<GameObject*>& objects,
                                               const std::vector<WorkshopItem*>& newWorkshopPanelItems,
                                               GameObject* newTransitionButton, bool isEnd) {
    currentEraWorkshopObjects = objects;
    transitionPanel = newTransitionButton;
    endOfEra = isEnd;
    workshopPanelItems.clear();
    workshopPanelItems.insert(workshopPanelItems.end(), newWorkshopPanelItems.begin(), newWorkshopPanelItems.end());
    // The count belongs to the era: the rows it loaded bought count at once.
    numberOfOpenPanels = BoughtRows();
    RestoreRevealedObjects();
    OfferTransitionWhenComplete();
}

// A closed panel is the mark of a bought row. Null entries are passed over here but still count in
// the list's size.
int32_t WorkshopPanelItemsManager::BoughtRows() const {
    int32_t bought = 0;
    for (const WorkshopItem* row : workshopPanelItems)
        if (row && !row->panelIsOpen) ++bought;
    return bought;
}

void WorkshopPanelItemsManager::CheckBeforeTransition() {
    // Each row of the installed era counts once, however often it collapses;
    // rows of other eras do not count toward this one.
    numberOfOpenPanels = BoughtRows();
    OfferTransitionWhenComplete();
}

void WorkshopPanelItemsManager::OfferTransitionWhenComplete() {
    // With 5 rows and 4 bought, 4 < 5 returns early; the fifth purchase lets it through. The empty
    // check matters because 0 < 0 is false and an era without rows would otherwise offer its
    // transition.
    if (workshopPanelItems.empty() || numberOfOpenPanels < static_cast<int32_t>(workshopPanelItems.size()) || !transitionPanel)
        return;
    if (endOfEra) {
        GetScene().GetLog().Write("End era");
        return;
    }
    GetScene().GetLog().Write("Open transition");
    transitionPanel->SetActive(true);
}

// Keys end in the object's index, so reordering an era's objects would make old saves reveal
// different ones.
void WorkshopPanelItemsManager::RestoreRevealedObjects() {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    for (size_t i = 0; i < currentEraWorkshopObjects.size(); ++i) {
        if (store->GetString(std::string(keys::kWorkshopGameobject) + std::to_string(i)) != kUnlocked) continue;
        // Sets the state outright where UnlockObjectWithoutParticles toggles it, so an object that
        // is already visible stays visible.
        if (GameObject* object = currentEraWorkshopObjects[i]) object->SetActive(true);
        if (i < workshopPanelItems.size() && workshopPanelItems[i]) workshopPanelItems[i]->ReplaceOldObjects();
    }
}

// Gives null for a negative index, one past the end or an empty slot, and logs the operation's
// name, so callers need only test the pointer.
GameObject* WorkshopPanelItemsManager::ObjectAt(int index, const char* operation) {
    if (index >= 0 && static_cast<size_t>(index) < currentEraWorkshopObjects.size() && currentEraWorkshopObjects[static_cast<size_t>(index)])
        return currentEraWorkshopObjects[static_cast<size_t>(index)];
    GetScene().GetLog().Write(std::string(operation) + ": the era has no room object " + std::to_string(index) + " (it has " +
                              std::to_string(currentEraWorkshopObjects.size()) + ")");
    return nullptr;
}

void WorkshopPanelItemsManager::PreUnlock(int index, float focus) {
    if (GameObject* object = ObjectAt(index, "PreUnlock")) {
        // An object can carry a "FocusPoint" child to aim the camera somewhere other than its own
        // origin.
        GameObject* point = object->FindChild("FocusPoint");
        CameraFocus(point ? *point : *object, focus);
    }
    // Runs beside the focus instead of after it. With the default times the view narrows for 0.5 s
    // and widens for 0.5 s, so the reveal at 1 s falls at about the end of the widening.
    invokeCoroutine = StartRoutine(Unlock(index));
}

// Carries the index across the wait, not the object, so the object is looked up afresh when the
// time is up.
Routine WorkshopPanelItemsManager::Unlock(int index) {
    co_await WaitSeconds{unlockObjectTime};
    UnlockObject(index);
}

void WorkshopPanelItemsManager::UnlockObject(int index) {
    GetScene().GetLog().Write("Unlock");
    GameObject* object = ObjectAt(index, "UnlockObject");
    if (!object) return;
    UnlockObjectWithoutParticles(index);
    // Upright: the burst rises around the object's own up.
    if (appearParticles) GetScene().Clone(*appearParticles, object->Position(), Quat{}, nullptr);
}

// Toggles the object: a second call for the same index hides it again and stores "locked". The
// row's replacement runs in both directions.
void WorkshopPanelItemsManager::UnlockObjectWithoutParticles(int index) {
    GameObject* object = ObjectAt(index, "UnlockObjectWithoutParticles");
    if (!object) return;
    object->SetActive(!object->ActiveSelf());
    if (static_cast<size_t>(index) < workshopPanelItems.size() && workshopPanelItems[static_cast<size_t>(index)])
        workshopPanelItems[static_cast<size_t>(index)]->ReplaceOldObjects();
    // What the next start shows again.
    if (PreferenceStore* store = GetScene().Store())
        store->SetString(std::string(keys::kWorkshopGameobject) + std::to_string(index),
                         object->ActiveSelf() ? std::string(kUnlocked) : std::string("locked"));
}

// Keeps one focus at a time. Without the stop, the earlier routine would go on to ReturnFocus and
// widen the view in the middle of the new focus.
void WorkshopPanelItemsManager::CameraFocus(GameObject& target, float focus) {
    GetScene().GetLog().Write("Camera Focus");
    if (!currentFocusCorutine.IsNone()) StopRoutine(currentFocusCorutine);
    currentFocusCorutine = StartRoutine(EnterFocus(&target, focus));
}

Routine WorkshopPanelItemsManager::EnterFocus(GameObject* target, float focusField) {
    GetScene().GetLog().Write("Enter Focus");
    if (cameraWidth) cameraWidth->SetEnabled(false);
    if (Camera* camera = dungeonCinemaCamera) {
        // Zero means the resting view is not yet known. It is taken once, so a focus that
        // interrupts another does not mistake a half-narrowed view for the resting one: at rest 60
        // and interrupted at 45, the next line but one restarts from 60.
        if (startCameraField == 0) startCameraField = camera->verticalFov;
        camera->lookAt = target;
        camera->verticalFov = startCameraField;
        GameObject& holder = camera->Object();
        TweensOf(holder).TweenFloat(
            holder.Id(), [camera] { return camera->verticalFov; }, [camera](float v) { camera->verticalFov = v; }, focusField,
            timeToReturnFocus);
    }
    // Lasts as long as the tween above. It also runs without a camera, so ReturnFocus still
    // follows and switches the screen fitting back on.
    co_await WaitSeconds{timeToReturnFocus};
    // Replaces the handle of this finishing routine with the next one's, which lets CameraFocus
    // stop the widening as well.
    currentFocusCorutine = StartRoutine(ReturnFocus());
}

Routine WorkshopPanelItemsManager::ReturnFocus() {
    GetScene().GetLog().Write("Return Focus");
    if (Camera* camera = dungeonCinemaCamera) {
        GameObject& holder = camera->Object();
        TweensOf(holder).TweenFloat(
            holder.Id(), [camera] { return camera->verticalFov; }, [camera](float v) { camera->verticalFov = v; },
            startCameraField, timeToReturnFocus);
    }
    co_await WaitSeconds{timeToReturnFocus};
    // The fitting and the resting target come back after the widening has had its full time, not
    // while the view is still changing.
    if (cameraWidth) cameraWidth->SetEnabled(true);
    if (dungeonCinemaCamera) dungeonCinemaCamera->lookAt = calibrationPosition;
    // An empty handle is what focusRunning reports as false and what tells CameraFocus there is
    // nothing to stop.
    currentFocusCorutine = {};
}

void WorkshopPanelItemsManager::Bind(Binder<WorkshopPanelItemsManager> b) {
    b.Field("appearParticles", &WorkshopPanelItemsManager::appearParticles);
    b.Field("eraController", &WorkshopPanelItemsManager::eraController);
    b.Field("currentEraWorkshopObjects", &WorkshopPanelItemsManager::currentEraWorkshopObjects);
    b.Field("workshopPanelItems", &WorkshopPanelItemsManager::workshopPanelItems);
    b.Field("transitionPanel", &WorkshopPanelItemsManager::transitionPanel);
    b.Field("transitionButton", &WorkshopPanelItemsManager::transitionButton);
    b.Field("numberOfOpenPanels", &WorkshopPanelItemsManager::numberOfOpenPanels);
    b.Field("endOfEra", &WorkshopPanelItemsManager::endOfEra);
    // Derived from the handle, so it stays true from the start of the narrowing to the end of the
    // widening.
    b.Getter("focusRunning", [](const WorkshopPanelItemsManager& m) { return Value{!m.currentFocusCorutine.IsNone()}; });
    b.Field("unlockObjectTime", &WorkshopPanelItemsManager::unlockObjectTime);
    b.Field("dungeonCinemaCamera", &WorkshopPanelItemsManager::dungeonCinemaCamera);
    b.Field("calibrationPosition", &WorkshopPanelItemsManager::calibrationPosition);
    b.Field("startCameraField", &WorkshopPanelItemsManager::startCameraField);
    b.Field("timeToReturnFocus", &WorkshopPanelItemsManager::timeToReturnFocus);
    b.Field("cameraWidth", &WorkshopPanelItemsManager::cameraWidth);
    b.Op("CheckBeforeTransition", &WorkshopPanelItemsManager::CheckBeforeTransition);
    // Called by name, this reveals at once, without the camera move and the delay that PreUnlock
    // adds.
    b.Op("UnlockObject", &WorkshopPanelItemsManager::UnlockObject);
    b.Op("UnlockObjectWithoutParticles", &WorkshopPanelItemsManager::UnlockObjectWithoutParticles);
}

}  // namespace anvil::game
