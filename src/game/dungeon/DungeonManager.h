#pragma once
// The dungeon mode: whether a run is under way, which level the next run
// uses (kept in the store), where the fighter and the camera stand for the
// preview and for the start, the run's progress bar and its money tallies.
#include "engine/scene/Component.h"

namespace anvil {
class Image;
}

namespace anvil::game {

class TrackingCamera;

class DungeonManager : public ComponentOf<DungeonManager> {
public:
    static constexpr std::string_view kTypeName = "DungeonManager";
    static inline DungeonManager* Instance = nullptr;

    bool isDungeonStarted = false;
    int32_t currentLevelEarnedMoneyCount = 0;
    int32_t currentChestReward = 0;
    GameObject* dungeonCharacter = nullptr;
    GameObject* dungeonCharacterPreviewPos = nullptr;
    GameObject* dungeonCharacterStartPos = nullptr;
    TrackingCamera* dungeonCamera = nullptr;
    GameObject* dungeonCameraPreviewPos = nullptr;
    GameObject* dungeonCameraStartPos = nullptr;
    Image* progressBarFill = nullptr;
    float bossZPosition = 0;
    GameObject* dungeonFogUI = nullptr;
    GameObject* dungeonProgressBar = nullptr;
    int32_t currentDungeonLevelId = 0;

    void LoadData();
    void SaveData();
    void RemoveData();
    void SetCharacterOnStart();
    void ShowCharacterPreview();
    void UpdateProgressBarValue();

    void OnCreate() override;
    void OnFrame() override;
    static void Bind(Binder<DungeonManager> b);
};

}  // namespace anvil::game
