#pragma once
// The ring that spreads and fades where the finger touched.
#include "engine/scene/Component.h"
#include "engine/tween/TweenRunner.h"

namespace anvil {
class Image;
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

}  // namespace anvil::game
