#pragma once
// The boosters and the dungeon-upgrade rows as authored in content/boosters.json.
#include <string>
#include <vector>

#include "game/common/CostCurve.h"

namespace anvil::game {

class PictureBook;

struct BoosterRowData {
    int index = 0;  // 0 gold, 1 speed, 2 strength: also its place in the list
    std::string name;
    std::string picture;
    std::string about;  // what it does, shown on the row
    CostCurve costCurve;
    float effectSeconds = 0;
    float cycleSeconds = 0;
    bool open = false;  // available from the start of a game
};

struct UpgradeRowData {
    int index = 0;  // id in the store; index 0 grows its increase by a tenth, others by 2 x index
    std::string name;
    std::string picture;
    std::string about;
    int type = 0;  // DungeonPanelItem::DungeonUpgradeType
    int increase = 0;
    CostCurve costCurve;
};

// Pairs in order: the first pair opens with the era, each later one when
// both rows of the pair before it are complete.
struct UpgradePairData {
    UpgradeRowData parent;
    UpgradeRowData child;
};

struct BoostersData {
    std::vector<BoosterRowData> boosters;
    std::vector<std::vector<UpgradePairData>> upgradeEras;  // by era
};

// Throws ContentError naming the file and the entry for anything the game cannot use.
BoostersData LoadBoosters(const std::string& path, const PictureBook& pictures);

}  // namespace anvil::game
