/*
 * Gives each floor piece a random look on its first frame and later clears away the pieces behind
 * the fighter. OnFirstFrame sets watching_, without which RemovePassed leaves a piece alone.
 * RemovePassed keeps its state in the caller's Walk, so a step in which nothing changed costs a
 * few comparisons instead of a pass over the pieces.
 */
#include "game/dungeon/DungeonPiece.h"

#include <cstring>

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
    // Only the pick is switched on and the rest are not switched off, so variants must start
    // inactive.
    int n = GetScene().GetRandom().RandInt(0, static_cast<int>(piecesList.size()));
    if (GameObject* variant = piecesList[static_cast<size_t>(n)]) variant->SetActive(true);
    dungeonCharacter = DungeonCharacter::Instance;
    watching_ = true;
}

void DungeonPiece::RemovePassed(const DungeonCharacter& fighter, Walk& walk) {
    Scene& scene = fighter.GetScene();
    if (!walk.active) {
        const void* const pieces[] = {Tag()};
        walk.active = &scene.ActiveOfClasses(pieces);
    }
    const Vec3 at = fighter.Object().Position();
    if (walk.settled && walk.structure == scene.StructureVersion() && walk.count == walk.active->size() &&
        std::memcmp(&walk.fighterAt, &at, sizeof at) == 0)
        return;
    // Taken before the loop, so changes caused by its own removals still show up as a difference
    // at the next call.
    walk.structure = scene.StructureVersion();
    walk.count = walk.active->size();
    walk.fighterAt = at;
    walk.settled = true;
    const DungeonCharacter* watched = &fighter;
    Vec3 watchedAt = at;
    for (Component* c : *walk.active) {
        auto& piece = *static_cast<DungeonPiece*>(c);
        // The saved position covers this fighter only; a piece that follows another one, or none
        // yet, forces a new walk next time.
        if (!piece.watching_ || piece.dungeonCharacter != &fighter) walk.settled = false;
        if (!piece.watching_ || !piece.dungeonCharacter) continue;
        if (piece.dungeonCharacter != watched) {
            watched = piece.dungeonCharacter;
            watchedAt = watched->Object().Position();
        }
        const Vec3 here = piece.Object().Position();
        // With the fighter at z = 50 on the same line, a piece at 28 goes, while one at 72 is
        // equally far but ahead and stays.
        if (watchedAt.z > here.z && Length(watchedAt - here) > 20) scene.Remove(piece.Object());
    }
}

void DungeonPiece::Bind(Binder<DungeonPiece> b) {
    b.Field("dungeonCharacter", &DungeonPiece::dungeonCharacter);
    b.Field("piecesList", &DungeonPiece::piecesList);
}

}  // namespace anvil::game
