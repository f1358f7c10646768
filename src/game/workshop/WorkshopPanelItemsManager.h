#pragma once
// The era's room objects and workshop rows. A purchase swings the room camera
// onto the row's object, narrows the view and widens it again, and reveals the
// object with a burst of particles; when every row of the era is bought the
// era's transition panel is offered.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace anvil {
class Button;
class Camera;
}  // namespace anvil

namespace anvil::game {

class WorkshopItem;
class EraController;

class WorkshopPanelItemsManager : public ComponentOf<WorkshopPanelItemsManager> {
public:
    static constexpr std::string_view kTypeName = "WorkshopPanelItemsManager";
    static inline WorkshopPanelItemsManager* Instance = nullptr;

    GameObject* appearParticles = nullptr;
    EraController* eraController = nullptr;
    std::vector<GameObject*> currentEraWorkshopObjects;
    std::vector<WorkshopItem*> workshopPanelItems;
    GameObject* transitionPanel = nullptr;
    Button* transitionButton = nullptr;
    int32_t numberOfOpenPanels = 0;
    bool endOfEra = false;
    RoutineHandle currentFocusCorutine;
    float unlockObjectTime = 1;
    Camera* dungeonCinemaCamera = nullptr;
    GameObject* calibrationPosition = nullptr;
    float startCameraField = 0;
    float timeToReturnFocus = 0.5f;
    Component* cameraWidth = nullptr;  // the screen fitting, off while a focus runs
    RoutineHandle invokeCoroutine;

    void Initialization(const std::vector<GameObject*>& objects, const std::vector<WorkshopItem*>& newWorkshopPanelItems,
                        GameObject* newTransitionButton, bool isEnd);
    void CheckBeforeTransition();
    void PreUnlock(int index, float focus);
    void UnlockObject(int index);
    void UnlockObjectWithoutParticles(int index);
    void CameraFocus(GameObject& target, float focus);

    void OnCreate() override;
    static void Bind(Binder<WorkshopPanelItemsManager> b);

private:
    Routine Unlock(int index);
    Routine EnterFocus(GameObject* target, float focusField);
    Routine ReturnFocus();
    GameObject* ObjectAt(int index, const char* operation);
    // Counts the installed era's rows in their bought form, each once.
    int32_t BoughtRows() const;
    void OfferTransitionWhenComplete();
    // Shows the objects of this era that an earlier run revealed.
    void RestoreRevealedObjects();
};

}  // namespace anvil::game
