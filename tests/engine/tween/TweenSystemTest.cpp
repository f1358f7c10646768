/*
 * Checks that tweens follow the scene's clock and end along with the scene or object they write
 * to. The fixture builds a scene with one object and its image; the tests start tweens on them,
 * step a counted number of frames and compare the values reached. The last test builds more scenes
 * to see which runner an object's tweens go to.
 */
#include "engine/tween/TweenSystem.h"

#include <optional>
#include <stdexcept>

#include "../scene/SceneFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace anvil::testing {
namespace {

class TweenSystemTest : public ::testing::Test {
protected:
    Log log;
    Random random;
    Input input;
    // Declared before the scene, so it is destroyed after it and the scene's pointer to it stays
    // valid.
    TweenSystem tweens;
    Scene scene{Services{&log, &random, nullptr, nullptr, &input}};
    GameObject* object = nullptr;
    Image* image = nullptr;

    void SetUp() override {
        scene.AddSystem(&tweens);
        // Restart runs this function again, which points object and image at the new scene's own.
        scene.Load([&](Scene& s) {
            object = &s.CreateObject("Ring");
            image = &object->AddComponent<Image>();
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
};

TEST_F(TweenSystemTest, ATweenRunningAtARestartEndsWithTheOldScene) {
    TweenFill(*image, 1, 0.5f);
    Frames(2);
    scene.Restart();
    EXPECT_EQ(tweens.runner.ActiveCount(), 0u);
    Frames(40);  // with the old tween alive this would write into the freed image
}

TEST_F(TweenSystemTest, SceneObjectsTweenInScaledTimeAndStopWhenRemoved) {
    TweenScale(*object, {25, 25, 25}, 0.3f);
    TweenOpacity(*object, 0, 0.3f);
    TweenFill(*image, 0.5f, 0.3f, Ease::Linear);
    // At 60 frames a second 0.3 seconds is 18 frames, so 17 leave the tweens one frame short.
    Frames(17);
    EXPECT_LT(object->LocalScale().x, 25);
    Frames(1);
    EXPECT_EQ(object->LocalScale(), (Vec3{25, 25, 25}));
    EXPECT_EQ(image->color.a, 0);
    EXPECT_EQ(image->fillAmount, 0.5f);

    scene.GetTime().timeScale = 0;
    TweenLocalPosition(*object, {10, 0, 0}, 1);
    // Two seconds of frames would finish this one-second tween if it ignored timeScale.
    Frames(120);
    EXPECT_EQ(object->LocalPosition().x, 0);  // halted with the clock
    scene.GetTime().timeScale = 1;
    Frames(30);
    EXPECT_GT(object->LocalPosition().x, 0);
    scene.Remove(*object);
    Frames(1);
    EXPECT_EQ(tweens.runner.ActiveCount(), 0u);
}

TEST_F(TweenSystemTest, EulerTweensTurnWholeTurnsAndShakesComeBackToRest) {
    TweenLocalEuler(*object, {0, -720, 0}, 1.5f, Ease::Linear);
    Frames(23);  // about a quarter of the way: half a turn
    // 23 of 90 frames turn -184 degrees, which reads back as -184 + 360 = 176.
    EXPECT_NEAR(object->LocalEuler().y, 176, 1);  // -184 degrees so far
    Frames(70);
    object->SetLocalPosition({1, 2, 3});
    ShakePosition(*object, 0.5f, 0.2f, 10, 20, true);
    Frames(10);
    EXPECT_NE(object->LocalPosition(), (Vec3{1, 2, 3}));
    Frames(30);
    EXPECT_EQ(object->LocalPosition(), (Vec3{1, 2, 3}));
}

// Each scene built in the same place in turn, with a system of its own or none.
TEST_F(TweenSystemTest, TweensGoToTheSystemOfTheObjectsOwnScene) {
    EXPECT_EQ(&TweensOf(*object), &tweens.runner);
    TweenSystem first, second;
    std::optional<Scene> other;
    // The round with no system must throw: a lookup still holding the address from the round
    // before would find first. The cast gives the list a single element type.
    for (TweenSystem* system : {&first, static_cast<TweenSystem*>(nullptr), &second}) {
        other.emplace(Services{&log, &random, nullptr, nullptr, &input});
        if (system) other->AddSystem(system);
        GameObject* o = nullptr;
        other->Load([&](Scene& s) { o = &s.CreateObject("Other"); });
        if (system) {
            EXPECT_EQ(&TweensOf(*o), &system->runner);
        } else {
            EXPECT_THROW(TweensOf(*o), std::logic_error);
        }
        other.reset();
    }
}

}  // namespace
}  // namespace anvil::testing
