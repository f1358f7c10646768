#include "game/economy/NumberText.h"

#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "game/settings/SettingsManager.h"

namespace anvil::game {
namespace {

// The remembered text must follow the number, the notation and what the label holds.
TEST(NumberTextTest, FollowsTheNumberTheNotationAndTheLabel) {
    SettingsManager settings;
    SettingsManager::settingsManager = &settings;
    NumberText rate{"", "/s"};
    Label label;

    rate.Show(&label, 1500);
    EXPECT_EQ(label.text, "1.5K/s");
    rate.Show(&label, 1500);
    EXPECT_EQ(label.text, "1.5K/s");
    rate.Show(&label, 2'340'000);
    EXPECT_EQ(label.text, "2.34M/s");

    settings.scientificNotation = true;
    rate.Show(&label, 2'340'000);
    EXPECT_EQ(label.text, "2.34e6/s");
    settings.scientificNotation = false;

    // Something else wrote the label: the same number is shown again.
    label.text = "MAX";
    rate.Show(&label, 2'340'000);
    EXPECT_EQ(label.text, "2.34M/s");

    // A number and a whole number do not share one remembered text.
    NumberText level{"x", "lvl"};
    EXPECT_EQ(level.OfWhole(25), "x25lvl");
    EXPECT_EQ(level.Of(25), "x25lvl");
    EXPECT_EQ(level.Of(2500), "x2.5Klvl");
    EXPECT_EQ(level.OfWhole(2500), "x2500lvl");
    rate.Show(nullptr, 7);  // no label: nothing to write
    SettingsManager::settingsManager = nullptr;
}

}  // namespace
}  // namespace anvil::game
