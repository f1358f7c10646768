#pragma once
// The eras as authored in content/eras.json, in the order the player reaches
// them: each names its room and sells that room's workshop objects, one row
// each, and says what its transition panel offers.
#include <cstdint>
#include <string>
#include <vector>

#include "game/workshop/PanelType.h"
#include "game/workshop/RoomContent.h"

namespace anvil::game {

class PictureBook;

struct WorkshopRowData {
    int32_t panelID = 0;
    std::string name;
    std::string object;                 // the room's workshop object it reveals
    std::vector<std::string> replaces;  // blocks of the room that the object takes the place of
    std::string picture;
    int64_t price = 0;
    int32_t increase = 0;
    PanelType type = PanelType::anOrdinaryItem;
    float focusField = 30;
};

struct EraData {
    std::string name;
    size_t room = 0;  // index in RoomsData::rooms
    std::string transitionTitle, transitionText, transitionButton;
    std::vector<WorkshopRowData> workshopRows;
};

// Throws ContentError naming the file, the era and the row: a room or an
// object that does not exist, an object sold twice or not at all, a panel id
// used twice.
std::vector<EraData> LoadEras(const std::string& path, const RoomsData& rooms, const PictureBook& pictures);

}  // namespace anvil::game
