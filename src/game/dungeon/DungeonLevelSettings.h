#pragma once
// One dungeon level as authored in content/dungeon.json. The builder's list
// holds one per level; the scene builder points `levelBoss` and `levelLogo`
// at the boss template and the picture the content names.
#include <cstdint>
#include <string>

namespace anvil {
class GameObject;
struct Picture;
}  // namespace anvil

namespace anvil::game {

struct DungeonLevelSettings {
    int32_t index = 0;
    int32_t minGoldPerEnemy = 0;
    int32_t maxGoldPerEnemy = 0;
    int32_t firstChestGold = 0;
    int32_t secondChestGold = 0;
    std::string levelName;
    const Picture* levelLogo = nullptr;
    int32_t minEnemiesHealth = 0;
    int32_t maxEnemiesHealth = 0;
    int32_t minEnemiesDamage = 0;
    int32_t maxEnemiesDamage = 0;
    int32_t maxAllowedEnemySkinIndex = 0;
    int32_t firstWaveEnemiesCount = 0;
    int32_t secondWaveEnemiesCount = 0;
    int32_t minDistanceBetweenEnemies = 5;
    int32_t maxDistanceBetweenEnemies = 10;
    GameObject* levelBoss = nullptr;
    std::string bossName;
    int32_t bossHealth = 12;
    float bossScale = 3;
    int32_t bossDamage = 0;

    // What the content names; the scene builder resolves them.
    std::string logoPicture;
    std::string bossFigure;
};

}  // namespace anvil::game
