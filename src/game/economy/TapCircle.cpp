#include "game/economy/TapCircle.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace anvil::game {

void TapCircle::OnCreate() { image = Object().GetComponent<Image>(); }

void TapCircle::OnFirstFrame() {
    scaleTween = TweenScale(Object(), {25, 25, 25}, circleLifeTime);
    if (image) fadeTween = TweenOpacity(image->Object(), 0.0f, circleLifeTime);
    StartRoutine(EndOfLife());
}

Routine TapCircle::EndOfLife() {
    co_await WaitSeconds{circleLifeTime};
    TweenRunner& tweens = TweensOf(Object());
    tweens.Complete(scaleTween);
    tweens.Complete(fadeTween);
    GetScene().Remove(Object());
}

void TapCircle::Bind(Binder<TapCircle> b) {
    b.Field("circleLifeTime", &TapCircle::circleLifeTime);
    b.Field("image", &TapCircle::image);
}

}  // namespace anvil::game
