/*
 * Runs animators inside a real scene, to check what reaches the objects once a pose has been
 * worked out. The fixture adds an AnimationSystem to a scene and parses three small controllers. A
 * test builds its objects in scene.Load, gives one an Animator with a controller, steps whole
 * frames and reads back transforms, the label's colour or a component's counter. Clip events reach
 * components through the operations these register in Bind, matched by name.
 */
#include "engine/animation/Animator.h"

#include <array>

#include "../scene/SceneFixture.h"
#include "engine/ui/Label.h"

namespace anvil::testing {
namespace {

constexpr std::string_view kClips = R"({
  "clips": {
    "Swing": {"length": 1, "loop": true,
      "tracks": [{"target": "Arm", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [-90, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}],
      "events": [{"time": 0.5, "call": "Strike"}]},
    "Fly": {"length": 1,
      "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 100, 0]}, {"time": 1, "value": [0, 0, 0]}]},
                 {"property": "opacity", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}]}
    ,"Nod": {"length": 1,
      "tracks": [{"target": "Arm", "property": "rotation", "keys": [{"time": 0, "value": [10, 0, 0]}, {"time": 0.5, "value": [10, 0, 0]}, {"time": 1, "value": [40, 0, 0]}]},
                 {"target": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 5, 0]}]}]}
  },
  "controllers": {
    "Smith": {"layers": [{"states": [{"name": "Swing", "clip": "Swing"}]}]},
    "Nodder": {"layers": [{"states": [{"name": "Nod", "clip": "Nod"}]}]},
    "Popup": {"layers": [{"default": "Rest", "states": [{"name": "Rest"}, {"name": "Fly", "clip": "Fly"}]}]}
  }
})";

class Striker : public ComponentOf<Striker> {
public:
    static constexpr std::string_view kTypeName = "Striker";
    int strikes = 0;
    // The operation's name must equal the "call" of the event in the Swing clip; the name is the
    // one link between the clip and this counter.
    static void Bind(Binder<Striker> b) { b.Op("Strike", [](Striker& s) { ++s.strikes; }); }
};

class AnimatorComponentTest : public ::testing::Test {
protected:
    // The order of these members matters. The scene is given pointers to the log, the random
    // source, the input and, in SetUp, the animation system, so they are declared before it:
    // members are built in this order and destroyed in reverse, and the scene goes first.
    Log log;
    Random random;
    Input input;
    AnimationSystem animation;
    Scene scene{Services{&log, &random, nullptr, nullptr, &input}};
    AnimationLibrary library = AnimationLibrary::Parse(kClips, "test clips");

    void SetUp() override { scene.AddSystem(&animation); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
};

TEST_F(AnimatorComponentTest, PoseMovesChildrenFromRestAndEventsCallTheObjectsOperations) {
    GameObject* smith = nullptr;
    scene.Load([&](Scene& s) {
        smith = &s.CreateObject("Smith");
        s.CreateObject("Arm", smith).SetLocalEuler({0, 30, 0});
        smith->AddComponent<Striker>();
        smith->AddComponent<Animator>(library.FindController("Smith"));
    });
    Frames(15);  // a quarter of the swing
    Vec3 e = smith->FindChild("Arm")->LocalEuler();
    // The clip turns the arm about x while the arm was placed at 30 degrees about y. The track's
    // angles are added to the rest angles, so y must still read 30.
    EXPECT_NEAR(e.y, 30, 0.5f);  // the rest angle is kept
    Frames(30);
    // 45 frames are three quarters of the one-second swing, which has passed the event at 0.5 s
    // once.
    EXPECT_EQ(smith->GetComponent<Striker>()->strikes, 1);
    smith->GetComponent<Animator>()->speed = 2;
    // At double speed 30 frames cover a full second of clip, from 0.75 to 1.75, and pass the event
    // again at 1.5.
    Frames(30);  // one more whole swing at double speed
    EXPECT_EQ(smith->GetComponent<Striker>()->strikes, 2);
}

// While the rotation track holds still and the position track moves, the
// held rotation is laid again over whatever game code turned the arm to, and
// the rotation follows the track once it moves on.
TEST_F(AnimatorComponentTest, AHeldRotationIsLaidAgainAndMovesOnWithItsTrack) {
    GameObject* arm = nullptr;
    scene.Load([&](Scene& s) {
        GameObject& nodder = s.CreateObject("Nodder");
        arm = &s.CreateObject("Arm", &nodder);
        arm->SetLocalEuler({0, 30, 0});
        nodder.AddComponent<Animator>(library.FindController("Nodder"));
    });
    // The expected rotation adds the Euler angles first and converts the sum, (10, 30, 0).
    // Multiplying two quaternions instead could differ in the last bits, and expectHeld compares
    // exactly.
    const Quat held = Quat::Euler(Vec3{0, 30, 0} + Vec3{10, 0, 0});
    auto expectHeld = [&] {
        const Quat q = arm->LocalRotation();
        EXPECT_EQ((std::array{q.x, q.y, q.z, q.w}), (std::array{held.x, held.y, held.z, held.w}));
    };
    Frames(5);
    expectHeld();
    arm->SetLocalEuler({0, 0, 90});
    Frames(1);
    expectHeld();
    // Six frames are 0.1 s, at which the position track stands at 0.5. This shows that the pose
    // was changing while its rotation stood still.
    EXPECT_GT(arm->LocalPosition().y, 0.4f);
    float last = arm->LocalEuler().x;
    // This makes 31 frames, just beyond the key at 0.5 s. From there x climbs from 10 towards 40,
    // so it must grow on each of the next 20 frames, which end at 0.85 s.
    Frames(25);  // past the hold
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        EXPECT_GT(arm->LocalEuler().x, last) << "frame " << frame;
        last = arm->LocalEuler().x;
    }
}

TEST_F(AnimatorComponentTest, AbsolutePositionIgnoresWhereTheObjectWasPlacedAndOpacityReachesTheLabel) {
    GameObject* popup = nullptr;
    scene.Load([&](Scene& s) {
        popup = &s.CreateObject("Popup");
        popup->SetLocalPosition({-1000, 1, 0});
        popup->AddComponent<Label>("+ 20$");
        // The flag is set while the scene is still loading, before a frame could place the object
        // relative to its rest position.
        popup->AddComponent<Animator>(library.FindController("Popup")).absolutePosition = true;
    });
    popup->GetComponent<Animator>()->Play("Fly");
    Frames(30);
    // The x value tells the two modes apart: added to the rest position it would be -1000. The y
    // value would be 51 instead of 50, which its tolerance lets through.
    EXPECT_NEAR(popup->LocalPosition().x, 0, 1e-4);
    EXPECT_NEAR(popup->LocalPosition().y, 50, 2);
    EXPECT_NEAR(popup->GetComponent<Label>()->color.a, 0.5f, 0.05f);
    // An unknown state is reported in the log, with the object's name, and does not throw.
    popup->GetComponent<Animator>()->Play("NoSuchState");
    EXPECT_EQ(log.All().back(), "Animator on Popup: no state 'NoSuchState'");
}

}  // namespace
}  // namespace anvil::testing
