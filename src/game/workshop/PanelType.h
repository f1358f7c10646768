#pragma once
#include <cstdint>

namespace anvil::game {

// What a workshop row furnishes; nothing behaves differently by it.
enum class PanelType : int32_t { anOrdinaryItem = 0, anDungeonItem = 1, anEnchantmentTableItem = 2 };

}  // namespace anvil::game
