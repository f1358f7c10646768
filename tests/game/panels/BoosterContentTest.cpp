/*
 * Checks loading of boosters and paired upgrades from a JSON file. The helpers assemble a complete
 * file around one adjustable booster, so the loader runs on a real path and its errors can be
 * checked for the file, the entry and the broken rule.
 */
#include "game/panels/BoosterContent.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentReader.h"
#include "game/presentation/Pictures.h"
#include "support/TempPath.h"

namespace anvil::game {
namespace {

std::string Booster(const char* kind, float effect, float cycle) {
    return std::string(R"({"kind": ")") + kind + R"(", "name": "B", "picture": "coins", "about": "a",
        "costCurve": {"linear": {"start": 100, "step": 0, "levels": 1}}, "effectSeconds": )" + std::to_string(effect) +
           R"(, "cycleSeconds": )" + std::to_string(cycle) + "}";
}

// This is a fragment, not a document: File() supplies the braces around it.
constexpr const char* kEras = R"("eras": [{"pairs": [{
    "parent": {"index": 0, "name": "P", "picture": "dagger", "type": "Goblins", "about": "a", "increase": 10,
               "costCurve": {"linear": {"start": 10, "step": 0, "levels": 5}}},
    "child": {"index": 1, "name": "C", "picture": "dagger", "type": "WeaponSkills", "about": "a", "increase": 10,
              "costCurve": {"linear": {"start": 10, "step": 0, "levels": 5}}}}]}])";

// Only the gold booster's times vary. It stands first in the list, which is why the refusal below
// has to name booster 0.
std::string File(float goldEffect, float goldCycle) {
    std::string path = anvil::testing_support::TempPath("booster_content_test", ".json");
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before its path is returned.
    std::ofstream(path) << "{\"boosters\": [" << Booster("gold", goldEffect, goldCycle) << ", " << Booster("speed", 10, 30) << ", "
                        << Booster("strength", 3, 12) << "], " << kEras << "}";
    return path;
}

TEST(BoosterContent, ReadsBoostersAndPairs) {
    PictureBook pictures;
    BoostersData data = LoadBoosters(File(5, 8), pictures);
    ASSERT_EQ(data.boosters.size(), 3u);
    EXPECT_EQ(data.boosters[1].effectSeconds, 10);
    EXPECT_EQ(data.boosters[1].cycleSeconds, 30);
    ASSERT_EQ(data.upgradeEras.size(), 1u);
    // The type name WeaponSkills is stored as the number 5. The indexes pick the era, then the
    // pair.
    EXPECT_EQ(data.upgradeEras[0][0].child.type, 5);
}

// An effect as long as its cycle, or longer, would never be switched off.
TEST(BoosterContent, RefusesAnEffectNotShorterThanItsCycle) {
    PictureBook pictures;
    // With a cycle of 8, an effect of 8 tests the boundary itself and 9 lies beyond it.
    for (float effect : {8.0f, 9.0f}) {
        try {
            LoadBoosters(File(effect, 8), pictures);
            FAIL() << "effect " << effect << " was read";
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("booster_content_test"), std::string::npos) << what;
            EXPECT_NE(what.find("booster 0"), std::string::npos) << what;
            EXPECT_NE(what.find("shorter than 'cycleSeconds'"), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace anvil::game
