/*
 * Drives the animation state machine without a scene. A test makes an AnimatorRuntime for a named
 * controller, sets triggers, bools and floats, calls Advance with a time step, then reads the
 * current state, the fired events and the sampled pose. Advance with a step of zero takes a due
 * transition without spending time, and it appends to the event list it is given, so a test that
 * wants a fresh list clears it. The first tests use the sample file's Pop and Fighter controllers.
 * The later ones parse their own JSON, and most of those compare two ways of reaching one result
 * bit for bit.
 */
#include "engine/animation/AnimatorRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationData.h"

namespace anvil {
namespace {

const AnimationLibrary& Sample() {
    // The file is loaded once, on the first call, and stays alive until the program ends. The
    // tests share it as const; what changes during a test lives in the runtimes.
    static const AnimationLibrary library =
        AnimationLibrary::LoadFile(std::string(ANVIL_TEST_DIR) + "/engine/animation/sample_animations.json");
    return library;
}

class AnimatorTest : public ::testing::Test {
protected:
    static AnimatorRuntime Make(const char* controller) { return AnimatorRuntime(Sample().FindController(controller)); }

    // The pose of one target after sampling `animator`.
    TargetPose PoseOf(const AnimatorRuntime& animator, const std::string& path = "") {
        animator.Sample(pose);
        for (const TargetPose& target : pose.targets) {
            // The target is returned by value, so a result kept by a test stays as it was when a
            // later call samples into the shared pose again.
            if (target.path == path) return target;
        }
        ADD_FAILURE() << "no target '" << path << "' in the pose";
        return {};
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const FiredEvent& event : events) calls.emplace_back(event.call);
        return calls;
    }

    Pose pose;
    std::vector<FiredEvent> events;
};

// ---- "Pop": Idle and a one-shot Jump ----

TEST_F(AnimatorTest, TriggerStartsJumpAndIsConsumed) {
    AnimatorRuntime pop = Make("Pop");
    EXPECT_EQ(pop.CurrentStateName(0), "Idle");
    EXPECT_TRUE(pop.SetTrigger("Jump"));
    EXPECT_EQ(pop.IsTriggerSet("Jump"), true);
    // The zero step takes the transition and uses up the trigger, yet leaves the new state at its
    // very start, which the check of NormalizedTime needs.
    pop.Advance(0.0f, events);
    EXPECT_EQ(pop.CurrentStateName(0), "Jump");
    EXPECT_EQ(pop.IsTriggerSet("Jump"), false);
    // NormalizedTime returns an optional. Comparing it with a value also fails when it is empty,
    // so no separate check is needed.
    EXPECT_EQ(pop.NormalizedTime(0), 0.0f);

    // Setting it again mid-jump leads nowhere (Jump has no trigger transition)
    // and the trigger waits; ResetTrigger clears it.
    pop.SetTrigger("Jump");
    pop.Advance(0.1f, events);
    EXPECT_EQ(pop.CurrentStateName(0), "Jump");
    EXPECT_EQ(pop.IsTriggerSet("Jump"), true);
    EXPECT_TRUE(pop.ResetTrigger("Jump"));
    EXPECT_EQ(pop.IsTriggerSet("Jump"), false);
}

TEST_F(AnimatorTest, JumpScalesUpAndBackThenReturnsToIdleAtItsEnd) {
    AnimatorRuntime pop = Make("Pop");
    pop.SetTrigger("Jump");
    pop.Advance(0.0f, events);
    struct Expect {
        float at;
        float scale;
    };
    float now = 0;
    // The times are absolute while Advance takes a step, hence the subtraction below. Scale peaks
    // at 1.25 at 0.125 s, so 0.0625 s is halfway up and 0.1875 s halfway down, both 1 + 0.25 / 2 =
    // 1.125.
    for (Expect e : {Expect{0.0625f, 1.125f}, Expect{0.125f, 1.25f}, Expect{0.1875f, 1.125f}}) {
        pop.Advance(e.at - now, events);
        now = e.at;
        TargetPose self = PoseOf(pop);
        EXPECT_NEAR(self.scaleFactor.x, e.scale, 1e-5f) << "at " << e.at;
        EXPECT_EQ(self.scaleFactor.x, self.scaleFactor.z);
    }

    // At 60 frames a second the jump ends on frame 15, not 14.
    AnimatorRuntime framed = Make("Pop");
    // 15 / 60 is exactly the jump's 0.25 s, but 1.0f / 60.0f is rounded and so is its running sum.
    // The end must still be recognised on frame 15 and not a frame later.
    framed.SetTrigger("Jump");
    for (int frame = 0; frame < 14; ++frame) framed.Advance(1.0f / 60.0f, events);
    EXPECT_EQ(framed.CurrentStateName(0), "Jump");
    framed.Advance(1.0f / 60.0f, events);
    EXPECT_EQ(framed.CurrentStateName(0), "Idle");
    TargetPose self = PoseOf(framed);
    EXPECT_EQ(self.scaleFactor, (Vec3{1, 1, 1}));
    // A factor of 1 alone could mean that scale is not animated. Animates tells a property the
    // controller drives from one it leaves alone.
    EXPECT_TRUE(self.Animates(TrackProperty::Scale));
    EXPECT_FALSE(self.Animates(TrackProperty::Position));
}

TEST_F(AnimatorTest, TimePastTheEndCarriesIntoTheNextState) {
    AnimatorRuntime pop = Make("Pop");
    pop.SetTrigger("Jump");
    // The jump takes 0.25 s of this step and the remaining 0.05 s is spent in Idle, whose pass
    // lasts one second, so its normalized time reads 0.05.
    pop.Advance(0.3f, events);
    EXPECT_EQ(pop.CurrentStateName(0), "Idle");
    EXPECT_NEAR(*pop.NormalizedTime(0), 0.05f, 1e-5f);
}

TEST_F(AnimatorTest, PlayRestartsAStateFromItsStart) {
    AnimatorRuntime pop = Make("Pop");
    pop.SetTrigger("Jump");
    pop.Advance(0.0f, events);
    pop.Advance(0.2f, events);
    // 0.2 s of the jump's 0.25 s is 0.8.
    EXPECT_NEAR(*pop.NormalizedTime(0), 0.8f, 1e-5f);
    EXPECT_TRUE(pop.Play("Jump", 0, 0));
    EXPECT_EQ(pop.NormalizedTime(0), 0.0f);
    EXPECT_EQ(PoseOf(pop).scaleFactor, (Vec3{1, 1, 1}));
    // The full length plays again from there.
    pop.Advance(0.2f, events);
    // Without the restart the jump would be 0.4 s in and over.
    EXPECT_EQ(pop.CurrentStateName(0), "Jump");

    // The third argument is a normalized time: 0.5 of 0.25 s is 0.125 s, where the scale peaks.
    // The pose can be sampled right after Play, with no Advance in between.
    EXPECT_TRUE(pop.Play("Jump", 0, 0.5f));
    EXPECT_NEAR(PoseOf(pop).scaleFactor.y, 1.25f, 1e-5f);
}

TEST_F(AnimatorTest, PlaybackSpeedMultipliesTime) {
    AnimatorRuntime normal = Make("Pop");
    AnimatorRuntime boosted = Make("Pop");
    boosted.speed = 1.35f;
    for (AnimatorRuntime* pop : {&normal, &boosted}) {
        pop->SetTrigger("Jump");
        pop->Advance(0.1f, events);
    }
    // 0.1 s is 0.4 of the jump. At speed 1.35 the same step covers 0.135 s of clip, which is 0.54.
    EXPECT_NEAR(*normal.NormalizedTime(0), 0.4f, 1e-5f);
    EXPECT_NEAR(*boosted.NormalizedTime(0), 0.54f, 1e-5f);
    // The boosted jump is over after 0.25 / 1.35 s.
    boosted.Advance(0.086f, events);
    // Both have now been given 0.186 s. The boosted one has covered 0.186 * 1.35 = 0.2511 s of
    // clip and is past the end, the normal one is not.
    normal.Advance(0.086f, events);
    EXPECT_EQ(boosted.CurrentStateName(0), "Idle");
    EXPECT_EQ(normal.CurrentStateName(0), "Jump");
}

// ---- "Fighter": events, conditions, layers ----

TEST_F(AnimatorTest, AttackEventsFireOnceEachInOrder) {
    AnimatorRuntime fighter = Make("Fighter");
    // The attack needs both this bool and the trigger. The bool stays set, so the second attack
    // further down has to set only the trigger again.
    fighter.SetBool("EnemyIsNear", true);
    fighter.SetTrigger("Attack");
    fighter.Advance(0.2f, events);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"EnableWeaponEmit"}));
    fighter.Advance(0.2f, events);
    // The first event is still in front because Advance appends to the list and does not replace
    // it.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"EnableWeaponEmit", "HitEnemy"}));
    EXPECT_EQ(events.back().state, "Attack");
    EXPECT_EQ(events.back().layer, 0);
    // The event carries its own place in the clip, 0.35 s, and not the 0.4 s at which the step
    // that fired it ended.
    EXPECT_FLOAT_EQ(events.back().time, 0.35f);
    // The event at the clip's very end fires as the end is reached, then Idle follows.
    fighter.Advance(0.2f, events);
    fighter.Advance(0.2f, events);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"EnableWeaponEmit", "HitEnemy", "DisableWeaponEmit"}));
    EXPECT_EQ(fighter.CurrentStateName(0), "Idle");

    // One long step fires everything it passes, in time order.
    events.clear();
    fighter.SetTrigger("Attack");
    fighter.Advance(1.0f, events);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"EnableWeaponEmit", "HitEnemy", "DisableWeaponEmit"}));
}

TEST_F(AnimatorTest, LoopingEventsFireOnEveryPass) {
    AnimatorRuntime fighter = Make("Fighter");
    fighter.SetFloat("Speed", 1.0f);
    fighter.Advance(0.0f, events);
    ASSERT_EQ(fighter.CurrentStateName(0), "Run");
    // Footsteps at 0 and 0.25 of a 0.5 s loop: four by 59 frames, the fifth
    // once the third pass has begun.
    for (int frame = 0; frame < 59; ++frame) fighter.Advance(1.0f / 60.0f, events);
    // 59 frames reach 0.983 s, past the events at 0, 0.25, 0.5 and 0.75 s. Sixty frames would land
    // on 1.0 s, where rounding could decide either way, so the count of five is checked only after
    // frame 61.
    EXPECT_EQ(events.size(), 4u);
    fighter.Advance(1.0f / 60.0f, events);
    fighter.Advance(1.0f / 60.0f, events);
    EXPECT_EQ(events.size(), 5u);
    // Normalized time is not wrapped for a loop: 61 / 60 s over a length of 0.5 s is 2.033, two
    // full passes and a bit.
    EXPECT_NEAR(*fighter.NormalizedTime(0), 61.0f / 30.0f, 1e-4f);

    events.clear();
    // Play takes no event list, so the footstep at time 0 has to come out of the next Advance.
    fighter.Play("Run", 0, 0);
    fighter.Advance(1.1f, events);
    EXPECT_EQ(events.size(), 5u);  // 0, 0.25, 0.5, 0.75, 1.0
}

TEST_F(AnimatorTest, TriggerWaitsForTheOtherConditionsOfItsTransition) {
    AnimatorRuntime fighter = Make("Fighter");
    fighter.SetTrigger("Attack");
    fighter.Advance(0.1f, events);
    EXPECT_EQ(fighter.CurrentStateName(0), "Idle");
    // A trigger is used up when its transition is taken, not when it is looked at. If it were
    // dropped here, the bool set below would come too late to start the attack.
    EXPECT_EQ(fighter.IsTriggerSet("Attack"), true);
    fighter.SetBool("EnemyIsNear", true);
    fighter.Advance(0.1f, events);
    EXPECT_EQ(fighter.CurrentStateName(0), "Attack");
    EXPECT_EQ(fighter.IsTriggerSet("Attack"), false);
}

TEST_F(AnimatorTest, FloatConditionsCrossfadeIntoRunAndCutBack) {
    AnimatorRuntime fighter = Make("Fighter");
    fighter.SetFloat("Speed", 1.0f);
    fighter.Advance(0.0f, events);
    // The state being entered counts as the current one from the first moment of the crossfade.
    EXPECT_EQ(fighter.CurrentStateName(0), "Run");
    EXPECT_TRUE(fighter.IsInTransition(0));
    fighter.Advance(0.1f, events);
    // Halfway through the 0.2 s blend: Breathe at 0.1 s is 0.02 high, Run 0.2.
    EXPECT_NEAR(PoseOf(fighter).positionOffset.y, 0.5f * 0.02f + 0.5f * 0.2f, 1e-5f);
    fighter.Advance(0.1f, events);
    EXPECT_FALSE(fighter.IsInTransition(0));
    EXPECT_NEAR(PoseOf(fighter).positionOffset.y, 0.2f, 1e-5f);

    // The way back has no blend: one zero step is enough to be in Idle, outside a transition and
    // at the start of its clip, where the height is 0.
    fighter.SetFloat("Speed", 0.0f);
    fighter.Advance(0.0f, events);
    EXPECT_EQ(fighter.CurrentStateName(0), "Idle");
    EXPECT_FALSE(fighter.IsInTransition(0));
    EXPECT_NEAR(PoseOf(fighter).positionOffset.y, 0.0f, 1e-6f);
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButItsOwn) {
    AnimatorRuntime fighter = Make("Fighter");
    fighter.SetFloat("Speed", 1.0f);
    fighter.Advance(0.1f, events);
    fighter.SetTrigger("Death");
    fighter.Advance(0.1f, events);
    EXPECT_EQ(fighter.CurrentStateName(0), "Dead");
    // Nothing leads out of Dead, and Death does not restart it.
    fighter.SetBool("EnemyIsNear", true);
    fighter.SetTrigger("Attack");
    fighter.SetTrigger("Death");
    fighter.Advance(0.1f, events);
    EXPECT_EQ(fighter.CurrentStateName(0), "Dead");
    // A restart by the second Death would have put the time back, and the last step of 0.1 s would
    // read 0.2 instead of 0.4.
    EXPECT_NEAR(*fighter.NormalizedTime(0), 0.4f, 1e-5f);  // 0.2 s into its 0.5 s
}

TEST_F(AnimatorTest, HigherLayerOverridesOnlyWhatItAnimates) {
    AnimatorRuntime fighter = Make("Fighter");
    fighter.Advance(0.25f, events);  // Breathe a quarter through: 0.05 high
    TargetPose before = PoseOf(fighter);
    EXPECT_NEAR(before.positionOffset.y, 0.05f, 1e-5f);
    EXPECT_EQ(fighter.CurrentStateName(1), "Empty");

    // The state's name is spelled as in the sample file; lookups compare the text, so correcting
    // one side alone would make Play return false.
    EXPECT_TRUE(fighter.Play("Recieve Damage", 1));
    fighter.Advance(0.1f, events);
    TargetPose hurt = PoseOf(fighter);
    // The higher layer replaces the position and does not add to it: the height of Breathe, by now
    // 0.07, is gone from the result.
    EXPECT_EQ(hurt.positionOffset, (Vec3{0, 0, -0.2f}));
    EXPECT_NEAR(hurt.scaleFactor.x, 0.9f, 1e-6f);
    EXPECT_EQ(hurt.opacity, 0.5f);
    // The base layer's hammer swing target is not the hurt layer's business.
    EXPECT_EQ(PoseOf(fighter, "Arm/Hammer").rotationOffset, (Vec3{}));

    fighter.Advance(0.1f, events);
    EXPECT_EQ(fighter.CurrentStateName(1), "Empty");
    TargetPose after = PoseOf(fighter);
    // The base layer kept running while it was covered: 0.25 + 0.1 + 0.1 s is 0.45 s, and at 0.2 a
    // second that is 0.09. Scale and opacity return to 1, the neutral value, once the hurt state
    // has ended.
    EXPECT_NEAR(after.positionOffset.y, 0.09f, 1e-5f);  // Breathe at 0.45 s
    EXPECT_EQ(after.scaleFactor, (Vec3{1, 1, 1}));
    EXPECT_EQ(after.opacity, 1.0f);
}

TEST_F(AnimatorTest, ChildTargetsAreAnimatedByPath) {
    AnimatorRuntime fighter = Make("Fighter");
    fighter.SetBool("EnemyIsNear", true);
    fighter.SetTrigger("Attack");
    fighter.Advance(0.15f, events);
    TargetPose hammer = PoseOf(fighter, "Arm/Hammer");
    EXPECT_TRUE(hammer.Animates(TrackProperty::Rotation));
    EXPECT_FALSE(hammer.Animates(TrackProperty::Scale));
    EXPECT_NEAR(hammer.rotationOffset.x, -45.0f, 1e-4f);
}

TEST_F(AnimatorTest, CycleOffsetShiftsWhereALoopIsDrawn) {
    AnimatorRuntime fighter = Make("Fighter");
    EXPECT_TRUE(fighter.SetFloat("Cycle Offset", 0.5f));
    // The offset is a fraction of the loop, here half a second, where Breathe is at its top of
    // 0.1. After another 0.25 s it is drawn at 0.75 s, on the way down at 0.05.
    EXPECT_NEAR(PoseOf(fighter).positionOffset.y, 0.1f, 1e-6f);
    fighter.Advance(0.25f, events);
    EXPECT_NEAR(PoseOf(fighter).positionOffset.y, 0.05f, 1e-6f);
    // The offset affects the pose alone; the state's own time still reads 0.25.
    EXPECT_NEAR(*fighter.NormalizedTime(0), 0.25f, 1e-6f);
}

TEST_F(AnimatorTest, UnknownNamesAreRefusedWithoutHarm) {
    AnimatorRuntime fighter = Make("Fighter");
    EXPECT_FALSE(fighter.SetTrigger("Jump"));
    EXPECT_FALSE(fighter.SetTrigger("EnemyIsNear"));  // a bool, not a trigger
    EXPECT_FALSE(fighter.ResetTrigger("Speed"));
    EXPECT_FALSE(fighter.SetBool("Attack", true));
    EXPECT_FALSE(fighter.SetFloat("EnemyIsNear", 1));
    // Reading a parameter under the wrong kind gives an empty optional, which can be told from a
    // bool that is false.
    EXPECT_EQ(fighter.GetBool("Speed"), std::nullopt);
    EXPECT_EQ(fighter.GetFloat("Nope"), std::nullopt);
    EXPECT_EQ(fighter.IsTriggerSet("Speed"), std::nullopt);
    EXPECT_FALSE(fighter.Play("Fly"));
    EXPECT_FALSE(fighter.Play("Idle", 2));
    EXPECT_FALSE(fighter.Play("Idle", -1));
    EXPECT_FALSE(fighter.Play("Recieve Damage", 0));  // a state of layer 1 only
    EXPECT_EQ(fighter.CurrentStateName(7), "");
    EXPECT_EQ(fighter.NormalizedTime(-1), std::nullopt);
    // None of the refused calls above may have moved the base layer.
    EXPECT_EQ(fighter.CurrentStateName(0), "Idle");

    // An empty optional is not equal to false, so this also proves that the bool exists.
    EXPECT_EQ(fighter.GetBool("EnemyIsNear"), false);
    EXPECT_TRUE(fighter.SetBool("EnemyIsNear", true));
    EXPECT_EQ(fighter.GetBool("EnemyIsNear"), true);
    EXPECT_EQ(fighter.GetFloat("Speed"), 0.0f);
}


// A controller whose clips have all ended rests; whatever sets a state or a
// parameter wakes it, and a pause (no time to spend) never counts as rest.
TEST(AnimatorRestTest, RestsWhenNothingCanMoveAndWakesOnAnyChange) {
    AnimatorRuntime fighter(Sample().FindController("Fighter"));
    std::vector<FiredEvent> events;
    fighter.speed = 0;
    fighter.Advance(1.0f, events);
    EXPECT_FALSE(fighter.AtRest());
    fighter.speed = 1;
    fighter.Advance(0.1f, events);
    EXPECT_FALSE(fighter.AtRest());  // breathing

    fighter.SetTrigger("Death");
    // Five seconds are far more than the 0.5 s of Dead, and the second layer sits in Empty, so
    // nothing is left that could move.
    for (int i = 0; i < 300; ++i) fighter.Advance(1.0f / 60, events);
    ASSERT_EQ(fighter.CurrentStateName(0), "Dead");
    EXPECT_TRUE(fighter.AtRest());
    // The version lets a caller see whether the pose may have changed without sampling it. It must
    // hold still through an advance at rest and differ once Idle is playing again.
    const uint64_t still = fighter.PoseVersion();
    fighter.Advance(1.0f, events);
    EXPECT_EQ(fighter.PoseVersion(), still);

    fighter.Play("Idle", 0, 0);
    EXPECT_FALSE(fighter.AtRest());
    fighter.Advance(0.25f, events);
    EXPECT_GT(*fighter.NormalizedTime(0), 0.0f);
    EXPECT_NE(fighter.PoseVersion(), still);
}


// A clip left to play frame after frame fires the same events, reaches its
// end on the same frame and samples the same pose, bit for bit, as one whose
// parameters are set again before every frame.
TEST(AnimatorPlayOnTest, ClipsLeftAlonePlayAsOnesAskedEveryFrame) {
    // The events sit at the start, in the middle, 5e-7 s before the end and on the end itself,
    // because a mistake in the handling of a clip's end would show there first. The Unused
    // parameter is declared in each controller, and no condition reads it.
    const AnimationLibrary library = AnimationLibrary::Parse(R"({
      "clips": {
        "Swing": {"length": 0.5,
          "tracks": [{"property": "position", "keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": [0, 2, 0]}, {"time": 0.5, "value": 1}]}],
          "events": [{"time": 0, "call": "Start"}, {"time": 0.25, "call": "Mid"}, {"time": 0.4999995, "call": "Late"}, {"time": 0.5, "call": "End"}]},
        "Breathe": {"length": 0.3, "loop": true,
          "tracks": [{"property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 0.15, "value": 1.2}, {"time": 0.3, "value": 1}]}],
          "events": [{"time": 0.1, "call": "Breath"}]},
        "Snap": {"length": 0.4000015,
          "tracks": [{"property": "position", "keys": [{"time": 0, "value": 0}, {"time": 0.4000015, "value": 1}]}],
          "events": [{"time": 0.4000015, "call": "Snapped"}]}
      },
      "controllers": {
        "OneShotThenLoop": {"parameters": [{"name": "Unused", "type": "float"}],
          "layers": [{"states": [
            {"name": "Swing", "clip": "Swing", "transitions": [{"to": "Breathe", "exitTime": true}]},
            {"name": "Breathe", "clip": "Breathe"}]}]},
        "OneShotStays": {"parameters": [{"name": "Unused", "type": "float"}],
          "layers": [{"states": [{"name": "Swing", "clip": "Swing", "speed": 1.7}]}]},
        "LoopsTwiceOver": {"parameters": [{"name": "Unused", "type": "float"}],
          "layers": [{"states": [
            {"name": "Breathe", "clip": "Breathe", "speed": 0.9, "transitions": [{"to": "Swing", "exitTime": true}]},
            {"name": "Swing", "clip": "Swing", "transitions": [{"to": "Breathe", "exitTime": true, "blend": 0.1}]}]}]},
        "FastExit": {"parameters": [{"name": "Unused", "type": "float"}],
          "layers": [{"states": [
            {"name": "Snap", "clip": "Snap", "speed": 2, "transitions": [{"to": "Breathe", "exitTime": true}]},
            {"name": "Breathe", "clip": "Breathe", "transitions": [{"to": "Snap", "exitTime": true}]}]}]},
        "TwoLayers": {"parameters": [{"name": "Unused", "type": "float"}],
          "layers": [{"states": [{"name": "Breathe", "clip": "Breathe"}]},
                     {"states": [{"name": "Swing", "clip": "Swing", "transitions": [{"to": "Swing", "exitTime": true}]}]}]}
      }
    })", "test clips");
    struct Case {
        const char* controller;
        float frame;
        float speed;
    };
    // The frame lengths differ in how they meet the clip ends: 0.125 s lands exactly on the end of
    // Swing with its fourth step, while 0.0137 s steps over it.
    const Case cases[] = {
        {"OneShotThenLoop", 1.0f / 60, 1},    {"OneShotThenLoop", 1.0f / 30, 1.35f}, {"OneShotThenLoop", 0.0137f, 1},
        {"OneShotStays", 1.0f / 60, 1},       {"OneShotStays", 0.1f, 1},             {"LoopsTwiceOver", 1.0f / 60, 1},
        {"LoopsTwiceOver", 0.05f, 1.1f},      {"TwoLayers", 1.0f / 60, 1},           {"TwoLayers", 0.125f, 1},
        // Two frames leave 1.5e-6 s of clip at twice the speed: within reach of the end.
        {"FastExit", 0.1f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " at " + std::to_string(c.frame) + " s a frame");
        AnimatorRuntime alone(library.FindController(c.controller)), asked(library.FindController(c.controller));
        alone.speed = asked.speed = c.speed;
        std::vector<FiredEvent> aloneEvents, askedEvents;
        Pose alonePose, askedPose;
        for (int frame = 0; frame < 200; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            // Writing the same value to a parameter that no transition reads cannot change the
            // animation itself. A difference between the two can therefore come only from how the
            // untouched runtime carries on from frame to frame.
            asked.SetFloat("Unused", 0);
            alone.Advance(c.frame, aloneEvents);
            asked.Advance(c.frame, askedEvents);
            // The lists grow over the whole run and are indexed together below, so unequal lengths
            // must end the test here.
            ASSERT_EQ(aloneEvents.size(), askedEvents.size());
            for (size_t i = 0; i < aloneEvents.size(); ++i) {
                EXPECT_EQ(aloneEvents[i].call, askedEvents[i].call);
                EXPECT_EQ(aloneEvents[i].state, askedEvents[i].state);
                EXPECT_EQ(aloneEvents[i].layer, askedEvents[i].layer);
            }
            for (int layer = 0; layer < alone.LayerCount(); ++layer) {
                EXPECT_EQ(alone.CurrentStateName(layer), asked.CurrentStateName(layer));
                EXPECT_EQ(alone.IsInTransition(layer), asked.IsInTransition(layer));
                // Compared exactly, without a tolerance: an error in the last bit would add up
                // over the frames and could shift the frame on which a clip ends.
                EXPECT_EQ(alone.NormalizedTime(layer), asked.NormalizedTime(layer));
            }
            alone.Sample(alonePose);
            asked.Sample(askedPose);
            EXPECT_EQ(alonePose.targets[0].positionOffset, askedPose.targets[0].positionOffset);
            EXPECT_EQ(alonePose.targets[0].scaleFactor, askedPose.targets[0].scaleFactor);
            // Once the two have parted, later frames would only repeat the failure, so the test
            // stops at the first frame that differs.
            if (::testing::Test::HasFailure()) return;
        }
        // The table's point: every kind of end was reached.
        EXPECT_GT(aloneEvents.size(), 3u);
    }
}


// Many frames glided at once land on the same time and pose, bit for bit, as
// the same frames advanced one by one, through every pass end on the way.
TEST(AnimatorGlideRunTest, GlidedFramesLandWhereFrameByFrameDoes) {
    // The clips loop and have no events, and the controllers have no transitions, so nothing but
    // the passing of time changes these states. The two moving layers animate different
    // properties, so neither hides the other in the pose.
    const AnimationLibrary library = AnimationLibrary::Parse(R"({
      "clips": {
        "Breathe": {"length": 0.3, "loop": true,
          "tracks": [{"property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 0.15, "value": 1.2}, {"time": 0.3, "value": 1}]}]},
        "Sway": {"length": 0.7, "loop": true,
          "tracks": [{"property": "position", "keys": [{"time": 0, "value": 0}, {"time": 0.35, "value": [1, 0, 0]}, {"time": 0.7, "value": 0}]}]}
      },
      "controllers": {
        "OneLoop": {"layers": [{"states": [{"name": "Breathe", "clip": "Breathe"}]}]},
        "TwoLoopsAndAnEmptyLayer": {"layers": [
          {"states": [{"name": "Breathe", "clip": "Breathe"}]},
          {"states": [{"name": "Empty"}]},
          {"states": [{"name": "Sway", "clip": "Sway", "speed": 1.3}]}]}
      }
    })", "test clips");
    struct Case {
        const char* controller;
        float frame;
        uint64_t frames;
    };
    // The counts include a single frame, 18 frames of 1 / 60 s, which make up one pass of 0.3 s,
    // and long runs over dozens of passes. A frame of 0.3 s is as long as the whole loop, so each
    // one reaches a pass end.
    const Case cases[] = {
        {"OneLoop", 1.0f / 60, 1},   {"OneLoop", 1.0f / 60, 18},   {"OneLoop", 1.0f / 60, 1000},
        {"OneLoop", 0.3f, 5},        {"TwoLoopsAndAnEmptyLayer", 1.0f / 60, 7},
        {"TwoLoopsAndAnEmptyLayer", 1.0f / 60, 2000},              {"TwoLoopsAndAnEmptyLayer", 0.0137f, 333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + ", " + std::to_string(c.frames) + " frames");
        AnimatorRuntime glided(library.FindController(c.controller)), stepped(library.FindController(c.controller));
        std::vector<FiredEvent> events;
        // Two frames settle the courses, after which each glides.
        for (AnimatorRuntime* r : {&glided, &stepped})
            for (int i = 0; i < 2; ++i) r->Advance(c.frame, events);
        // Glide is called only once Glides says that it may be. ASSERT ends the test here if two
        // frames were not enough to get there.
        ASSERT_TRUE(glided.Glides());
        // Glide is given the frame length and the count, not their product: adding a rounded step
        // a thousand times gives other bits than one multiplication, and the result has to match
        // the additions.
        glided.Glide(c.frame, c.frames, events);
        for (uint64_t i = 0; i < c.frames; ++i) stepped.Advance(c.frame, events);
        EXPECT_TRUE(events.empty());
        for (int layer = 0; layer < glided.LayerCount(); ++layer)
            EXPECT_EQ(glided.NormalizedTime(layer), stepped.NormalizedTime(layer)) << "layer " << layer;
        Pose a, b;
        glided.Sample(a);
        stepped.Sample(b);
        EXPECT_EQ(a.targets[0].scaleFactor, b.targets[0].scaleFactor);
        EXPECT_EQ(a.targets[0].positionOffset, b.targets[0].positionOffset);
        // A loop keeps moving, so gliding must not be mistaken for rest.
        EXPECT_FALSE(glided.AtRest());
    }
}


// Sampling one property gives that property exactly as a whole sample does,
// through crossfades and layers, and leaves the others as they were.
TEST(AnimatorSampleOneTest, OnePropertySamplesAsTheWholePoseAndTouchesNothingElse) {
    // Show and Hide both animate the child's opacity, but only Show animates that of the object
    // itself, so the crossfade also meets a property which one side lacks. Blink then overrides
    // the object's opacity from the layer above.
    const AnimationLibrary library = AnimationLibrary::Parse(R"({
      "clips": {
        "Show": {"length": 1, "loop": true,
          "tracks": [{"property": "position", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]},
                     {"property": "opacity", "keys": [{"time": 0, "value": 0.2}, {"time": 1, "value": 0.9}]},
                     {"target": "Child", "property": "opacity", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0.3}]}]},
        "Hide": {"length": 0.6,
          "tracks": [{"target": "Child", "property": "opacity", "keys": [{"time": 0, "value": 0.5}, {"time": 0.6, "value": 0}]},
                     {"target": "Child", "property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 0.6, "value": 2}]}]},
        "Blink": {"length": 0.4, "loop": true,
          "tracks": [{"property": "opacity", "keys": [{"time": 0, "value": 1}, {"time": 0.2, "value": 0}, {"time": 0.4, "value": 1}]}]}
      },
      "controllers": {
        "Fader": {"parameters": [{"name": "Hide", "type": "trigger"}, {"name": "Blink", "type": "bool"}],
          "layers": [
            {"states": [{"name": "Show", "clip": "Show", "transitions": [{"to": "Hide", "conditions": [{"trigger": "Hide"}], "blend": 0.3}]},
                        {"name": "Hide", "clip": "Hide"}]},
            {"states": [{"name": "Off"}, {"name": "Blink", "clip": "Blink"}],
             "anyState": [{"to": "Blink", "conditions": [{"bool": "Blink", "equals": true}]}]}]}
      }
    })", "test clips");
    AnimatorRuntime fader(library.FindController("Fader"));
    std::vector<FiredEvent> events;
    Pose whole, one;
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame == 20) fader.SetTrigger("Hide");
        // The crossfade of 0.3 s begins on frame 20 and takes 18 frames. Turning Blink on at frame
        // 30 makes the blend and the layer override overlap for a few frames.
        if (frame == 30) fader.SetBool("Blink", true);
        fader.Advance(1.0f / 60, events);
        fader.Sample(whole);
        fader.Sample(one);  // laid out, then everything but opacity marked
        for (TargetPose& t : one.targets) {
            // The clips keep positions and scales at 2 or below and opacity between 0 and 1. A
            // leftover mark can thus not be taken for a sampled value, and an overwritten one
            // shows at once.
            t.positionOffset = {7, 7, 7};
            t.scaleFactor = {8, 8, 8};
            t.opacity = -1;
        }
        fader.Sample(one, TrackProperty::Opacity);
        // The loop below uses one index for both poses, so their targets must be equal in number
        // before it starts.
        ASSERT_EQ(one.targets.size(), whole.targets.size());
        for (size_t i = 0; i < one.targets.size(); ++i) {
            EXPECT_EQ(one.targets[i].opacity, whole.targets[i].opacity) << one.targets[i].path;
            EXPECT_EQ(one.targets[i].positionOffset, (Vec3{7, 7, 7}));
            EXPECT_EQ(one.targets[i].scaleFactor, (Vec3{8, 8, 8}));
        }
        if (::testing::Test::HasFailure()) return;
    }
    // Had either change of state not happened, the frames above would have compared no crossfade
    // or no override and still passed.
    EXPECT_EQ(fader.CurrentStateName(0), "Hide");
    EXPECT_EQ(fader.CurrentStateName(1), "Blink");
}

}  // namespace
}  // namespace anvil
