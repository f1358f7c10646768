#include "game/dungeon/TapDungeon.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiRect.h"

namespace anvil::game {

void TapDungeon::OnPointerClick() {
    if (!tapCirclePrefab || !canvasTransform) return;
    Vec2 pointer = GetScene().GetInput().pointer;
    Vec2 local = canvasTransform->CanvasToLocal(pointer);
    Vec2 canvasPoint = canvasTransform->LocalToCanvas(local);
    GameObject& circle = GetScene().Clone(*tapCirclePrefab, &canvasTransform->Object());
    circle.SetLocalEuler({0, 0, 0});
    if (auto* rect = circle.GetComponent<UiRect>()) rect->SetCanvasPosition(canvasPoint);
}

void TapDungeon::Bind(Binder<TapDungeon> b) {
    b.Field("tapCirclePrefab", &TapDungeon::tapCirclePrefab);
    b.Field("canvasTransform", &TapDungeon::canvasTransform);
    b.Op("OnPointerClick", &TapDungeon::OnPointerClick);
}

}  // namespace anvil::game
