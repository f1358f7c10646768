#pragma once
// The ring that spreads and fades where the finger touched.
#include "engine/scene/Component.h"
#include "engine/tween/TweenRunner.h"

namespace anvil {
class GameObject;
class Image;
class Scene;
class UiRect;
}

namespace anvil::game {

class TapCircle : public ComponentOf<TapCircle> {
public:
    static constexpr std::string_view kTypeName = "TapCircle";
    float circleLifeTime = 0.3f;
    Image* image = nullptr;
    TweenHandle scaleTween;
    TweenHandle fadeTween;

    void OnCreate() override;
    void OnFirstFrame() override;
    static void Bind(Binder<TapCircle> b);

private:
    Routine EndOfLife();
};

// A circle made from `prefab` on `canvas`, where the pointer is.
GameObject& SpawnTapCircleAtPointer(Scene& scene, const GameObject& prefab, UiRect& canvas);

}  // namespace anvil::game
