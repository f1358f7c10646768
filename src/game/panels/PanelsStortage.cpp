/*
 * Registers one era's panels, rooms and rows with the binder, the lists as read-only and the rest
 * as plain fields. PanelsHandler takes a copy of panels, so a later change to that list reaches it
 * only through another Initialization call.
 */
#include "game/panels/PanelsStortage.h"

#include "engine/scene/GameObject.h"
#include "game/panels/PanelItem.h"

namespace anvil::game {

void PanelsStortage::Bind(Binder<PanelsStortage> b) {
    b.ReadOnly("panels", &PanelsStortage::panels);
    b.Field("mainRoom", &PanelsStortage::mainRoom);
    b.ReadOnly("skinsInRoom", &PanelsStortage::skinsInRoom);
    b.ReadOnly("dungeonSkins", &PanelsStortage::dungeonSkins);
    b.ReadOnly("roomObjects", &PanelsStortage::roomObjects);
    b.ReadOnly("workshopPanelItems", &PanelsStortage::workshopPanelItems);
    b.ReadOnly("panelItemsList", &PanelsStortage::panelItemsList);
    b.ReadOnly("dungeonPanelItemsList", &PanelsStortage::dungeonPanelItemsList);
    b.ReadOnly("boostersItemPanels", &PanelsStortage::boostersItemPanels);
    b.Field("transitionPanel", &PanelsStortage::transitionPanel);
    b.Field("currentEndEra", &PanelsStortage::currentEndEra);
}

}  // namespace anvil::game
