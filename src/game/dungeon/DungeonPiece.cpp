#include "game/dungeon/DungeonPiece.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/dungeon/DungeonCharacter.h"

namespace anvil::game {

void DungeonPiece::OnFirstFrame() {
    if (piecesList.empty()) {
        GetScene().GetLog().Write("Floor piece " + Object().Path() + " has no variants to show");
        return;
    }
    int n = GetScene().GetRandom().RandInt(0, static_cast<int>(piecesList.size()));
    if (GameObject* variant = piecesList[static_cast<size_t>(n)]) variant->SetActive(true);
    dungeonCharacter = DungeonCharacter::Instance;
}

void DungeonPiece::OnFixedStep() {
    if (!dungeonCharacter) return;
    Vec3 fighter = dungeonCharacter->Object().Position();
    Vec3 here = Object().Position();
    if (fighter.z > here.z && Length(fighter - here) > 20) GetScene().Remove(Object());
}

void DungeonPiece::Bind(Binder<DungeonPiece> b) {
    b.Field("dungeonCharacter", &DungeonPiece::dungeonCharacter);
    b.Field("piecesList", &DungeonPiece::piecesList);
}

}  // namespace anvil::game
