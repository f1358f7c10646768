/*
 * Switches the dungeon between preview and run, and keeps the level id in step with the store. The
 * id is loaded on creation; whoever changes it must call SaveData for it to last.
 * SetCharacterOnStart raises isDungeonStarted, which blocks the preview until the flag is cleared,
 * as the reward panel does at the end of a run. The progress bar is recomputed every frame from
 * the fighter's z and bossZPosition.
 */
#include "game/dungeon/DungeonManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "game/dungeon/DungeonCharacter.h"
#include "game/dungeon/TrackingCamera.h"
#include "game/persistence/KeyTable.h"

namespace anvil::game {

namespace {
// Loading, saving and removing all build the key here, so they cannot drift apart.
std::string LevelKey() { return FormatKey(keys::kDungeonManagerLevel, 0); }

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Without a marker the object keeps its position but still takes the rotation.
void Place(GameObject* object, GameObject* marker, Vec3 euler) {
    if (!object) return;
    if (marker) object->SetPosition(marker->Position());
    object->SetEuler(euler);
}
}  // namespace

void DungeonManager::OnCreate() { LoadData(); }

void DungeonManager::OnFrame() { UpdateProgressBarValue(); }

// With no store the id keeps the value it has; with a store but no saved entry it becomes 0, the
// first level.
void DungeonManager::LoadData() {
    if (PreferenceStore* store = GetScene().Store()) currentDungeonLevelId = store->GetInt(LevelKey(), 0);
}

void DungeonManager::SaveData() {
    if (PreferenceStore* store = GetScene().Store()) store->SetInt(LevelKey(), currentDungeonLevelId);
    GetScene().GetLog().Write("Save Dungeon Data =  Level ID =" + std::to_string(currentDungeonLevelId));
}

// Writes 0 rather than deleting the entry, which LoadData reads the same way as a missing one. The
// id in memory is reset too, so a later SaveData does not bring the old level back.
void DungeonManager::RemoveData() {
    if (PreferenceStore* store = GetScene().Store()) store->SetInt(LevelKey(), 0);
    currentDungeonLevelId = 0;
}

void DungeonManager::SetCharacterOnStart() {
    Place(dungeonCharacter, dungeonCharacterStartPos, {0, 0, 0});
    // A missing camera is passed as null, which Place ignores, so its object is never taken from a
    // null pointer.
    Place(dungeonCamera ? &dungeonCamera->Object() : nullptr, dungeonCameraStartPos, {32, 0, 0});
    if (dungeonCamera) dungeonCamera->targetDistance = 17;
    isDungeonStarted = true;
    Show(dungeonProgressBar, true);
    Show(dungeonFogUI, true);
}

void DungeonManager::ShowCharacterPreview() {
    // Moving the fighter back to the preview spot during a run would break the run off, so the
    // call does nothing then.
    if (isDungeonStarted) return;
    Place(dungeonCharacter, dungeonCharacterPreviewPos, {0, -90, 0});
    Place(dungeonCamera ? &dungeonCamera->Object() : nullptr, dungeonCameraPreviewPos, {7, 90, 0});
    if (dungeonCamera) dungeonCamera->targetDistance = 0;
    Show(dungeonProgressBar, false);
    Show(dungeonFogUI, false);
}

void DungeonManager::UpdateProgressBarValue() {
    // A bossZPosition of 0 means there is no run to measure, and the bar keeps its last fill.
    if (bossZPosition == 0 || !progressBarFill || !DungeonCharacter::Instance) return;
    float z = DungeonCharacter::Instance->Object().Position().z;
    // The way is measured from z = -6.5, with a head start of 0.05. With the boss at 93.5, a
    // fighter at -6.5 gives 0.05, at 43.5 gives 0.55, and from 88.5 on the bar is full, a little
    // before the boss.
    float fill = (z + 6.5f) / (bossZPosition + 6.5f) + 0.05f;
    progressBarFill->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

void DungeonManager::Bind(Binder<DungeonManager> b) {
    b.Field("isDungeonStarted", &DungeonManager::isDungeonStarted);
    b.Field("currentLevelEarnedMoneyCount", &DungeonManager::currentLevelEarnedMoneyCount);
    b.Field("currentChestReward", &DungeonManager::currentChestReward);
    b.Field("dungeonCharacter", &DungeonManager::dungeonCharacter);
    b.Field("dungeonCharacterPreviewPos", &DungeonManager::dungeonCharacterPreviewPos);
    b.Field("dungeonCharacterStartPos", &DungeonManager::dungeonCharacterStartPos);
    b.Field("dungeonCamera", &DungeonManager::dungeonCamera);
    b.Field("dungeonCameraPreviewPos", &DungeonManager::dungeonCameraPreviewPos);
    b.Field("dungeonCameraStartPos", &DungeonManager::dungeonCameraStartPos);
    b.Field("progressBarFill", &DungeonManager::progressBarFill);
    b.Field("bossZPosition", &DungeonManager::bossZPosition);
    b.Field("dungeonFogUI", &DungeonManager::dungeonFogUI);
    b.Field("dungeonProgressBar", &DungeonManager::dungeonProgressBar);
    b.Field("currentDungeonLevelId", &DungeonManager::currentDungeonLevelId);
    b.Op("LoadData", &DungeonManager::LoadData);
    b.Op("SaveData", &DungeonManager::SaveData);
    b.Op("RemoveData", &DungeonManager::RemoveData);
    b.Op("SetCharacterOnStart", &DungeonManager::SetCharacterOnStart);
    b.Op("ShowCharacterPreview", &DungeonManager::ShowCharacterPreview);
    b.Op("UpdateProgressBarValue", &DungeonManager::UpdateProgressBarValue);
}

}  // namespace anvil::game
