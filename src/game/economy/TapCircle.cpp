/*
 * Creates a tap circle under the pointer and runs its short life. The spawn function converts the
 * pointer position to canvas space and places the clone; the component then grows and fades the
 * object until a routine removes it.
 */
#include "game/economy/TapCircle.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"

namespace anvil::game {

GameObject& SpawnTapCircleAtPointer(Scene& scene, const GameObject& prefab, UiRect& canvas) {
    // Layout is ensured before the canvas frame is read, since the pointer is converted through
    // that frame.
    EnsureLayout(scene);
    const UiFrame frame = FrameOf(canvas.Object());
    const Vec2 canvasPoint = frame.ToCanvas(frame.ToLocal(scene.GetInput().pointer));
    GameObject& circle = scene.Clone(prefab, &canvas.Object());
    circle.SetLocalEuler({0, 0, 0});
    if (auto* rect = circle.GetComponent<UiRect>()) rect->SetCanvasPosition(canvasPoint);
    return circle;
}

void TapCircle::OnCreate() { image = Object().GetComponent<Image>(); }

void TapCircle::OnFirstFrame() {
    scaleTween = TweenScale(Object(), {25, 25, 25}, circleLifeTime);
    if (image) fadeTween = TweenOpacity(image->Object(), 0.0f, circleLifeTime);
    StartRoutine(EndOfLife());
}

Routine TapCircle::EndOfLife() {
    co_await WaitSeconds{circleLifeTime};
    TweenRunner& tweens = TweensOf(Object());
    // Both tweens last as long as the wait, so they may still be running here; they are completed
    // before their target is removed.
    tweens.Complete(scaleTween);
    tweens.Complete(fadeTween);
    GetScene().Remove(Object());
}

void TapCircle::Bind(Binder<TapCircle> b) {
    b.Field("circleLifeTime", &TapCircle::circleLifeTime);
    b.Field("image", &TapCircle::image);
}

}  // namespace anvil::game
