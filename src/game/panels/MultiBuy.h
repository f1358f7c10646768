#pragma once
// How many levels one tap of a buy button buys, and for what: the scan a
// row runs each fixed step from its bought levels, the multiplier, the money
// and its cost curve.
#include <cstdint>

namespace anvil::game {

class CostCurve;

struct MultiBuy {
    int32_t levels = 1;      // levels one purchase buys (currentCoefficientValue, checkValue)
    int32_t price = 0;       // what that purchase costs
    int32_t upperBound = 0;  // the scan's level bound (maxCount)
};

// The running total starts at the price of level `bought` and the first step
// adds it again, so with a multiplier above 1 the purchase is one level until
// the money covers twice the next price. Totals stop before they would leave
// the 32-bit price range.
MultiBuy ScanMultiBuy(int32_t bought, int32_t multiplier, int64_t money, const CostCurve& curve);

}  // namespace anvil::game
