// The boosters run down only once started, however they are started, and
// start again after a finished cycle.
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFixture.h"  // tests/engine/scene
#include "game/dungeon/DungeonBoostersManager.h"

namespace anvil::game {
namespace {

using anvil::testing::SceneTest;
using anvil::testing::kFrame;

// Loads one manager whose speed booster has a cycle of 1 second and an effect that lasts half of
// it. The three idle frames in SetUp matter: the fraction must still be 1 afterwards.
class DungeonBoostersTest : public SceneTest {
protected:
    DungeonBoostersManager* boosters = nullptr;

    void SetUp() override {
        scene.Load([&](Scene& s) {
            boosters = &s.CreateObject("Boosters").AddComponent<DungeonBoostersManager>();
            boosters->speedBoosterTotalTime = 1;
            boosters->speedBoosterTotalTimeCooldown = 0.5f;
        });
        Frames(3);
    }
};

TEST_F(DungeonBoostersTest, AStartedBoosterRunsDownFromTheNextFrameAndCanStartAgain) {
    struct Start {
        const char* how;
        std::function<void(DungeonBoostersManager&)> start;
    };
    // ASSERT_TRUE inside a lambda returns only from that lambda, so the test body carries on and
    // checks the flag itself.
    const Start starts[] = {
        {"its operation", [](DungeonBoostersManager& m) { BindOperation(m, "EnableSpeedBooster")(); }},
        {"its field", [](DungeonBoostersManager& m) { ASSERT_TRUE(m.Bindings().FindField("speedBoosterEnabled")->set(m, Value{true})); }},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.how);
        // Loads a fresh scene for this way of starting and points boosters at its new manager.
        SetUp();
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(boosters->CycleFraction(1), 1);
            s.start(*boosters);
            EXPECT_TRUE(boosters->speedBoosterEnabled);
            Frames(1);
            // The cycle is 1 second, so a frame of kFrame seconds uses up exactly kFrame of the
            // fraction.
            EXPECT_FLOAT_EQ(boosters->CycleFraction(1), 1 - kFrame);
            Frames(31);
            EXPECT_FALSE(boosters->Acting(1)) << "the effect ends after half the cycle";
            EXPECT_TRUE(boosters->speedBoosterEnabled);
            // That makes 1 + 31 + 30 = 62 frames, enough to finish the cycle and reset it.
            Frames(30);
            EXPECT_FALSE(boosters->speedBoosterEnabled);
            EXPECT_EQ(boosters->CycleFraction(1), 1);
            Frames(5);
        }
    }
}

}  // namespace
}  // namespace anvil::game
