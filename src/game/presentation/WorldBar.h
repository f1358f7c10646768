#pragma once
// A bar standing in the world (an enemy's health over its head): the fill
// amount of an image on the same object, shown as the width of a solid.
#include "engine/scene/Component.h"

namespace anvil {
class Image;
}

namespace anvil::game {

class WorldBar : public ComponentOf<WorldBar> {
public:
    static constexpr std::string_view kTypeName = "WorldBar";

    Image* source = nullptr;
    GameObject* fill = nullptr;  // a unit-wide solid centred on the bar
    float width = 1;             // of the full bar, in the bar's local units

    void OnFrame() override;
    static void Bind(Binder<WorldBar> b);
};

}  // namespace anvil::game
