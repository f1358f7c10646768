#pragma once
#include <cstdint>

namespace anvil::game {

enum class EquipmentType : int32_t { Weapon = 0, Armor = 1, Empty = 2 };

// The equipment record of a craft row: what the item adds in the dungeon.
struct ItemEquipment {
    EquipmentType type = EquipmentType::Empty;
    int32_t value = 0;         // damage of a weapon, armour of an armour piece
    int32_t currentCount = 0;  // levels bought of the row, copied when it becomes available
};

}  // namespace anvil::game
