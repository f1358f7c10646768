#pragma once
// The first-time tutorial: a list of steps, each showing its overlay, title
// and main button and waiting for what its instruction number names. Until
// it is completed every start wipes the progress and begins at step 0.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/tutorial/ViewUI.h"

namespace anvil {
class Button;
class Image;
class Label;
class ScrollView;
class UiRect;
}  // namespace anvil

namespace anvil::game {

class MoneyHandler;
class SaveSystem;
class PanelItem;
class PanelsHandler;
class DungeonHubManager;
class DungeonCharacter;
class DungeonRewardPanel;

class FTUESystem : public ComponentOf<FTUESystem> {
public:
    static constexpr std::string_view kTypeName = "FTUESystem";
    static inline FTUESystem* trainingSystem = nullptr;
    static constexpr auto kSlot = &FTUESystem::trainingSystem;
    static constexpr float kSlowTimeScale = 0.1f;
    static constexpr float kFixedStepAtScaleOne = 0.02f;

    MoneyHandler* moneyHandler = nullptr;
    GameObject* ftueTransform = nullptr;
    Button* mainButton = nullptr;
    Image* mainTitlePanel = nullptr;
    Label* mainTitles = nullptr;
    std::vector<ViewUI> uiSettings;
    bool isTrainingCompleted = false;
    int32_t currentTrainingNumber = 0;
    std::vector<Button*> boottomButtonsList;
    int32_t currentUISettings = -1;  // index into uiSettings; -1 when no step runs
    SaveSystem* saveSystem = nullptr;
    int32_t moneyPerSec = 10;
    int32_t moneyPurpose = 1500;
    ScrollView* scrollGroup = nullptr;
    PanelItem* firstItem = nullptr;
    PanelsHandler* panelsHandler = nullptr;
    Image* armorButton = nullptr;
    Label* armorText = nullptr;
    DungeonHubManager* dungeonHubManager = nullptr;
    DungeonCharacter* dungeonCharacter = nullptr;
    DungeonRewardPanel* rewardPanel = nullptr;
    bool isActive = false;
    GameObject* dungeonTapArea = nullptr;   // where the strike is tapped
    GameObject* collectButton = nullptr;    // the reward panel's
    GameObject* customerHead = nullptr;     // in the room: what the first arrow points at

    void ChangeState();
    void CheckTrainingState();
    void CheckCurrentInstruction();
    void ResetTimeScaleOnHit();
    void DisableButtomButtons();
    void EnableButtomButtons();
    void FirstInitialization();
    void DisableAllSettings();
    void SaveData();
    void LoadData();
    void RemoveData();
    void DeleteAllPrefs();

    void OnCreate() override;
    void OnFrame() override;
    static void Bind(Binder<FTUESystem> b);

private:
    void Initialize();
    bool InstructionHolds(int32_t number);
    bool ReturnToTheDungeonPanel();  // false when the dungeon panel is already open
    void SetTime(float scale);
    const ViewUI* Current() const;
    GameObject* ArrowTarget(int32_t target) const;
    bool rewardPanelSeen_ = false;
};

}  // namespace anvil::game
