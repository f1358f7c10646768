#pragma once
// States of every bought row, stored as their integer codes.
#include <cstdint>

namespace anvil::game {

enum class PanelItemState : int32_t { Unknown = 0, WaitingForDrawing = 1, Available = 2, Collapsed = 3 };

// Something a buy button can buy.
class IBuyableItem {
public:
    virtual ~IBuyableItem() = default;
    virtual void BuyItem() = 0;
};

}  // namespace anvil::game
