#include "game/panels/MultiBuy.h"

#include <gtest/gtest.h>

#include "game/common/CostCurve.h"

namespace anvil::game {
namespace {

// p(n) = 10 x (n + 1) over 20 levels.
CostCurve TenPerLevel() { return CostCurve::FromKeys({{0, 10, 10, 10}, {20, 210, 10, 10}}, "test"); }

TEST(MultiBuy, BuysAsManyLevelsAsTheMoneyAndTheBoundAllow) {
    struct Case {
        int32_t bought, multiplier;
        int64_t money;
        int32_t levels, price, bound;
    };
    const Case cases[] = {
        {0, 1, 1'000'000, 1, 10, 0},   // 1x: one level at p(b), whatever the money
        {0, 10, 15, 1, 10, 10},        // below twice the price: one level
        {0, 10, 25, 2, 20, 10},        // p(0) + p(0)
        {0, 10, 1000, 10, 560, 10},    // p(0) + p(0) + p(1) + ... + p(8)
        {15, 25, 1'000'000, 5, 160 + 160 + 170 + 180 + 190 + 200, 20},  // bounded by the last level
        {19, 25, 1'000'000, 1, 400, 20},
        {20, 10, 1'000'000, 1, 210, 20},  // nothing left to scan: still one level
    };
    const CostCurve curve = TenPerLevel();
    for (const Case& c : cases) {
        MultiBuy scan = ScanMultiBuy(c.bought, c.multiplier, c.money, curve);
        EXPECT_EQ(scan.levels, c.levels) << "b=" << c.bought << " m=" << c.multiplier << " money=" << c.money;
        EXPECT_EQ(scan.price, c.price) << "b=" << c.bought << " m=" << c.multiplier << " money=" << c.money;
        EXPECT_EQ(scan.upperBound, c.bound) << "b=" << c.bought << " m=" << c.multiplier;
    }
}

TEST(MultiBuy, StopsBeforeATotalLeavesThe32BitPriceRange) {
    const CostCurve dear = CostCurve::FromKeys({{0, 1.5e9f, 0, 0}, {10, 1.5e9f, 0, 0}}, "test");
    MultiBuy scan = ScanMultiBuy(0, 10, INT64_MAX, dear);
    EXPECT_EQ(scan.levels, 1);
    EXPECT_EQ(scan.price, 1'500'000'000);
}

}  // namespace
}  // namespace anvil::game
