#pragma once
// Lays out the corridor of one run before it starts: two waves of enemies
// with the gold chest between them, the boss, the blueprint chest, the floor
// and the end wall, all on the corridor's axis at whole-number z.
#include <vector>

#include "engine/scene/Component.h"
#include "game/dungeon/DungeonLevelSettings.h"

namespace anvil {
class Image;
class Label;
}  // namespace anvil

namespace anvil::game {

class DungeonChest;
class DungeonManager;
class DungeonRewardPanel;

class DungeonBuilder : public ComponentOf<DungeonBuilder> {
public:
    static constexpr std::string_view kTypeName = "DungeonBuilder";
    static inline DungeonBuilder* Instance = nullptr;

    GameObject* piecePrefab = nullptr;
    GameObject* piecesContainer = nullptr;
    int32_t startDungeonPiecesCount = 40;
    GameObject* enemiesContainer = nullptr;
    GameObject* chestPrefab = nullptr;
    GameObject* endWallPrefab = nullptr;
    std::vector<GameObject*> enemyPrefabs;
    Label* levelName = nullptr;
    Image* levelLogo = nullptr;
    std::vector<DungeonLevelSettings> levels;
    GameObject* lastSpawnedPiece = nullptr;
    DungeonLevelSettings currentLevelSettings;
    int32_t lastSpawnedPieceZPos = 0;
    int32_t lastSpawnedEnemyZPos = 0;
    std::vector<GameObject*> enemiesList;
    std::vector<GameObject*> buildedPiecesList;
    DungeonChest* lastChest = nullptr;
    DungeonRewardPanel* rewardPanel = nullptr;
    DungeonManager* dungeonManager = nullptr;
    bool endWallWasSpawned = false;

    void BuildDungeon();
    void ResetDungeon();
    void SpawnPiece();
    void SpawnEnemy(int hpValue, int damageValue, float modelScale, float distanceCoefficient, bool isBoss);
    // The level at `id`, or none when the id lies outside the list.
    const DungeonLevelSettings* LevelAt(int32_t id) const;

    static void Bind(Binder<DungeonBuilder> b);

private:
    void SpawnFirstWaveEnemies();
    void SpawnChestWithGold();
    void SpawnSecondWaveEnemies();
    void SpawnBoss();
    void SpawnChestWithBlueprint();
    void SpawnWave(int count);
    DungeonChest& SpawnChest(int filling, int gold);
    GameObject& PlaceOnFloor(GameObject& prefab, int z);
    // The ids of what the lists hold, to find what is still there.
    std::vector<uint64_t> enemyIds_, pieceIds_;
};

}  // namespace anvil::game
