#pragma once
// Keeps one of the two views active: the forge (the era's room and the smith
// at the anvil) or the dungeon (its room, the preview before a run, the
// fighter's look).
#include "engine/scene/Component.h"

namespace anvil::game {

class DungeonCharacter;
class DungeonManager;

class SceneObjectsOptimizeHandler : public ComponentOf<SceneObjectsOptimizeHandler> {
public:
    static constexpr std::string_view kTypeName = "SceneObjectsOptimizeHandler";
    static inline SceneObjectsOptimizeHandler* Instance = nullptr;

    GameObject* firstPieces = nullptr;
    GameObject* dungeonRoom = nullptr;
    GameObject* dungeonPreviewScene = nullptr;
    DungeonCharacter* dungeonCharacter = nullptr;
    DungeonManager* dungeonManager = nullptr;
    GameObject* mainRoom = nullptr;
    GameObject* anvilCharacter = nullptr;
    GameObject* dungeonCharacterSkins = nullptr;

    void Initialization(GameObject* newMainRoom);
    void EnableAnvilSceneObjects();
    void EnableDungeonSceneObjects();
    void EnableFirstPieces();
    void DisablePreviewScene();

    void OnCreate() override;
    static void Bind(Binder<SceneObjectsOptimizeHandler> b);

private:
    bool RunStarted() const;
};

}  // namespace anvil::game
