/*
 * Turns a click on the tap area into a tap circle at the pointer on the bound canvas; the click
 * does nothing unless both the prefab and the canvas are set.
 */
#include "game/dungeon/TapDungeon.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiRect.h"
#include "game/economy/TapCircle.h"

namespace anvil::game {

void TapDungeon::OnPointerClick() {
    if (!tapCirclePrefab || !canvasTransform) return;
    SpawnTapCircleAtPointer(GetScene(), *tapCirclePrefab, *canvasTransform);
}

void TapDungeon::Bind(Binder<TapDungeon> b) {
    b.Field("tapCirclePrefab", &TapDungeon::tapCirclePrefab);
    b.Field("canvasTransform", &TapDungeon::canvasTransform);
    b.Op("OnPointerClick", &TapDungeon::OnPointerClick);
}

}  // namespace anvil::game
