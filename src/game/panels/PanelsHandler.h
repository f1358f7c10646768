#pragma once
// The screen under the forge shows one panel at a time, picked with the
// bottom bar. With each panel go the camera, the forge's tap area and the
// dungeon preview. The dungeon button cools down after each run, and the
// entering sequence takes the player from the preview into a run.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace anvil {
class Label;
class Button;
}  // namespace anvil

namespace anvil::game {

class SkillController;
class LoadoutController;
class BottomButton;
class PanelsStortage;

class PanelsHandler : public ComponentOf<PanelsHandler> {
public:
    static constexpr std::string_view kTypeName = "PanelsHandler";
    static inline PanelsHandler* Instance = nullptr;

    SkillController* skillController = nullptr;
    LoadoutController* loadoutController = nullptr;
    Label* panelNameLabel = nullptr;
    GameObject* panelLabelObject = nullptr;
    GameObject* mainCamera = nullptr;
    GameObject* dungeonCamera = nullptr;
    GameObject* dungeonPreviewUI = nullptr;
    GameObject* dungeonBarsGroup = nullptr;
    GameObject* dungeonEnteringPanel = nullptr;
    GameObject* panelsContainer = nullptr;
    GameObject* loadoutObject = nullptr;
    std::vector<std::string> panelNames;
    std::vector<GameObject*> panels;
    std::vector<BottomButton*> bottomButtons;
    Button* buttonToDungeon = nullptr;
    Label* coolDownText = nullptr;
    std::vector<GameObject*> buttonsToDungeonGroup;  // 0 while open, 1 while cooling down
    RoutineHandle coolDownCoroutine;
    bool timerRunning = false;
    float reloadTime = 60;
    float currentTime = 0;
    GameObject* anvilSound = nullptr;
    GameObject* tapArea = nullptr;
    int32_t currentIndex = 0;

    void OpenPanel(int panelIndex);
    void ShowPanelName(int panelIndex);
    void Initialization(const PanelsStortage& stortage);
    void StartCoolDown();
    void EnableDungeonEnteringPanel();
    void DisableDungeonEnteringPanel();
    void HandleDungeonPanelUI();
    void DisablePanelsContainer();
    void EnablePanelsContainer();
    void DisableDungeonPreviewUI();
    void ResetButtonColorOnDeselect();

    // The label text of `seconds` left: "1:29", "0:09", "0:00".
    static std::string CoolDownLabel(float seconds);

    void OnCreate() override;
    void OnFrame() override;
    static void Bind(Binder<PanelsHandler> b);

private:
    Routine CoolDown();
    Routine IEEnableDungeonEnteringPanel();
    static bool RunUnderWay();
};

}  // namespace anvil::game
