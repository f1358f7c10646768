#include "game/workshop/SceneObjectsOptimizeHandler.h"

#include "engine/scene/GameObject.h"

namespace anvil::game {

namespace {
void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void SceneObjectsOptimizeHandler::OnCreate() { EnableAnvilSceneObjects(); }

void SceneObjectsOptimizeHandler::Initialization(GameObject* newMainRoom) {
    mainRoom = newMainRoom;
    EnableAnvilSceneObjects();
}

// The fighter's run and its animator are switched by the dungeon's own code
// once the run control is in the scene.
void SceneObjectsOptimizeHandler::EnableAnvilSceneObjects() {
    Show(dungeonRoom, false);
    Show(mainRoom, true);
    Show(dungeonCharacterSkins, false);
    Show(anvilCharacter, true);
}

void SceneObjectsOptimizeHandler::EnableDungeonSceneObjects() {
    Show(dungeonRoom, true);
    Show(firstPieces, false);
    Show(dungeonPreviewScene, true);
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
    b.Field("mainRoom", &SceneObjectsOptimizeHandler::mainRoom);
    b.Field("anvilCharacter", &SceneObjectsOptimizeHandler::anvilCharacter);
    b.Field("dungeonCharacterSkins", &SceneObjectsOptimizeHandler::dungeonCharacterSkins);
    b.Op("EnableAnvilSceneObjects", &SceneObjectsOptimizeHandler::EnableAnvilSceneObjects);
    b.Op("EnableDungeonSceneObjects", &SceneObjectsOptimizeHandler::EnableDungeonSceneObjects);
    b.Op("EnableFirstPieces", &SceneObjectsOptimizeHandler::EnableFirstPieces);
    b.Op("DisablePreviewScene", &SceneObjectsOptimizeHandler::DisablePreviewScene);
}

}  // namespace anvil::game
