#pragma once
// The craft rows of each era as authored in content/craft.json.
#include <string>
#include <vector>

#include "game/common/CostCurve.h"
#include "game/common/Equipment.h"

namespace anvil::game {

class PictureBook;

struct CraftRowData {
    int panelID = 0;
    std::string name;
    EquipmentType equipment = EquipmentType::Empty;
    int value = 0;
    std::string picture;
    int increase = 0;
    CostCurve costCurve;
};

// The rows of each era, era by era. Throws ContentError naming the file, the
// era and the row for anything the game cannot use.
std::vector<std::vector<CraftRowData>> LoadCraftRows(const std::string& path, const PictureBook& pictures);

}  // namespace anvil::game
