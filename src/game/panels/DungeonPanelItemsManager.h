#pragma once
// The current era's dungeon-upgrade rows.
#include <vector>

#include "engine/scene/Component.h"

namespace anvil::game {

class DungeonPanelItem;

class DungeonPanelItemsManager : public ComponentOf<DungeonPanelItemsManager> {
public:
    static constexpr std::string_view kTypeName = "DungeonPanelItemsManager";
    static inline DungeonPanelItemsManager* Instance = nullptr;

    std::vector<DungeonPanelItem*> panelItemsList;

    void Initialization(const std::vector<DungeonPanelItem*>& rows);
    // The first hidden row is marked as the next to open; its look stays.
    void MakeNextUnknownItemAsUnavailable();

    static void Bind(Binder<DungeonPanelItemsManager> b);
};

}  // namespace anvil::game
