#pragma once
// Keeps `shown` active exactly while `view` is: interface that belongs to one
// camera's view (the forge's money pop-ups) follows that camera, whichever
// control or routine switches it.
#include "engine/scene/Component.h"

namespace anvil::game {

class ShownWithView : public ComponentOf<ShownWithView> {
public:
    static constexpr std::string_view kTypeName = "ShownWithView";

    GameObject* view = nullptr;
    GameObject* shown = nullptr;

    void OnFrame() override;
    static void Bind(Binder<ShownWithView> b);
};

}  // namespace anvil::game
