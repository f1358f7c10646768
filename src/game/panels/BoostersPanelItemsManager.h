#pragma once
// The booster rows: position k holds the row of booster k (0 gold, 1 speed, 2 strength).
#include <vector>

#include "engine/scene/Component.h"

namespace anvil::game {

class BoostersItemPanel;

class BoostersPanelItemsManager : public ComponentOf<BoostersPanelItemsManager> {
public:
    static constexpr std::string_view kTypeName = "BoostersPanelItemsManager";
    static inline BoostersPanelItemsManager* Instance = nullptr;

    std::vector<BoostersItemPanel*> panelItemsList;

    void Initialization(const std::vector<BoostersItemPanel*>& rows);
    // The first hidden row is marked as the next to open; its look stays.
    void MakeNextUnknownItemAsUnavailable();

    static void Bind(Binder<BoostersPanelItemsManager> b);
};

}  // namespace anvil::game
