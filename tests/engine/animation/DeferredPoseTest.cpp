// An animator whose pose waits for a reader must show every reader what an
// animator that lays its pose each frame shows: the same scene is played in
// both modes side by side and read the same way.
#include <cstring>
#include <functional>
#include <memory>

#include "../scene/SceneFixture.h"
#include "engine/animation/Animator.h"
#include "engine/world/Visuals.h"

namespace anvil::testing {
namespace {

// Two animators write the Body: Smith's clips reach it as "Leaner/Body", while Lean, played from
// the Leaner object itself, names it "Body". Swing and Lean both key its position, so a reader
// must see both writes applied in the same order in either mode. Hop keys the scale on a second
// layer, which rests in a state without a clip.
constexpr std::string_view kClips = R"({
  "clips": {
    "Swing": {"length": 1, "loop": true,
      "tracks": [{"target": "Leaner/Body/Arm", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [-90, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]},
                 {"target": "Leaner/Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 2, 0]}, {"time": 1, "value": [0, 0, 0]}]}],
      "events": [{"time": 0.5, "call": "Strike"}]},
    "Hop": {"length": 0.5,
      "tracks": [{"target": "Leaner/Body", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.25, "value": [1, 2, 1]}, {"time": 0.5, "value": [1, 1, 1]}]}]},
    "Lean": {"length": 2, "loop": true,
      "tracks": [{"target": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [4, 0, 0]}]}]}
  },
  "controllers": {
    "Smith": {"parameters": [{"name": "Hop", "type": "trigger"}],
      "layers": [{"states": [{"name": "Swing", "clip": "Swing"}]},
                 {"default": "Still", "states": [{"name": "Still"},
                   {"name": "Hop", "clip": "Hop", "transitions": [{"to": "Still", "exitTime": true}]}],
                  "anyState": [{"to": "Hop", "conditions": [{"trigger": "Hop"}]}]}]},
    "Leaner": {"layers": [{"states": [{"name": "Lean", "clip": "Lean"}]}]}
  }
})";

// Reads the arm's world position when the clip's event calls it.
class Striker : public ComponentOf<Striker> {
public:
    static constexpr std::string_view kTypeName = "Striker";
    // Must be set before the clip's first event, as the Strike handler uses it unchecked.
    GameObject* arm = nullptr;
    std::vector<Vec3> armAtStrike;
    static void Bind(Binder<Striker> b) {
        b.Field("arm", &Striker::arm);
        // Runs while the animators are advancing, so the read comes in the middle of a frame. It
        // asks for the Hand rather than the arm because a turn of the arm shows in the position of
        // a child set off from it, not in the arm's own.
        b.Op("Strike", [](Striker& s) { s.armAtStrike.push_back(s.arm->FindChild("Hand")->Position()); });
    }
};

// Game code that reads and moves an animated object every frame.
class Nudger : public ComponentOf<Nudger> {
public:
    static constexpr std::string_view kTypeName = "Nudger";
    GameObject* body = nullptr;
    // Filled before the scale is written in the same call, and later compared entry by entry with
    // the other mode's list.
    std::vector<Vec3> seen;
    static void Bind(Binder<Nudger> b) { b.Field("body", &Nudger::body); }
    void OnFrame() override {
        // The entry is pushed before the size is tested, so the size is 1 on the first frame and
        // the scaling starts on the second. With nothing laid over it, the growth would compound:
        // 1.5, 2.25, 3.375 and so on.
        seen.push_back(body->LocalPosition());
        // From the second frame, once the animators have taken the rest pose.
        if (seen.size() > 1) body->SetLocalScale(body->LocalScale() * 1.5f);
    }
};

// One self-contained world. Smith holds Leaner, which holds Body, then Arm, then Hand, so the
// Hand's world position depends on each animated object above it. Two of these, differing in the
// defer flag alone, are stepped alike and compared.
struct Smithy {
    Log log;
    Random random;
    Input input;
    AnimationSystem animation;
    // Declared after the log, random, input and animation members because it keeps pointers to
    // them: members are built in order of declaration and destroyed in reverse, so the scene goes
    // first.
    Scene scene{Services{&log, &random, nullptr, nullptr, &input}};
    GameObject* smith = nullptr;
    GameObject* body = nullptr;
    GameObject* hand = nullptr;

    // The mode is chosen before any animator exists, so no frame is played in the other mode.
    Smithy(const AnimationLibrary& library, bool defer) {
        animation.DeferPoses(defer);
        scene.AddSystem(&animation);
        scene.Load([&](Scene& s) {
            smith = &s.CreateObject("Smith");
            smith->SetLocalPosition({10, 0, 0});
            GameObject& leaner = s.CreateObject("Leaner", smith);
            body = &s.CreateObject("Body", &leaner);
            body->SetLocalPosition({0, 1, 0});
            GameObject& arm = s.CreateObject("Arm", body);
            arm.SetLocalEuler({0, 30, 0});
            hand = &s.CreateObject("Hand", &arm);
            // The offset of one unit is what makes the arm's rotation visible in the hand's
            // position. At zero, the hand would sit on the arm's origin whatever the turn.
            hand->SetLocalPosition({0, 0, 1});
            smith->AddComponent<Striker>().arm = &arm;
            smith->AddComponent<Nudger>().body = body;
            smith->AddComponent<Animator>(library.FindController("Smith"));
            // A second animator moving the same body, after the first.
            leaner.AddComponent<Animator>(library.FindController("Leaner"));
        });
    }
    Animator& SmithAnimator() { return *smith->GetComponent<Animator>(); }
    // Steps by the same fixed time in both worlds, so equal frame counts mean equal clip times.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
};

// Compares bytes, not values within a tolerance: a difference in the last bit fails, and so does 0
// against -0, which == would accept. The deferred path therefore has to do the same arithmetic as
// the eager one, not just come close.
void ExpectSame(Vec3 a, Vec3 b, const char* what) {
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what << ": " << a.x << "," << a.y << "," << a.z << " against "
                                                << b.x << "," << b.y << "," << b.z;
}

// The framework builds a new fixture for each test, so both worlds start from frame zero every
// time.
class DeferredPoseTest : public ::testing::Test {
protected:
    // Has to stay above the two worlds, whose initializers look up their controllers in it.
    AnimationLibrary library = AnimationLibrary::Parse(kClips, "test clips");
    Smithy eager{library, false};
    Smithy deferred{library, true};

    // The step runs twice, first on the eager world, so it should act through its argument and not
    // change captured state that the second run would then see.
    void Both(const std::function<void(Smithy&)>& step) {
        step(eager);
        step(deferred);
    }
    // The hand comes first: in the deferred world, that world-space read is the one that has to
    // settle the poses of the objects above it. The body's own values are read after that.
    void ExpectSameReads(const char* when) {
        SCOPED_TRACE(when);
        ExpectSame(deferred.hand->Position(), eager.hand->Position(), "hand");
        ExpectSame(deferred.body->LocalScale(), eager.body->LocalScale(), "body scale");
        ExpectSame(deferred.body->LocalPosition(), eager.body->LocalPosition(), "body position");
    }
};

TEST_F(DeferredPoseTest, ReadersEventsAndGameCodeSeeWhatALaidPoseShows) {
    Both([](Smithy& s) { s.Frames(20); });
    // Nothing has read the deferred scene's objects since its last frame.
    EXPECT_NE(deferred.body->PoseOwed(), nullptr);
    ExpectSameReads("a third into the swing");
    // The reads above settled the debt, so a pose is owed from the frame that made it until
    // somebody looks.
    EXPECT_EQ(deferred.body->PoseOwed(), nullptr);

    Both([](Smithy& s) { s.Frames(25); });
    // Taken by the second layer, whose any-state transition enters Hop. That clip lasts 0.5 and
    // then exits to Still, while the Swing layer plays on underneath.
    Both([](Smithy& s) { s.SmithAnimator().SetTrigger("Hop"); });
    Both([](Smithy& s) { s.Frames(7); });
    ExpectSameReads("hopping");
    // Between frames: a jump to another point of the clip, then a read.
    Both([](Smithy& s) { s.SmithAnimator().Play("Swing", 0, 0.25f); });
    // No frame runs between Play and this read, so whatever the eager world shows straight after
    // the jump must show here too.
    ExpectSameReads("after Play");
    Both([](Smithy& s) { s.Frames(100); });
    ExpectSameReads("after the hop");

    auto& strikesEager = eager.smith->GetComponent<Striker>()->armAtStrike;
    auto& strikesDeferred = deferred.smith->GetComponent<Striker>()->armAtStrike;
    // An assertion that stops the test, because the loop below indexes both lists by the eager
    // one's size.
    ASSERT_EQ(strikesDeferred.size(), strikesEager.size());
    // Guards against a pass with nothing compared: if the event were not called, two empty lists
    // would match.
    ASSERT_GE(strikesEager.size(), 2u);
    for (size_t i = 0; i < strikesEager.size(); ++i) ExpectSame(strikesDeferred[i], strikesEager[i], "hand at a strike");
    auto& seenEager = eager.smith->GetComponent<Nudger>()->seen;
    auto& seenDeferred = deferred.smith->GetComponent<Nudger>()->seen;
    ASSERT_EQ(seenDeferred.size(), seenEager.size());
    for (size_t i = 0; i < seenEager.size(); ++i) ExpectSame(seenDeferred[i], seenEager[i], "body seen by game code");
}

TEST_F(DeferredPoseTest, APoseThatStandsStillIsStillLaidOverWhatGameCodeWrote) {
    // The hop layer rests in a state without a clip; its scale is laid at rest each frame,
    // over the Nudger's growth, in both modes.
    Both([](Smithy& s) { s.Frames(30); });
    // Checked against a literal as well as in both modes, since two worlds that let the growth
    // through in the same way would still agree with each other.
    ExpectSame(eager.body->LocalScale(), Vec3{1, 1, 1}, "eager");
    ExpectSame(deferred.body->LocalScale(), Vec3{1, 1, 1}, "deferred");
    // Disabling settles what was owed and hands the objects back.
    Both([](Smithy& s) {
        // The reads above have already settled the pose. This unread frame makes a new one owed,
        // so that disabling has something to settle.
        s.Frames(1);
        s.SmithAnimator().SetEnabled(false);
        // Leaner's animator drives the Body too, so both have to be switched off before the Body
        // is free of them.
        s.body->Parent()->GetComponent<Animator>()->SetEnabled(false);
    });
    // Asked before any position is read, because a read would clear the debt by itself and hide a
    // failure to settle on disabling.
    EXPECT_EQ(deferred.body->PoseOwed(), nullptr);
    EXPECT_EQ(deferred.hand->Parent()->PoseOwed(), nullptr);
    ExpectSameReads("disabled");
}

// A box played by controller `controller`, in both modes side by side; what it
// shows has an opacity, read straight from its Solid without asking the object.
struct Popper {
    Log log;
    Random random;
    Input input;
    AnimationSystem animation;
    Scene scene{Services{&log, &random, nullptr, nullptr, &input}};
    GameObject* box = nullptr;
    Solid* solid = nullptr;
    Animator* animator = nullptr;

    Popper(const AnimationLibrary& library, bool defer, std::string_view controller = "Popper") {
        animation.DeferPoses(defer);
        scene.AddSystem(&animation);
        box = &scene.CreateObject("Box");
        // Away from the origin, so that a clip position added to the rest position can be told
        // from one used as it is.
        box->SetLocalPosition({1, 0, 0});
        solid = &box->AddComponent<Solid>();
        // Set before the animator is added, and not 1, so a clip that scales the object's own
        // opacity gives a different result from one that replaces it.
        solid->opacity = 0.8f;
        animator = &box->AddComponent<Animator>(library.FindController(controller));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
};

// Pop neither loops nor has a transition out, so once its 0.5 has passed it holds its last key.
// Each case then disturbs that held pose and checks the deferred box at several distances from the
// change.
TEST(DeferredPoseAtRestTest, ARestingPoseAnswersEveryChangeAsALaidOneDoes) {
    const AnimationLibrary library = AnimationLibrary::Parse(R"({
      "clips": {"Pop": {"length": 0.5,
        "tracks": [{"target": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 3, 0]}]}]}},
      "controllers": {"Popper": {"parameters": [{"name": "Pop", "type": "trigger"}],
        "layers": [{"states": [{"name": "Pop", "clip": "Pop"}], "anyState": [{"to": "Pop", "conditions": [{"trigger": "Pop"}]}]}]}}
    })", "test clips");
    struct Case {
        const char* change;
        std::function<void(Popper&)> make;
    };
    // Some cases write public fields such as speed and absolutePosition directly. No setter runs,
    // so the animator has to notice the new value by itself.
    const Case cases[] = {
        {"game code moves the object once", [](Popper& p) { p.box->SetLocalPosition({7, 7, 7}); }},
        {"a trigger plays the pop again", [](Popper& p) { p.animator->SetTrigger("Pop"); }},
        {"a state played halfway", [](Popper& p) { p.animator->Play("Pop", 0, 0.5f); }},
        {"positions turn absolute", [](Popper& p) { p.animator->absolutePosition = true; }},
        {"playback slowed", [](Popper& p) {
             // At half speed the 0.5 long clip takes twice as long, so the later checks would
             // catch a deferred animator still playing at the old rate.
             p.animator->speed = 0.5f;
             p.animator->SetTrigger("Pop");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A new pair for each case keeps one change from carrying over into the next.
        Popper eager{library, false}, deferred{library, true};
        eager.Frames(60);
        deferred.Frames(60);
        // The rest position (1, 0, 0) plus the last key (0, 3, 0) gives (1, 3, 0). This read also
        // settles the deferred box before the unread frames that follow.
        ExpectSame(deferred.box->LocalPosition(), Vec3{1, 3, 0}, "at rest");
        // Frames pass with nothing reading the deferred box, then the change.
        eager.Frames(30);
        deferred.Frames(30);
        c.make(eager);
        c.make(deferred);
        // The counts add up, so the reads fall 1, 11 and 71 frames after the change: at once, part
        // way and long settled.
        for (int frames : {1, 10, 60}) {
            eager.Frames(frames);
            deferred.Frames(frames);
            ExpectSame(deferred.box->LocalPosition(), eager.box->LocalPosition(), "after the change");
        }
    }
}

TEST(DeferredPoseOpacityTest, OpacityIsLaidEachFrameAndTransformsWhenRead) {
    // The controller starts in Waiting, whose clip holds opacity at 0. Fly keeps opacity at 1
    // until 0.25 and then lowers it to 0.25, and it is entered through a blend of 0.2, so the
    // frames checked below cover both the blend and the fade.
    const AnimationLibrary library = AnimationLibrary::Parse(R"({
      "clips": {"Fly": {"length": 1,
        "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 4, 0]}]},
                   {"property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 2}, {"time": 1, "value": 1}]},
                   {"property": "opacity", "keys": [{"time": 0, "value": 1}, {"time": 0.25, "value": 1}, {"time": 1, "value": 0.25}]}]},
        "Hidden": {"length": 0.1, "tracks": [{"property": "opacity", "keys": [{"time": 0, "value": 0}]}]}},
      "controllers": {"Fader": {"parameters": [{"name": "Fly", "type": "trigger"}],
        "layers": [{"states": [{"name": "Waiting", "clip": "Hidden"}, {"name": "Fly", "clip": "Fly"}],
                    "anyState": [{"to": "Fly", "conditions": [{"trigger": "Fly"}], "blend": 0.2}]}]}}
    })", "test clips");
    Popper eager{library, false, "Fader"}, deferred{library, true, "Fader"};
    auto both = [&](const std::function<void(Popper&)>& step) {
        step(eager);
        step(deferred);
    };
    auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        // Compared before the transforms, since those reads lay the waiting pose and opacity has
        // to be right without them.
        EXPECT_EQ(deferred.solid->opacity, eager.solid->opacity) << "opacity";
        ExpectSame(deferred.box->LocalPosition(), eager.box->LocalPosition(), "position");
        ExpectSame(deferred.box->LocalScale(), eager.box->LocalScale(), "scale");
    };
    both([](Popper& f) { f.Frames(30); });
    // Nothing has read the box yet, so a zero here means the frame itself wrote the opacity over
    // the initial 0.8.
    EXPECT_EQ(deferred.solid->opacity, 0.0f);
    both([](Popper& f) { f.animator->SetTrigger("Fly"); });
    // Frame by frame, opacity read alone while the transforms still wait.
    for (int i = 0; i < 40; ++i) {
        both([](Popper& f) { f.Frames(1); });
        EXPECT_EQ(deferred.solid->opacity, eager.solid->opacity) << "frame " << i;
    }
    // Forty reads of the Solid's opacity have settled nothing: it is a plain field that does not
    // go through the object, so the transforms are still owed.
    EXPECT_NE(deferred.box->PoseOwed(), nullptr);
    expectSame("flying");
    // Game code fades the box between frames, then reads where it is: the
    // transforms laid on that read leave its fade alone until the next frame.
    both([](Popper& f) { f.Frames(5); });
    both([](Popper& f) { f.solid->opacity = 0.5f; });
    expectSame("after game code's fade");
    // Comes after expectSame has read position and scale, so laying them had its chance to
    // overwrite the 0.5.
    EXPECT_EQ(deferred.solid->opacity, 0.5f);
    both([](Popper& f) { f.Frames(1); });
    expectSame("the frame after");
    both([](Popper& f) { f.Frames(60); });
    expectSame("ended");
    // The box's own 0.8 times the last key's 0.25, which is 0.2: the clip's value scales the
    // opacity the object had, it does not replace it.
    EXPECT_EQ(deferred.solid->opacity, 0.8f * 0.25f);
    // At rest, with nothing reading the transforms, a fade written by game code is still undone next frame.
    both([](Popper& f) { f.Frames(2); });
    both([](Popper& f) { f.solid->opacity = 0.5f; });
    both([](Popper& f) { f.Frames(1); });
    EXPECT_EQ(deferred.solid->opacity, eager.solid->opacity) << "at rest";
}

}  // namespace
}  // namespace anvil::testing

namespace anvil::testing {
namespace {

// A resting animator leaves the frame's walk; each way of changing it brings
// it back in time for the change to show as it does on an animator that lays
// its pose every frame.
TEST(AnimatorSleepTest, EveryChangeWakesARestingAnimatorInTime) {
    // Pop's transitions depend on parameters alone, so setting one can move a state that has
    // already ended. With Lean at 0.75, which is above 0.5, Pop passes to Grow. With Sway true it
    // passes to the looping Sway, whose cycle offset is Lean.
    const AnimationLibrary library = AnimationLibrary::Parse(R"({
      "clips": {
        "Pop": {"length": 0.5, "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 3, 0]}]}]},
        "Grow": {"length": 0.5, "tracks": [{"property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 2}]}]},
        "Sway": {"length": 1, "loop": true, "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [2, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]}},
      "controllers": {"Popper": {
        "parameters": [{"name": "Pop", "type": "trigger"}, {"name": "Sway", "type": "bool"}, {"name": "Lean", "type": "float"}],
        "layers": [{"states": [
            {"name": "Pop", "clip": "Pop", "transitions": [{"to": "Sway", "conditions": [{"bool": "Sway", "equals": true}]},
                                                           {"to": "Grow", "conditions": [{"float": "Lean", "greater": 0.5}]}]},
            {"name": "Grow", "clip": "Grow"},
            {"name": "Sway", "clip": "Sway", "cycleOffset": "Lean"}],
          "anyState": [{"to": "Pop", "conditions": [{"trigger": "Pop"}]}]}]}}
    })", "test clips");
    struct Case {
        const char* change;
        std::function<void(Popper&)> make;
        // Cases that leave this out take true. The paused frame is the one that passes false, and
        // its sleeping count is not checked after the change.
        bool wakesAtOnce = true;  // else on the next frame
    };
    // The changes reach the animator by different routes: its methods, its fields, the object it
    // animates, the system and the scene. Some, like resetting a trigger that was not set, alter
    // nothing to look at but are still expected to wake it.
    const Case cases[] = {
        {"a trigger", [](Popper& p) { p.animator->SetTrigger("Pop"); }},
        {"a trigger reset", [](Popper& p) { p.animator->ResetTrigger("Pop"); }},
        {"a bool", [](Popper& p) { p.animator->SetBool("Sway", true); }},
        {"a float", [](Popper& p) { p.animator->SetFloat("Lean", 0.75f); }},
        {"a state played", [](Popper& p) { p.animator->Play("Sway", 0, 0.25f); }},
        {"a new speed, then a trigger", [](Popper& p) {
             p.animator->SetSpeed(0.5f);
             p.animator->SetTrigger("Pop");
         }},
        {"the speed field written", [](Popper& p) { p.animator->speed = 0; }},
        {"positions turn absolute", [](Popper& p) { p.animator->SetAbsolutePosition(true); }},
        {"the field written", [](Popper& p) { p.animator->absolutePosition = true; }},
        {"game code reads and moves the object", [](Popper& p) {
             // Goes through the object and does not touch the animator. The read gives the resting
             // (1, 3, 0), so the box is moved to (1, 3, 5).
             p.box->SetLocalPosition(p.box->LocalPosition() + Vec3{0, 0, 5});
         }},
        {"a new controller", [&](Popper& p) { p.animator->SetController(library.FindController("Popper")); }},
        {"the object switched off and on", [](Popper& p) {
             p.box->SetActive(false);
             p.box->SetActive(true);
         }},
        {"poses laid each frame again", [](Popper& p) { p.animation.DeferPoses(false); }},
        {"a paused frame", [](Popper& p) { p.scene.Frame(0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Popper eager{library, false}, deferred{library, true};
        eager.Frames(90);
        deferred.Frames(90);
        // Each world holds a single animator, so 1 means it is asleep. The test stops otherwise,
        // because waking would prove nothing.
        ASSERT_EQ(deferred.animation.SleepingCount(), 1u);
        EXPECT_EQ(eager.animation.SleepingCount(), 0u);
        c.make(eager);
        c.make(deferred);
        if (c.wakesAtOnce) {
            // Checked before another frame runs, so it is the change itself that has to wake the
            // animator.
            EXPECT_EQ(deferred.animation.SleepingCount(), 0u);
        }
        for (int frames : {1, 10, 60}) {
            eager.Frames(frames);
            deferred.Frames(frames);
            EXPECT_EQ(deferred.animator->CurrentState(), eager.animator->CurrentState());
            // A resting position can look right even when the clip's time has fallen behind.
            // Comparing state and time shows frames lost while asleep or on waking.
            EXPECT_EQ(deferred.animator->Runtime()->NormalizedTime(0), eager.animator->Runtime()->NormalizedTime(0));
            ExpectSame(deferred.box->LocalPosition(), eager.box->LocalPosition(), "position");
            // Needed for the changes that lead to Grow, which keys the scale and not the position.
            ExpectSame(deferred.box->LocalScale(), eager.box->LocalScale(), "scale");
        }
    }
}

}  // namespace
}  // namespace anvil::testing

namespace anvil::testing {
namespace {

// Looks at another animator's object, and later sets its trigger, when its clip's events say so.
class Kicker : public ComponentOf<Kicker> {
public:
    static constexpr std::string_view kTypeName = "Kicker";
    // Set by Pair once both animators exist; the handlers below use it unchecked.
    Animator* target = nullptr;
    std::vector<Vec3> seen;
    static void Bind(Binder<Kicker> b) {
        b.Field("target", &Kicker::target);
        // Reads another animator's object during the walk. Whether that animator has already
        // advanced this frame depends on their order, and the deferred read must show the same
        // moment as the eager one.
        b.Op("Look", [](Kicker& k) { k.seen.push_back(k.target->Object().LocalPosition()); });
        b.Op("Kick", [](Kicker& k) { k.target->SetTrigger("Pop"); });
    }
};

// A gliding animator woken by another's event in the middle of the frame's
// walk plays that frame exactly once, whichever of the two comes first.
TEST(AnimatorGlideTest, AnEventWakingAGlidingAnimatorMidFrameKeepsItsFrames) {
    // Tick looks at 0.5 and again at 0.6, so the second look follows soon after the first has
    // disturbed the glide, and it kicks at 1.5. Sway has no transitions of its own and loops until
    // the kick. Pop then lasts 0.3 and exits back to Sway.
    const AnimationLibrary library = AnimationLibrary::Parse(R"({
      "clips": {
        "Tick": {"length": 2, "events": [{"time": 0.5, "call": "Look"}, {"time": 0.6, "call": "Look"}, {"time": 1.5, "call": "Kick"}]},
        "Pop": {"length": 0.3, "tracks": [{"property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 0.3, "value": 2}]}]},
        "Sway": {"length": 0.7, "loop": true, "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.35, "value": [2, 0, 0]}, {"time": 0.7, "value": [0, 0, 0]}]}]}},
      "controllers": {
        "Kicker": {"layers": [{"states": [{"name": "Tick", "clip": "Tick"}]}]},
        "Glider": {"parameters": [{"name": "Pop", "type": "trigger"}],
          "layers": [{"states": [{"name": "Sway", "clip": "Sway"},
                                 {"name": "Pop", "clip": "Pop", "transitions": [{"to": "Sway", "exitTime": true}]}],
                      "anyState": [{"to": "Pop", "conditions": [{"trigger": "Pop"}]}]}]}}
    })", "test clips");
    struct Pair {
        Log log;
        Random random;
        Input input;
        AnimationSystem animation;
        Scene scene{Services{&log, &random, nullptr, nullptr, &input}};
        GameObject* glider = nullptr;
        Animator* gliding = nullptr;
        Kicker* kicker = nullptr;
        // The flag changes just the order in which the two animators are added, and so which one
        // advances first.
        Pair(const AnimationLibrary& library, bool defer, bool kickerFirst) {
            animation.DeferPoses(defer);
            scene.AddSystem(&animation);
            scene.Load([&](Scene& s) {
                GameObject& kicker = s.CreateObject("Kicker");
                glider = &s.CreateObject("Glider");
                // Added ahead of the Kicker's animator in both orders, and given its target before
                // any frame is played.
                Kicker& kick = kicker.AddComponent<Kicker>();
                if (kickerFirst) kicker.AddComponent<Animator>(library.FindController("Kicker"));
                gliding = &glider->AddComponent<Animator>(library.FindController("Glider"));
                if (!kickerFirst) kicker.AddComponent<Animator>(library.FindController("Kicker"));
                kick.target = gliding;
                // The local object named kicker hides the member, so the member has to be reached
                // through this.
                this->kicker = &kick;
            });
        }
    };
    for (bool kickerFirst : {true, false}) {
        SCOPED_TRACE(kickerFirst ? "the kicker advances first" : "the glider advances first");
        Pair eager{library, false, kickerFirst}, deferred{library, true, kickerFirst};
        for (int frame = 0; frame < 150; ++frame) {
            eager.scene.Frame(kFrame);
            deferred.scene.Frame(kFrame);
            if (frame == 20 || frame == 50 || frame == 80) {
                // One of the two animators counts as sleeping although its clip is still moving: a
                // looping glide is left out of the walk as a rest is. The other has to keep
                // walking to call its events.
                EXPECT_EQ(deferred.animation.SleepingCount(), 1u) << "gliding at frame " << frame;
            }
            ASSERT_EQ(deferred.gliding->CurrentState(), eager.gliding->CurrentState()) << "frame " << frame;
            // Exact equality matters here. Adding a frame's time many times and adding the total
            // once can round differently, so a glider that catches up must land on the very same
            // value. A frame played twice or skipped on waking would show as well.
            ASSERT_EQ(deferred.gliding->Runtime()->NormalizedTime(0), eager.gliding->Runtime()->NormalizedTime(0))
                << "frame " << frame;
        }
        // Tick does not loop and has two Look events, so any other count means that an event was
        // lost or repeated.
        ASSERT_EQ(deferred.kicker->seen.size(), 2u);
        for (size_t i = 0; i < 2; ++i) ExpectSame(deferred.kicker->seen[i], eager.kicker->seen[i], "seen by the event");
        ExpectSame(deferred.glider->LocalPosition(), eager.glider->LocalPosition(), "position");
        ExpectSame(deferred.glider->LocalScale(), eager.glider->LocalScale(), "scale");
    }
}

}  // namespace
}  // namespace anvil::testing
