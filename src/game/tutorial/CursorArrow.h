#pragma once
// A pointing arrow of the tutorial: plays its animation and stays by what it
// points at, wherever the layout or the camera puts that.
#include <cstdint>

#include "engine/scene/Component.h"

namespace anvil {
class Animator;
}

namespace anvil::game {

// The animation index of an arrow that bobs sideways: it stands right of its target.
constexpr int32_t kArrowSideways = 1;

class CursorArrow : public ComponentOf<CursorArrow> {
public:
    static constexpr std::string_view kTypeName = "CursorArrow";

    Animator* arrowAnimator = nullptr;
    int32_t animationIndex = 0;  // 0 "ArrowCursorAnimation", 1 "ArrowCursorAnimationHorizontal", 2 "ArrowCursorAnimationVertical2"
    GameObject* target = nullptr;  // an interface rect, or an object in the world seen by the active camera

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    static void Bind(Binder<CursorArrow> b);
};

}  // namespace anvil::game
