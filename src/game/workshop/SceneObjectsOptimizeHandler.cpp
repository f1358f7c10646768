/*
 * Switches between the forge view and the dungeon view by activating one set of objects and
 * deactivating the other. The forge is shown at creation and again whenever an era hands over its
 * room. The dungeon view has two forms, chosen by whether the dungeon manager reports a started
 * run. Unset references are skipped.
 */
#include "game/workshop/SceneObjectsOptimizeHandler.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "game/dungeon/DungeonCharacter.h"
#include "game/dungeon/DungeonManager.h"

namespace anvil::game {

namespace {
void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SwitchAnimator(DungeonCharacter* fighter, bool on) {
    if (fighter && fighter->animator) fighter->animator->SetEnabled(on);
}
}  // namespace

bool SceneObjectsOptimizeHandler::RunStarted() const { return dungeonManager && dungeonManager->isDungeonStarted; }

void SceneObjectsOptimizeHandler::OnCreate() { EnableAnvilSceneObjects(); }

// Stores the new room and shows it. The former room is not hidden here; EraController switches the
// rooms off before it calls this.
void SceneObjectsOptimizeHandler::Initialization(GameObject* newMainRoom) {
    mainRoom = newMainRoom;
    EnableAnvilSceneObjects();
}

// The character's run is disabled before its animator is switched off, and the animator is left
// alone when no run has started.
void SceneObjectsOptimizeHandler::EnableAnvilSceneObjects() {
    Show(dungeonRoom, false);
    if (dungeonCharacter) dungeonCharacter->DisableCharacterRun();
    if (RunStarted()) SwitchAnimator(dungeonCharacter, false);
    Show(mainRoom, true);
    Show(dungeonCharacterSkins, false);
    Show(anvilCharacter, true);
}

void SceneObjectsOptimizeHandler::EnableDungeonSceneObjects() {
    Show(dungeonRoom, true);
    if (RunStarted()) {
        // The animator comes on before the run is enabled, the reverse of the order used when
        // leaving for the forge.
        SwitchAnimator(dungeonCharacter, true);
        if (dungeonCharacter) dungeonCharacter->EnableCharacterRun();
        Show(dungeonPreviewScene, false);
    } else {
        // Before a run the preview stands in for the first pieces. EnableFirstPieces and
        // DisablePreviewScene each reverse one half of this.
        Show(firstPieces, false);
        Show(dungeonPreviewScene, true);
    }
    Show(dungeonCharacterSkins, true);
    Show(mainRoom, false);
    Show(anvilCharacter, false);
}

void SceneObjectsOptimizeHandler::EnableFirstPieces() { Show(firstPieces, true); }

void SceneObjectsOptimizeHandler::DisablePreviewScene() { Show(dungeonPreviewScene, false); }

void SceneObjectsOptimizeHandler::Bind(Binder<SceneObjectsOptimizeHandler> b) {
    b.Field("firstPieces", &SceneObjectsOptimizeHandler::firstPieces);
    b.Field("dungeonRoom", &SceneObjectsOptimizeHandler::dungeonRoom);
    b.Field("dungeonPreviewScene", &SceneObjectsOptimizeHandler::dungeonPreviewScene);
    b.Field("dungeonCharacter", &SceneObjectsOptimizeHandler::dungeonCharacter);
    b.Field("dungeonManager", &SceneObjectsOptimizeHandler::dungeonManager);
    b.Field("mainRoom", &SceneObjectsOptimizeHandler::mainRoom);
    b.Field("anvilCharacter", &SceneObjectsOptimizeHandler::anvilCharacter);
    b.Field("dungeonCharacterSkins", &SceneObjectsOptimizeHandler::dungeonCharacterSkins);
    b.Op("EnableAnvilSceneObjects", &SceneObjectsOptimizeHandler::EnableAnvilSceneObjects);
    b.Op("EnableDungeonSceneObjects", &SceneObjectsOptimizeHandler::EnableDungeonSceneObjects);
    b.Op("EnableFirstPieces", &SceneObjectsOptimizeHandler::EnableFirstPieces);
    b.Op("DisablePreviewScene", &SceneObjectsOptimizeHandler::DisablePreviewScene);
}

}  // namespace anvil::game
