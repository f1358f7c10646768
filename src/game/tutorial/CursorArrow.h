#pragma once
// A pointing arrow of the tutorial: plays its animation and stays over what it
// points at, wherever the layout puts that.
#include <cstdint>

#include "engine/scene/Component.h"

namespace anvil {
class Animator;
}

namespace anvil::game {

class CursorArrow : public ComponentOf<CursorArrow> {
public:
    static constexpr std::string_view kTypeName = "CursorArrow";

    Animator* arrowAnimator = nullptr;
    int32_t animationIndex = 0;  // 0 "ArrowCursorAnimation", 1 "ArrowCursorAnimationHorizontal", 2 "ArrowCursorAnimationVertical2"
    GameObject* target = nullptr;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    static void Bind(Binder<CursorArrow> b);
};

}  // namespace anvil::game
