/*
 * Adds up level prices until the money, the level bound or the 32-bit range ends the scan.
 */
#include "game/panels/MultiBuy.h"

#include <algorithm>
#include <limits>

#include "game/common/CostCurve.h"

namespace anvil::game {

MultiBuy ScanMultiBuy(int32_t bought, int32_t multiplier, int64_t money, const CostCurve& curve) {
    const float levels = curve.LastTime();
    MultiBuy result;
    if (multiplier == 1) result.upperBound = 0;
    else if (levels < static_cast<float>(bought) + static_cast<float>(multiplier)) result.upperBound = static_cast<int32_t>(levels);
    else result.upperBound = bought + multiplier;
    int32_t steps = 0;
    int64_t total = curve.PriceAt(bought);
    for (int32_t i = bought; i < result.upperBound; ++i) {
        // Counted before the money test, so the refused step is included: at a flat price of 10,
        // with 35 in hand and a multiplier of 10, totals reach 20 and 30, 40 is refused, and the
        // result is 3 levels for 30.
        ++steps;
        const int64_t candidate = total + curve.PriceAt(i);
        if (money < candidate || candidate > std::numeric_limits<int32_t>::max()) break;
        total = candidate;
    }
    // With a multiplier of 1 no step runs, and the 0 becomes one level.
    result.levels = std::clamp(steps, 1, 9999);
    result.price = static_cast<int32_t>(total);
    return result;
}

}  // namespace anvil::game
