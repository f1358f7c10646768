// The rate the window paces to: the player's stored choice, the game's own
// target, the display's rate, and the low rate while unfocused.
#include "app/window/FrameRate.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/store/PreferenceStore.h"

namespace anvil::app {
namespace {

// The order of precedence, strongest first: loss of focus, the stored choice, the game's target,
// the display's rate. A game target of -1 means none and a display rate of 0 means unknown.
TEST(FrameRateTest, StoredChoiceGameTargetDisplayAndFocus) {
    struct Case {
        const char* what;
        std::optional<FrameRateChoice> stored;
        int gameTarget, display;
        bool focused;
        int expected;
    };
    const Case cases[] = {
        {"nothing chosen: the display's rate", std::nullopt, -1, 144, true, 144},
        {"the game's target without a choice", std::nullopt, 60, 144, true, 60},
        {"the choice wins over the game", FrameRateChoice::Thirty, 60, 144, true, 30},
        {"the display choice", FrameRateChoice::Display, 30, 75, true, 75},
        {"unfocused drops to the low rate", FrameRateChoice::Sixty, -1, 60, false, kUnfocusedFrameRate},
        {"unfocused on a display that does not say", std::nullopt, -1, 0, false, kUnfocusedFrameRate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PacedFrameRate(c.stored, c.gameTarget, c.display, c.focused), c.expected) << c.what;
}

// A stored number counts only if it is one of the choices; everything else reads as if nothing had
// been chosen.
TEST(FrameRateTest, OnlyTheThreeChoicesReadBack) {
    Log log;
    log.SetEcho(false);
    auto store = PreferenceStore::Open(":memory:", log);
    EXPECT_EQ(StoredFrameRate(*store), std::nullopt);
    for (FrameRateChoice choice : {FrameRateChoice::Display, FrameRateChoice::Thirty, FrameRateChoice::Sixty}) {
        StoreFrameRate(*store, choice);
        EXPECT_EQ(StoredFrameRate(*store), choice);
    }
    // The right type but no known choice.
    store->SetInt(kFrameRateKey, 45);
    EXPECT_EQ(StoredFrameRate(*store), std::nullopt);
    // The digits of a valid choice, stored as text: the type has to match too, so it is not
    // converted.
    store->SetString(kFrameRateKey, "60");
    EXPECT_EQ(StoredFrameRate(*store), std::nullopt);
}

}  // namespace
}  // namespace anvil::app
