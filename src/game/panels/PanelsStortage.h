#pragma once
// One era's panels and rows, handed out by the era's set-up.
#include <vector>

#include "engine/scene/Component.h"

namespace anvil::game {

class PanelItem;

class PanelsStortage : public ComponentOf<PanelsStortage> {
public:
    static constexpr std::string_view kTypeName = "PanelsStortage";

    std::vector<GameObject*> panels;
    GameObject* mainRoom = nullptr;
    std::vector<GameObject*> skinsInRoom;
    std::vector<GameObject*> dungeonSkins;
    std::vector<GameObject*> roomObjects;
    std::vector<Component*> workshopPanelItems;     // WorkshopItem rows
    std::vector<PanelItem*> panelItemsList;
    std::vector<Component*> dungeonPanelItemsList;  // DungeonPanelItem rows
    std::vector<Component*> boostersItemPanels;     // BoostersItemPanel rows
    GameObject* transitionPanel = nullptr;
    bool currentEndEra = false;

    static void Bind(Binder<PanelsStortage> b);
};

}  // namespace anvil::game
