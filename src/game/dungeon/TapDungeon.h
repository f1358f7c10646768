#pragma once
// The dungeon's tap area: every tap draws a tap circle where it landed.
#include "engine/scene/Component.h"

namespace anvil {
class UiRect;
}

namespace anvil::game {

class TapDungeon : public ComponentOf<TapDungeon> {
public:
    static constexpr std::string_view kTypeName = "TapDungeon";

    GameObject* tapCirclePrefab = nullptr;
    UiRect* canvasTransform = nullptr;

    // The tap: bound to the tap area's button.
    void OnPointerClick();
    static void Bind(Binder<TapDungeon> b);
};

}  // namespace anvil::game
