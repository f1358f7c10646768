#pragma once
// The boss of a level: an enemy with its name over it.
#include <string>

#include "engine/scene/Component.h"

namespace anvil {
class WorldText;
}

namespace anvil::game {

class DungeonBoss : public ComponentOf<DungeonBoss> {
public:
    static constexpr std::string_view kTypeName = "DungeonBoss";
    WorldText* bossName = nullptr;

    void Initialize(const std::string& name);
    static void Bind(Binder<DungeonBoss> b);
};

}  // namespace anvil::game
