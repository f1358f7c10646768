// The start of the social and analytics services, on a scene of its own.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFixture.h"  // tests/engine/scene
#include "engine/services/AnalyticsService.h"
#include "engine/services/SocialService.h"
#include "game/services/SDKImplement.h"

namespace anvil::game {
namespace {

class SDKImplementTest : public ::testing::Test {
protected:
    // The scenes are locals of the tests and hold pointers to these, so the fixture's members
    // outlive them.
    Log log;
    Random random{1};
    Input input;

    // Counts lines that contain the text, not occurrences, so a message logged once per creation
    // gives the number of creations.
    long Lines(const std::string& text) const {
        return std::count_if(log.All().begin(), log.All().end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // The scene runs this loader again on Restart, which is why each restart brings a new
    // SDKImplement.
    void Start(Scene& scene) {
        scene.Load([](Scene& s) { s.CreateObject("SDK").AddComponent<SDKImplement>(); });
        scene.Frame(anvil::testing::kFrame);
    }
};

TEST_F(SDKImplementTest, AFailedSocialStartLeavesOneLineAtEachCreationAndNothingElse) {
    // The false makes the service fail to start.
    SocialService social(log, false);
    AnalyticsService analytics(log, {});
    Scene scene{Services{&log, &random, nullptr, nullptr, &input, &social, &analytics}};
    Start(scene);
    scene.Restart();
    scene.Frame(anvil::testing::kFrame);
    EXPECT_EQ(social.Initialisations(), 2) << "each creation finds the service not started and starts it";
    EXPECT_EQ(social.Activations(), 0);
    EXPECT_EQ(Lines("Social service failed to initialise"), 2);
    // Half speed differs both from a pause at 0 and from the normal 1, so a pause or a reset would
    // show.
    scene.GetTime().timeScale = 0.5f;
    social.GameVisibilityChanged(false);
    EXPECT_EQ(scene.GetTime().timeScale, 0.5f) << "without the service nothing pauses the game";
}

TEST_F(SDKImplementTest, ARestartActivatesWithoutASecondStart) {
    SocialService social(log);
    AnalyticsService analytics(log, {});
    Scene scene{Services{&log, &random, nullptr, nullptr, &input, &social, &analytics}};
    Start(scene);
    EXPECT_EQ(social.Initialisations(), 1);
    EXPECT_EQ(social.Activations(), 1);
    scene.Restart();
    scene.Restart();
    EXPECT_EQ(social.Initialisations(), 1);
    // One activation from Start and one from each of the two restarts. The service lives outside
    // the scene, so it is still started when a new SDKImplement finds it.
    EXPECT_EQ(social.Activations(), 3);
    EXPECT_EQ(Lines("Social service failed"), 0);
}

TEST_F(SDKImplementTest, WithoutServicesTheGameRunsOn) {
    // The social and analytics pointers are left out of the list and are therefore null.
    Scene scene{Services{&log, &random, nullptr, nullptr, &input}};
    Start(scene);
    scene.Frame(anvil::testing::kFrame);
    EXPECT_EQ(scene.GetTime().frameCount, 2u);
}

TEST(PauseWhileHiddenTest, ShowingBringsBackTheScaleInForceWhenHidden) {
    Log log;
    Random random;
    Input input;
    Scene scene{Services{&log, &random, nullptr, nullptr, &input}};
    // One callback serves all the steps, because the scale saved on hiding has to last until the
    // game is shown again.
    auto visibility = PauseWhileHidden(scene);
    Time& time = scene.GetTime();
    struct Step {
        float scaleBefore;  // set by the game just before, or -1 to leave it
        bool shown;
        float scaleAfter;
    };
    // In the second row the second hide finds a scale of 0. Saving that would bring back 0 on
    // showing, and the game would stand still; the expected 1 rules it out.
    const Step steps[] = {
        {0.1f, false, 0}, {-1, true, 0.1f},  // the tutorial's slow strike stays slow
        {1, false, 0},    {-1, false, 0},    {-1, true, 1},  // hidden twice: still the scale from before
        {0.1f, true, 0.1f},  // shown while not hidden: left as it is
    };
    for (const Step& s : steps) {
        if (s.scaleBefore >= 0) time.timeScale = s.scaleBefore;
        visibility(s.shown);
        EXPECT_FLOAT_EQ(time.timeScale, s.scaleAfter);
    }
}

}  // namespace
}  // namespace anvil::game
