/*
 * Builds one dungeon level as a line of objects along z: first wave, gold chest, second wave,
 * boss, blueprint chest, then floor pieces. Each spawn adds a random gap to lastSpawnedEnemyZPos,
 * the shared mark that also tells SpawnPiece how far the floor must reach. BuildDungeon resets the
 * marks but removes nothing, so ResetDungeon has to clear an earlier dungeon first. Spawned
 * objects are recorded twice, as pointers and as ids, and removal goes by the ids. A missing chest
 * or enemy template throws, and BuildDungeon logs it and stops.
 */
#include "game/dungeon/DungeonBuilder.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/dungeon/DungeonBoss.h"
#include "game/dungeon/DungeonChest.h"
#include "game/dungeon/DungeonEnemy.h"
#include "game/dungeon/DungeonManager.h"
#include "game/dungeon/DungeonRewardPanel.h"
#include "game/dungeon/EnemyHealthBar.h"
#include "game/dungeon/SkillSlots.h"
#include "game/panels/CraftPanelItemsManager.h"
#include "game/panels/PanelItem.h"
#include "game/workshop/SkinsManager.h"

namespace anvil::game {

namespace {
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

const DungeonLevelSettings* DungeonBuilder::LevelAt(int32_t id) const {
    if (id < 0 || id >= static_cast<int32_t>(levels.size())) return nullptr;
    return &levels[static_cast<size_t>(id)];
}

void DungeonBuilder::BuildDungeon() {
    Log& log = GetScene().GetLog();
    lastChest = nullptr;
    if (levels.empty() || !dungeonManager) {
        log.Write("No dungeon levels to build");
        return;
    }
    // A reference, so the clamped level is written back to the manager: with 3 levels, 7 becomes 2
    // and -1 becomes 0.
    int32_t& id = dungeonManager->currentDungeonLevelId;
    if (!LevelAt(id)) {
        int32_t nearest = std::clamp<int32_t>(id, 0, static_cast<int32_t>(levels.size()) - 1);
        log.Write("Dungeon level " + std::to_string(id) + " is not among the " + std::to_string(levels.size()) +
                  " levels; building level " + std::to_string(nearest));
        id = nearest;
    }
    // A copy of the level, which the spawn methods below read; it has to be set before they run.
    currentLevelSettings = levels[static_cast<size_t>(id)];
    if (levelLogo) levelLogo->picture = currentLevelSettings.levelLogo;
    if (levelName) levelName->text = currentLevelSettings.levelName;

    // Each improvement counts 2 points: 3 of them give 6, and with a maximum of 8 the crystal
    // group still shows.
    int a = 2 * ImprovementCount();
    int maxPoints = MaxImprovementPoints();
    GameObject* crystal = rewardPanel ? rewardPanel->crystalGroup : nullptr;
    Show(crystal, a < maxPoints);
    log.Write(a < maxPoints ? "Crystal Open" : "Crystal Closed");
    // One row still Unknown is enough to show the blueprint group; null rows are passed over, and
    // with no craft manager the group is hidden.
    bool blueprintLeft = false;
    if (CraftPanelItemsManager* craft = CraftPanelItemsManager::Instance)
        for (PanelItem* row : craft->craftPanelItemsList)
            blueprintLeft = blueprintLeft || (row && row->currentState == PanelItemState::Unknown);
    Show(rewardPanel ? rewardPanel->blueprintGroup : nullptr, blueprintLeft);
    log.Write(blueprintLeft ? "Blueprint Closed" : "Blueprint Open");
    log.Write("Value =" + std::to_string(a) + "Max Point =" + std::to_string(maxPoints));

    lastSpawnedPieceZPos = 0;
    lastSpawnedEnemyZPos = 0;
    endWallWasSpawned = false;
    try {
        // The order of these calls is the order along the corridor, as each starts from the mark
        // the last one left.
        SpawnFirstWaveEnemies();
        SpawnChestWithGold();
        SpawnSecondWaveEnemies();
        SpawnBoss();
        SpawnChestWithBlueprint();
    } catch (const std::exception& e) {
        // What was recorded before the failure stays in the lists for ResetDungeon, and no floor
        // is laid.
        log.Write(std::string("The corridor stops here: ") + e.what());
        return;
    }
    for (int i = 0; i < startDungeonPiecesCount + 1; ++i) SpawnPiece();
}

void DungeonBuilder::SpawnWave(int count) {
    Random& random = GetScene().GetRandom();
    const DungeonLevelSettings& l = currentLevelSettings;
    for (int i = 0; i < count; ++i) {
        // Draws come in a fixed order, health, damage, gap, then look, so moving one changes the
        // dungeon a given random sequence yields.
        int health = random.RandInt(l.minEnemiesHealth, l.maxEnemiesHealth);
        int damage = random.RandInt(l.minEnemiesDamage, l.maxEnemiesDamage);
        SpawnEnemy(health, damage, 1.5f, 1.0f, false);
    }
}

void DungeonBuilder::SpawnFirstWaveEnemies() { SpawnWave(currentLevelSettings.firstWaveEnemiesCount); }
void DungeonBuilder::SpawnSecondWaveEnemies() { SpawnWave(currentLevelSettings.secondWaveEnemiesCount); }

DungeonChest& DungeonBuilder::SpawnChest(int filling, int gold) {
    const DungeonLevelSettings& l = currentLevelSettings;
    int gap = GetScene().GetRandom().RandInt(l.minDistanceBetweenEnemies, l.maxDistanceBetweenEnemies);
    int z = lastSpawnedEnemyZPos + gap;
    if (!chestPrefab) throw std::runtime_error("there is no chest template");
    GameObject& chest = GetScene().Clone(*chestPrefab, Vec3{}, Quat{}, piecesContainer);
    auto* component = chest.GetComponent<DungeonChest>();
    if (!component) throw std::runtime_error("the chest template has no DungeonChest");
    buildedPiecesList.push_back(&chest);
    pieceIds_.push_back(chest.Id());
    component->Initialize(static_cast<ChestFilling>(filling), gold);
    chest.SetLocalPosition({0, 0, static_cast<float>(z)});
    // The chest moves the same mark as the enemies, so the next spawn is measured from it and the
    // floor reaches as far as it.
    lastSpawnedEnemyZPos = z;
    return *component;
}

void DungeonBuilder::SpawnChestWithGold() { SpawnChest(static_cast<int>(ChestFilling::Money), currentLevelSettings.firstChestGold); }

void DungeonBuilder::SpawnBoss() {
    const DungeonLevelSettings& l = currentLevelSettings;
    SpawnEnemy(l.bossHealth, l.bossDamage, l.bossScale, 1.5f, true);
    // Read now, because the next chest moves the mark on.
    if (DungeonManager::Instance) DungeonManager::Instance->bossZPosition = static_cast<float>(lastSpawnedEnemyZPos);
}

void DungeonBuilder::SpawnChestWithBlueprint() {
    lastChest = &SpawnChest(static_cast<int>(ChestFilling::BlueprintAndMoney), currentLevelSettings.secondChestGold);
}

void DungeonBuilder::SpawnEnemy(int hpValue, int damageValue, float modelScale, float distanceCoefficient, bool isBoss) {
    Random& random = GetScene().GetRandom();
    const DungeonLevelSettings& l = currentLevelSettings;
    int gap = random.RandInt(l.minDistanceBetweenEnemies, l.maxDistanceBetweenEnemies);
    // The coefficient scales the whole distance from 0, not only the gap: for a boss with the mark
    // at 41 and a gap of 10, 51 * 1.5 = 76.5, cut to 76.
    int z = static_cast<int>(static_cast<float>(lastSpawnedEnemyZPos + gap) * distanceCoefficient);
    GameObject* prefab = nullptr;
    if (isBoss) {
        prefab = l.levelBoss;
    } else {
        // Each enemy look the dungeon upgrades won adds one template to the draw, as far as there are templates.
        const int extra = SkinsManager::Instance ? SkinsManager::Instance->dungeonEnemySkinCount : 0;
        // With maxAllowedEnemySkinIndex 2, 2 extra looks and 4 templates, min(5, 4) = 4 looks are
        // drawn from. The outer max keeps the level's own 3 even when there are only 2 templates,
        // so a draw without a template reaches the throw below instead of being hidden.
        const int looks = std::max(l.maxAllowedEnemySkinIndex + 1, std::min(l.maxAllowedEnemySkinIndex + 1 + extra, static_cast<int>(enemyPrefabs.size())));
        int skin = random.RandInt(0, looks);
        if (skin < 0 || skin >= static_cast<int>(enemyPrefabs.size()))
            throw std::out_of_range("enemy skin " + std::to_string(skin) + " is beyond the " + std::to_string(enemyPrefabs.size()) +
                                    " enemy templates");
        prefab = enemyPrefabs[static_cast<size_t>(skin)];
    }
    if (!prefab) throw std::runtime_error(isBoss ? "the level has no boss template" : "an enemy template is missing");
    GameObject& enemy = GetScene().Clone(*prefab, Vec3{}, Quat::Euler({0, 180, 0}), enemiesContainer);
    auto* component = enemy.GetComponent<DungeonEnemy>();
    auto* health = enemy.GetComponent<EnemyHealthBar>();
    if (!component || !health) throw std::runtime_error("enemy template '" + prefab->Name() + "' lacks DungeonEnemy or EnemyHealthBar");
    component->Initialization();
    // A boss template without DungeonBoss still spawns; it goes without a name, and BossBanner,
    // which looks for that component, does not show for it.
    if (isBoss)
        if (auto* boss = enemy.GetComponent<DungeonBoss>()) boss->Initialize(l.bossName);
    health->InitializeHP(hpValue);
    component->damage = damageValue;
    enemy.SetLocalPosition({0, 0, static_cast<float>(z)});
    enemy.SetLocalScale({modelScale, modelScale, modelScale});
    lastSpawnedEnemyZPos = z;
    enemiesList.push_back(&enemy);
    enemyIds_.push_back(enemy.Id());
}

GameObject& DungeonBuilder::PlaceOnFloor(GameObject& prefab, int z) {
    Vec3 at{0, 0, static_cast<float>(z)};
    // The clone is made at the world point that matches z inside the container, then given z as
    // its local position: in a container shifted 100 along z, 15 is world 115.
    if (piecesContainer) at = piecesContainer->WorldMatrix().TransformPoint(at);
    GameObject& piece = GetScene().Clone(prefab, at, Quat{}, piecesContainer);
    piece.SetLocalPosition({0, 0, static_cast<float>(z)});
    buildedPiecesList.push_back(&piece);
    pieceIds_.push_back(piece.Id());
    lastSpawnedPiece = &piece;
    return piece;
}

void DungeonBuilder::SpawnPiece() {
    // With the last spawn at 12, calls lay floor at 0, 5 and 10, then the end wall at 15; later
    // calls do nothing. Equality still lays floor, so a spawn at exactly 10 has a piece placed at
    // 10.
    if (lastSpawnedPieceZPos <= lastSpawnedEnemyZPos) {
        // The mark does not move without a template, so the end wall is not reached either.
        if (!piecePrefab) return;
        PlaceOnFloor(*piecePrefab, lastSpawnedPieceZPos);
        lastSpawnedPieceZPos += 5;
    } else if (!endWallWasSpawned) {
        if (!endWallPrefab) return;
        PlaceOnFloor(*endWallPrefab, lastSpawnedPieceZPos);
        endWallWasSpawned = true;
    }
}

void DungeonBuilder::ResetDungeon() {
    Scene& scene = GetScene();
    // Objects already gone (dead enemies, passed floor pieces) are skipped:
    // they are looked up by id, never through the pointers they left.
    for (uint64_t id : enemyIds_)
        if (GameObject* o = scene.FindById(id)) scene.Remove(*o);
    for (uint64_t id : pieceIds_)
        if (GameObject* o = scene.FindById(id)) scene.Remove(*o);
    // The pointers may refer to removed objects by now, so they are dropped together with the ids.
    // The z marks and the end wall flag keep their values until BuildDungeon sets them.
    enemiesList.clear();
    buildedPiecesList.clear();
    enemyIds_.clear();
    pieceIds_.clear();
    lastSpawnedPiece = nullptr;
    lastChest = nullptr;
}

void DungeonBuilder::Bind(Binder<DungeonBuilder> b) {
    b.Field("piecePrefab", &DungeonBuilder::piecePrefab);
    b.Field("piecesContainer", &DungeonBuilder::piecesContainer);
    b.Field("startDungeonPiecesCount", &DungeonBuilder::startDungeonPiecesCount);
    b.Field("enemiesContainer", &DungeonBuilder::enemiesContainer);
    b.Field("chestPrefab", &DungeonBuilder::chestPrefab);
    b.Field("endWallPrefab", &DungeonBuilder::endWallPrefab);
    b.Field("enemyPrefabs", &DungeonBuilder::enemyPrefabs);
    b.Field("levelName", &DungeonBuilder::levelName);
    b.Field("levelLogo", &DungeonBuilder::levelLogo);
    // Levels and the two object lists are exposed as counts, not contents.
    b.Getter("levels", [](const DungeonBuilder& d) { return Value{static_cast<int64_t>(d.levels.size())}; });
    b.Field("lastSpawnedPieceZPos", &DungeonBuilder::lastSpawnedPieceZPos);
    b.Field("lastSpawnedEnemyZPos", &DungeonBuilder::lastSpawnedEnemyZPos);
    b.Getter("enemiesList", [](const DungeonBuilder& d) { return Value{static_cast<int64_t>(d.enemiesList.size())}; });
    b.Getter("buildedPiecesList", [](const DungeonBuilder& d) { return Value{static_cast<int64_t>(d.buildedPiecesList.size())}; });
    b.Field("lastChest", &DungeonBuilder::lastChest);
    b.Field("rewardPanel", &DungeonBuilder::rewardPanel);
    b.Field("dungeonManager", &DungeonBuilder::dungeonManager);
    b.Field("endWallWasSpawned", &DungeonBuilder::endWallWasSpawned);
    b.Op("BuildDungeon", &DungeonBuilder::BuildDungeon);
    b.Op("ResetDungeon", &DungeonBuilder::ResetDungeon);
    b.Op("SpawnPiece", &DungeonBuilder::SpawnPiece);
}

}  // namespace anvil::game
