#pragma once
#include "engine/scene/Component.h"

namespace anvil::game {

// Marks the overlay shown while a run starts.
class EnteringDungeonPanel : public ComponentOf<EnteringDungeonPanel> {
public:
    static constexpr std::string_view kTypeName = "EnteringDungeonPanel";
};

}  // namespace anvil::game
