/*
 * Covers where the window opens: fitting a first window, pulling a remembered one back into view,
 * choosing between the two, and storing the result.
 */
#include "app/window/Placement.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/store/PreferenceStore.h"

namespace anvil::app {
namespace {

// The small laptop worked through: 698 * 9 / 16 gives width 392, then 392 * 16 / 9 gives height
// 696, both rounded down. Centring gives x = (1366 - 392) / 2 = 487 and y = 30 + (698 - 696) / 2 =
// 31.
TEST(Placement, TheFirstWindowIsTheLargestPortraitThatFitsTheUsableArea) {
    struct Case {
        const char* display;
        Area usable;
        Area expected;
    };
    for (const Case& c : {
             // A 1366 x 768 laptop with a 40-point panel and a 30-point title bar.
             Case{"small laptop", {0, 30, 1366, 698}, {487, 31, 392, 696}},
             Case{"full HD", {0, 0, 1920, 1040}, {690, 40, 540, 960}},
             Case{"tall and narrow", {100, 0, 400, 2000}, {100, 644, 400, 711}},
             Case{"second display to the right", {1920, 0, 1280, 1024}, {2290, 32, 540, 960}},
         }) {
        const Area fitted = FitPortrait(c.usable, kFirstWidth);
        EXPECT_EQ(fitted, c.expected) << c.display;
        EXPECT_LE(fitted.x + fitted.width, c.usable.x + c.usable.width) << c.display;
        EXPECT_LE(fitted.y + fitted.height, c.usable.y + c.usable.height) << c.display;
        EXPECT_NEAR(static_cast<double>(fitted.width) / fitted.height, 9.0 / 16.0, 0.005) << c.display;
    }
}

// A window that fits is only moved: 728 - 700 puts the first at y 28. The second is too tall, so
// its height is cut to 728 and x becomes 1366 - 540 = 826.
TEST(Placement, ARememberedPlaceIsBroughtBackInsideADisplayThatShrank) {
    const Area usable{0, 0, 1366, 728};
    EXPECT_EQ(KeepInside({100, 50, 400, 700}, usable), (Area{100, 28, 400, 700})) << "hangs over the bottom";
    EXPECT_EQ(KeepInside({1800, 200, 540, 960}, usable), (Area{826, 0, 540, 728})) << "from a larger display";
    EXPECT_EQ(KeepInside({-300, -20, 300, 500}, usable), (Area{0, 0, 300, 500}));
    EXPECT_EQ(KeepInside({10, 10, 300, 500}, usable), (Area{10, 10, 300, 500})) << "inside: kept as it is";
}

TEST(Placement, AskedSizeThenRememberedPlaceThenTheFittedOne) {
    const Area usable{0, 0, 1920, 1040};
    const Placement remembered{{50, 60, 450, 800}, true};
    // An asked size is centred, (1920 - 360) / 2 = 780, and drops the remembered full screen too.
    EXPECT_EQ(ChoosePlacement(usable, remembered, 360, 640), (Placement{{780, 200, 360, 640}, false}));
    EXPECT_EQ(ChoosePlacement(usable, remembered, 0, 0), remembered);
    EXPECT_EQ(ChoosePlacement(usable, std::nullopt, 0, 0), (Placement{FitPortrait(usable, kFirstWidth), false}));
}

TEST(Placement, TheStoreKeepsSizePlaceAndFullScreen) {
    Log log;
    auto store = PreferenceStore::Open(":memory:", log);
    EXPECT_EQ(LoadPlacement(*store), std::nullopt) << "nothing before the first quit";
    // A negative x is valid, as on a display left of the main one.
    const Placement placement{{-1200, 40, 450, 800}, true};
    SavePlacement(*store, placement);
    EXPECT_EQ(LoadPlacement(*store), placement);
    // One bad field discards the whole placement.
    store->SetInt("WindowWidth", 0);
    EXPECT_EQ(LoadPlacement(*store), std::nullopt) << "a size of 0 is no place to restore";
}

}  // namespace
}  // namespace anvil::app
