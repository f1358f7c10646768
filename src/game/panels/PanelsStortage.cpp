#include "game/panels/PanelsStortage.h"

#include "engine/scene/GameObject.h"
#include "game/panels/PanelItem.h"

namespace anvil::game {

void PanelsStortage::Bind(Binder<PanelsStortage> b) {
    b.Field("panels", &PanelsStortage::panels);
    b.Field("mainRoom", &PanelsStortage::mainRoom);
    b.Field("skinsInRoom", &PanelsStortage::skinsInRoom);
    b.Field("dungeonSkins", &PanelsStortage::dungeonSkins);
    b.Field("roomObjects", &PanelsStortage::roomObjects);
    b.Field("workshopPanelItems", &PanelsStortage::workshopPanelItems);
    b.Field("panelItemsList", &PanelsStortage::panelItemsList);
    b.Field("dungeonPanelItemsList", &PanelsStortage::dungeonPanelItemsList);
    b.Field("boostersItemPanels", &PanelsStortage::boostersItemPanels);
    b.Field("transitionPanel", &PanelsStortage::transitionPanel);
    b.Field("currentEndEra", &PanelsStortage::currentEndEra);
}

}  // namespace anvil::game
