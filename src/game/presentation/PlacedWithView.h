#pragma once
// Moves `moved` to (viewX, viewY) while `view` is active and `unless` is not,
// and back to (restX, restY) otherwise: a card that would cover one view's
// interface finds room elsewhere in it.
#include "engine/scene/Component.h"

namespace anvil::game {

class PlacedWithView : public ComponentOf<PlacedWithView> {
public:
    static constexpr std::string_view kTypeName = "PlacedWithView";

    GameObject* view = nullptr;
    GameObject* unless = nullptr;
    GameObject* moved = nullptr;
    float restX = 0, restY = 0;
    float viewX = 0, viewY = 0;

    void OnFrame() override;
    static void Bind(Binder<PlacedWithView> b);
};

}  // namespace anvil::game
