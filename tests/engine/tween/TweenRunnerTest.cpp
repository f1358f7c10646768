/*
 * Drives a TweenRunner by hand with chosen time steps and checks what its tweens write and when
 * they call back. A tween is described by a TweenSpec, or several by a SequenceBuilder; Start
 * takes it over and returns a handle, and Update then advances it. Values travel through getter
 * and setter callbacks that refer to variables in the tests, so those variables must live as long
 * as the runner may still call them. Many tests end, complete or start tweens from inside such
 * callbacks, where the order of visits and the reuse of slots matter.
 */
#include "engine/tween/TweenRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Random.h"

namespace anvil {
namespace {

constexpr uint64_t kOwner = 7;

// One tweened float and one tweened scale, as a scene object would expose them.
// `spec` alone, or in a sequence with an idle tween of `idleSeconds` joined beside it.
TweenHandle StartAloneOrJoined(TweenRunner& runner, TweenSpec spec, bool joined, float idleSeconds) {
    if (!joined) return runner.Start(kOwner, std::move(spec));
    SequenceBuilder sequence;
    TweenSpec idle;
    // The idle tween has no callbacks and writes nothing. With a length no greater than the
    // spec's, it does not move the end of the sequence either.
    idle.duration = idleSeconds;
    sequence.Append(std::move(spec)).Join(std::move(idle));
    return runner.Start(kOwner, std::move(sequence));
}

// The runner lasts for a whole test, so tweens still alive after one pass of a loop would be
// advanced in the next. The loops below therefore let their tweens end within the pass.
class TweenRunnerTest : public ::testing::Test {
protected:
    TweenHandle TweenValue(float to, float duration, Ease ease = Ease::Linear, uint64_t owner = kOwner) {
        return runner.TweenFloat(
            owner, [this] { return value; }, [this](float v) { value = v; }, to, duration, ease);
    }
    // Captures the target by reference, so the variable must outlive every update that can still
    // reach the tween. The spec is returned unstarted so that a test can add a delay or callbacks
    // first.
    TweenSpec ValueSpec(float& target, float to, float duration) {
        return FloatTween([&target] { return target; }, [&target](float v) { target = v; }, to, duration,
                          Ease::Linear);
    }

    TweenRunner runner;
    float value = 0;
    Vec3 scale{1, 1, 1};
};

TEST_F(TweenRunnerTest, ScaleTweenReachesItsEndExactlyAtItsDurationAndNotBefore) {
    struct Case {
        float frame;
        int framesToEnd;
    };
    // The frame counts come from 0.3 s divided by the frame time, for example 0.3 / 0.02 = 15.
    // Repeated float additions of 1/60 need not give exactly 0.3, yet the tween must end on the
    // 18th frame, neither earlier nor later.
    for (Case c : {Case{0.1f, 3}, Case{1.0f / 60.0f, 18}, Case{0.02f, 15}, Case{0.3f, 1}}) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        scale = {1, 1, 1};
        bool completed = false;
        TweenSpec spec = Vec3Tween([this] { return scale; }, [this](Vec3 s) { scale = s; }, {25, 25, 25}, 0.3f);
        spec.onComplete = [&] { completed = true; };
        TweenHandle handle = runner.Start(kOwner, std::move(spec));
        // Runs one update fewer than needed. With a frame of 0.3 s that is none at all, and the
        // tween must still count as active.
        for (int i = 1; i < c.framesToEnd; ++i) runner.Update(c.frame);
        EXPECT_LT(scale.x, 25.0f);
        EXPECT_FALSE(completed);
        EXPECT_TRUE(runner.IsActive(handle));
        runner.Update(c.frame);
        EXPECT_EQ(scale, (Vec3{25, 25, 25}));
        EXPECT_TRUE(completed);
        EXPECT_FALSE(runner.IsActive(handle));
        EXPECT_EQ(runner.ActiveCount(), 0u);
    }
}

TEST_F(TweenRunnerTest, DefaultEaseShapesTheProgress) {
    runner.TweenVec3(
        kOwner, [this] { return scale; }, [this](Vec3 s) { scale = s; }, {25, 25, 25}, 0.3f);
    // No ease was passed, so the runner's default applies. The expected value is 1 + 24 * 0.75 =
    // 19, where a linear curve would give 13.
    runner.Update(0.15f);
    // Out-quad at half time is three quarters of the way.
    EXPECT_NEAR(scale.y, 1.0f + 24.0f * 0.75f, 1e-4f);
}

TEST_F(TweenRunnerTest, StartValueIsReadWhenTheDelayEnds) {
    int starts = 0;
    TweenSpec spec = FloatTween([this] { return value; }, [this](float v) { value = v; }, 10.0f, 1.0f, Ease::Linear);
    spec.delay = 0.5f;
    // The onStart made by FloatTween is what reads the start value, so the replacement has to call
    // it. The capture copies the old callback before the assignment overwrites it.
    spec.onStart = [&, read = spec.onStart] {
        ++starts;
        read();
    };
    runner.Start(kOwner, std::move(spec));
    runner.Update(0.4f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(value, 0.0f);
    value = 4.0f;  // something else moves it during the delay
    runner.Update(0.1f);
    EXPECT_EQ(starts, 1);
    runner.Update(0.5f);
    // Half way from 4 to 10 is 7. A start value read when the tween was added would have given 5.
    EXPECT_NEAR(value, 7.0f, 1e-5f);
    runner.Update(0.5f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenRunnerTest, CompleteJumpsToTheEndAndRunsOnComplete) {
    // The delay is 0.2 s, so 0 and 0.1 s complete the tween while it still waits and 0.25 s
    // completes it 0.05 s into its run.
    for (float played : {0.0f, 0.1f, 0.25f}) {
        SCOPED_TRACE("after " + std::to_string(played) + " s");
        value = 2.2f;  // 2.2 + (0.7 - 2.2) rounds off 0.7 in floats
        int completions = 0;
        TweenSpec spec = ValueSpec(value, 0.7f, 0.3f);
        spec.delay = 0.2f;  // completing during the delay also reads the start and ends
        spec.onComplete = [&] { ++completions; };
        TweenHandle handle = runner.Start(kOwner, std::move(spec));
        runner.Update(played);
        EXPECT_TRUE(runner.Complete(handle));
        EXPECT_EQ(value, 0.7f);
        EXPECT_EQ(completions, 1);
        // A completed tween is gone, so its handle no longer works and neither this call nor a
        // later update may run onComplete again.
        EXPECT_FALSE(runner.Complete(handle));
        runner.Update(1.0f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenRunnerTest, KillLeavesTheValueWhereItIs) {
    bool completed = false;
    TweenSpec spec = ValueSpec(value, 10.0f, 1.0f);
    spec.onComplete = [&] { completed = true; };
    TweenHandle handle = runner.Start(kOwner, std::move(spec));
    runner.Update(0.25f);
    EXPECT_TRUE(runner.Kill(handle));
    runner.Update(1.0f);
    // A quarter of the way to 10. The second after the kill must add nothing.
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(runner.IsActive(handle));
    EXPECT_FALSE(runner.Kill(handle));
}

TEST_F(TweenRunnerTest, KillOwnerStopsOnlyThatOwnersTweens) {
    float other = 0;
    TweenValue(10.0f, 1.0f);
    runner.TweenVec3(
        kOwner, [this] { return scale; }, [this](Vec3 s) { scale = s; }, {2, 2, 2}, 1.0f);
    TweenHandle kept = runner.Start(kOwner + 1, ValueSpec(other, 10.0f, 1.0f));
    // The count covers tweens of both value types under this owner. Asking again returns 0, and
    // the tween of the next owner plays on.
    EXPECT_EQ(runner.KillOwner(kOwner), 2u);
    EXPECT_EQ(runner.KillOwner(kOwner), 0u);
    runner.Update(0.5f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(scale, (Vec3{1, 1, 1}));
    EXPECT_NEAR(other, 5.0f, 1e-5f);
    EXPECT_TRUE(runner.IsActive(kept));
    EXPECT_EQ(runner.ActiveCount(), 1u);
}

TEST_F(TweenRunnerTest, ZeroTimeStepMovesNothing) {
    value = 3.0f;
    TweenHandle handle = TweenValue(10.0f, 0.3f, Ease::OutBack);
    // Steps that are zero, negative or NaN must be ignored. NaN matters most: added to the elapsed
    // time it would stay there, and every later comparison with the duration would be false.
    for (float dt : {0.0f, 0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) runner.Update(dt);
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(runner.IsActive(handle));
    // One step of the full duration ends the tween exactly, so the negative step before it took no
    // time away.
    runner.Update(0.3f);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenRunnerTest, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    TweenHandle first = TweenValue(1.0f, 0.1f);
    runner.Update(0.1f);
    float other = 0;
    TweenHandle second = runner.Start(kOwner, ValueSpec(other, 10.0f, 1.0f));
    // The test means something only if the slot really was reused. With equal indexes, the handles
    // must be told apart by something other than the index.
    ASSERT_EQ(first.index, second.index);
    EXPECT_FALSE(runner.Kill(first));
    EXPECT_FALSE(runner.Complete(first));
    EXPECT_TRUE(runner.IsActive(second));
    EXPECT_FALSE(runner.IsActive(TweenHandle{}));
}

TEST_F(TweenRunnerTest, BadDurationsAreRejected) {
    EXPECT_THROW(TweenValue(1.0f, -0.1f), std::invalid_argument);
    EXPECT_THROW(TweenValue(1.0f, std::numeric_limits<float>::infinity()), std::invalid_argument);
    TweenSpec spec = ValueSpec(value, 1.0f, 1.0f);
    spec.delay = -1;
    EXPECT_THROW(runner.Start(kOwner, std::move(spec)), std::invalid_argument);
    // A rejected tween must not be left behind in the runner after the throw.
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

// ---- callbacks that change the runner ----

TEST_F(TweenRunnerTest, OnCompleteCanChainANewTweenThatWaitsForTheNextUpdate) {
    TweenSpec spec = ValueSpec(value, 1.0f, 0.5f);
    // The new tween starts during the update that ends the old one and must not be advanced in it.
    // Half a second into the next update it is half way from 1 to 3, which gives 2.
    spec.onComplete = [this] { TweenValue(3.0f, 1.0f); };
    runner.Start(kOwner, std::move(spec));
    runner.Update(0.5f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(runner.ActiveCount(), 1u);
    runner.Update(0.5f);
    EXPECT_NEAR(value, 2.0f, 1e-5f);
}

TEST_F(TweenRunnerTest, TweenCanKillItselfAndOthersFromItsCallbacks) {
    float other = 0;
    TweenHandle self;
    TweenSpec spec = ValueSpec(value, 10.0f, 1.0f);
    // Keeps the original apply, which writes the value, and kills after it. The capture is a copy
    // taken before spec.apply is replaced.
    spec.apply = [&, write = spec.apply](float t) {
        write(t);
        if (t >= 0.5f) runner.KillOwner(kOwner);
    };
    self = runner.Start(kOwner, std::move(spec));
    runner.Start(kOwner, ValueSpec(other, 10.0f, 1.0f));
    runner.Update(0.25f);
    // At t = 0.5 the first tween writes 5 and then kills both. The other one has not had its turn
    // in this update, so it stays at the 2.5 it reached in the first.
    runner.Update(0.25f);
    EXPECT_FALSE(runner.IsActive(self));
    EXPECT_EQ(runner.ActiveCount(), 0u);
    runner.Update(0.25f);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    EXPECT_NEAR(other, 2.5f, 1e-5f);

    // The freed slots serve new tweens.
    TweenHandle next = TweenValue(0.0f, 1.0f);
    runner.Update(1.0f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(runner.IsActive(next));
}

TEST_F(TweenRunnerTest, CompleteFromItsOwnCallbackFinishesOnce) {
    // On the update that starts it, and on a later one while it runs.
    for (int completeAt : {1, 3}) {
        SCOPED_TRACE(completeAt);
        int completions = 0, applies = 0;
        TweenHandle self;
        TweenSpec spec = ValueSpec(value, 10.0f, 1.0f);
        // The update that starts the tween applies 0 and then the progress made, so the first
        // apply falls in the first update and the third in the second. The handle is captured by
        // reference because it is known only after Start returns, which is before any update.
        spec.apply = [&, write = spec.apply](float t) {
            write(t);
            if (++applies == completeAt) runner.Complete(self);
        };
        spec.onComplete = [&] { ++completions; };
        self = runner.Start(kOwner, std::move(spec));
        for (int i = 0; i < completeAt; ++i) runner.Update(0.1f);
        // Completing from inside apply must still write the end value, and the update that was
        // under way must not complete the tween a second time.
        EXPECT_EQ(value, 10.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(runner.IsActive(self));
        runner.Update(0.1f);
        EXPECT_EQ(completions, 1);
    }
}

// A lone tween steps on its own short way; joined with an idle step of the
// same length it goes through the general walk. Both must write the same bits.
TEST_F(TweenRunnerTest, LoneTweenWritesTheSameBitsAsTheSameTweenInASequence) {
    struct Case {
        Ease ease;
        float frame;
        float delay;
    };
    const Case cases[] = {{Ease::Linear, 1.0f / 60.0f, 0},  {Ease::OutQuad, 0.02f, 0.05f},
                          {Ease::InOutBack, 1.0f / 60.0f, 0}, {Ease::OutBounce, 0.033f, 0.2f},
                          {Ease::InOutSine, 0.1f, 0},        {Ease::OutBack, 0.07f, 0.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " frame " + std::to_string(c.frame));
        float lone = 0.25f, joined = 0.25f;
        TweenSpec alone = FloatTween([&] { return lone; }, [&](float v) { lone = v; }, 7.5f, 1.3f, c.ease);
        alone.delay = c.delay;
        runner.Start(kOwner, std::move(alone));
        SequenceBuilder sequence;
        sequence.Append(FloatTween([&] { return joined; }, [&](float v) { joined = v; }, 7.5f, 1.3f, c.ease));
        TweenSpec idle;
        // As long as the real tween, so the sequence ends on the same frame as the lone one.
        idle.duration = 1.3f;
        sequence.Join(std::move(idle)).SetDelay(c.delay);
        runner.Start(kOwner, std::move(sequence));
        for (int frame = 0; runner.ActiveCount() > 0; ++frame) {
            // Stops the test if either tween never ends, which would otherwise keep the loop
            // running forever.
            ASSERT_LT(frame, 1000);
            runner.Update(c.frame);
            // Compares the bits because float equality treats 0 and -0 as the same. Checking after
            // every frame shows the first one at which the two ways part.
            ASSERT_EQ(std::bit_cast<uint32_t>(lone), std::bit_cast<uint32_t>(joined)) << "frame " << frame;
        }
        EXPECT_EQ(lone, 7.5f);
    }
}

// The same for what the callbacks see and do as the tween starts and ends: a
// lone tween and the same step joined with an idle one call back alike.
TEST(TweenCallbackTest, LoneTweenCallsBackLikeTheSameTweenInASequence) {
    // Names what a callback does to its own tween or to the runner, and at which moment. Each is
    // played once alone and once in a sequence.
    enum class AtEnd {
        Nothing,
        KillInLastApply,
        CompleteInLastApply,
        CompleteInOnComplete,
        ChainInOnComplete,
        KillInOnStart,
        CompleteInOnStart,
        CompleteInFirstApply,
        KillInSecondApply,
    };
    for (AtEnd action : {AtEnd::Nothing, AtEnd::KillInLastApply, AtEnd::CompleteInLastApply,
                         AtEnd::CompleteInOnComplete, AtEnd::ChainInOnComplete, AtEnd::KillInOnStart,
                         AtEnd::CompleteInOnStart, AtEnd::CompleteInFirstApply, AtEnd::KillInSecondApply}) {
        SCOPED_TRACE(static_cast<int>(action));
        // Plays one tween with a runner of its own and returns everything that its callbacks saw,
        // in order. The callbacks refer to locals of this function, which live until the last
        // update is done.
        auto play = [action](bool joined) {
            TweenRunner runner;
            std::vector<std::string> trace;
            TweenHandle self;
            TweenSpec spec;
            spec.duration = 0.1f;
            spec.ease = Ease::OutQuad;
            int applies = 0;
            spec.onStart = [&] {
                trace.push_back("start");
                if (action == AtEnd::KillInOnStart) runner.Kill(self);
                if (action == AtEnd::CompleteInOnStart) runner.Complete(self);
            };
            spec.apply = [&](float t) {
                // Records the exact bits of t, so that a rounding difference between the two ways
                // would show up in the trace.
                trace.push_back("apply " + std::to_string(std::bit_cast<uint32_t>(t)));
                ++applies;
                if (action == AtEnd::CompleteInFirstApply && applies == 1) runner.Complete(self);
                if (action == AtEnd::KillInSecondApply && applies == 2) runner.Kill(self);
                // An exact comparison works here because every curve gives exactly 1 at its end.
                if (t != 1.0f) return;
                if (action == AtEnd::KillInLastApply) runner.Kill(self);
                if (action == AtEnd::CompleteInLastApply) runner.Complete(self);
            };
            spec.onComplete = [&] {
                // Also records the elapsed time that the runner reports while onComplete runs, as
                // a callback may ask for it.
                for (const auto& p : runner.ProgressOf(kOwner)) trace.push_back("at " + std::to_string(p.elapsed));
                trace.push_back("complete");
                if (action == AtEnd::CompleteInOnComplete) runner.Complete(self);
                if (action == AtEnd::ChainInOnComplete) {
                    TweenSpec next;
                    next.duration = 0.05f;
                    next.apply = [&](float t) { trace.push_back("next " + std::to_string(t)); };
                    runner.Start(kOwner, std::move(next));
                }
            };
            self = StartAloneOrJoined(runner, std::move(spec), joined, 0.1f);
            // Twelve frames of 0.03 s cover 0.36 s, enough for the tween of 0.1 s and the chained
            // one of 0.05 s, with idle frames after them that would reveal a late call.
            for (int frame = 0; frame < 12; ++frame) {
                runner.Update(0.03f);
                trace.push_back(runner.IsActive(self) ? "running" : "gone");
            }
            trace.push_back("left " + std::to_string(runner.ActiveCount()));
            return trace;
        };
        // The test does not state what the trace should be, only that both ways agree on it.
        EXPECT_EQ(play(false), play(true));
    }
}

TEST_F(TweenRunnerTest, TweenWhoseApplyThrowsEndsThereAndDoesNotThrowAgain) {
    for (bool inSequence : {false, true}) {
        SCOPED_TRACE(inSequence ? "in a sequence" : "alone");
        int applies = 0;
        TweenSpec spec;
        spec.duration = 1.0f;
        spec.ease = Ease::Linear;
        spec.apply = [&](float t) {
            ++applies;
            // The first update reaches t = 0.1 and passes. The second reaches 0.2 and throws, and
            // the exception must come out of Update.
            if (t > 0.15f) throw std::runtime_error("broken target");
        };
        const TweenHandle handle = StartAloneOrJoined(runner, std::move(spec), inSequence, 1.0f);
        runner.Update(0.1f);
        EXPECT_THROW(runner.Update(0.1f), std::runtime_error);
        EXPECT_FALSE(runner.IsActive(handle));
        EXPECT_EQ(runner.ActiveCount(), 0u);
        const int appliesBefore = applies;
        // If the tween had stayed, its apply would throw again on every update. The unchanged
        // count shows that it is not even called.
        EXPECT_NO_THROW(runner.Update(0.1f));
        EXPECT_EQ(applies, appliesBefore);
    }
}

TEST_F(TweenRunnerTest, UpdateFromInsideACallbackIsAnError) {
    TweenSpec spec = ValueSpec(value, 1.0f, 1.0f);
    // The inner Update throws, and the exception passes through onStart and out of the outer
    // Update.
    spec.onStart = [this] { runner.Update(0.1f); };
    runner.Start(kOwner, std::move(spec));
    EXPECT_THROW(runner.Update(0.1f), std::logic_error);
    // The tween whose callback threw is gone and the runner works on.
    EXPECT_EQ(runner.ActiveCount(), 0u);
    TweenValue(1.0f, 0.1f);
    // Would throw as well if the runner still believed that it was inside the failed update.
    runner.Update(0.1f);
    EXPECT_EQ(value, 1.0f);
}

// Tweens are advanced in the order of their slots. Slots far apart, tweens
// ended before and after their turn from inside another's apply, and new ones
// taking freed slots on both sides of the running one.
TEST_F(TweenRunnerTest, UpdateVisitsLiveSlotsInOrderWhileCallbacksEndAndStartTweens) {
    constexpr uint64_t kOtherOwner = 2;
    std::vector<std::string> visits;
    // The tweens are started in order on an empty runner, so entry i is expected to sit in slot i.
    std::vector<TweenHandle> bySlot;
    TweenHandle a, b;
    int update = 0;
    // A std::function, because its own apply calls it again to build "a" and "b". The name is
    // captured by value, as the parameter is gone by the time the tween runs.
    std::function<TweenSpec(std::string)> logged = [&](std::string name) {
        TweenSpec spec;
        // Far longer than the four updates of 0.1 s, so no tween ends by itself.
        spec.duration = 100;
        spec.apply = [&, name](float t) {
            if (t == 0) return;  // the update that starts a tween also applies its start
            visits.push_back(name);
            // Slot 0 is freed last and is reused first, so "a" goes to slot 0 and "b" to slot 64.
            // Although slot 64 lies ahead of the running tween, "b" must wait for the next update,
            // so neither new name is expected in the second row.
            if (name == "63" && update == 2) {
                runner.Kill(bySlot[64]);  // not yet visited: skipped
                runner.Kill(bySlot[0]);   // already visited
                a = runner.Start(kOwner, logged("a"));
                b = runner.Start(kOwner, logged("b"));
            }
            // Kills three tweens whose turn is still to come in this update, so the third row ends
            // at "65".
            if (name == "65" && update == 3) {
                EXPECT_EQ(runner.KillOwner(kOtherOwner), 3u);
            }
        };
        return spec;
    };
    for (int slot = 0; slot < 130; ++slot)
        bySlot.push_back(runner.Start(slot >= 127 ? kOtherOwner : kOwner, logged(std::to_string(slot))));
    // Leaves seven tweens in slots 0, 63 to 65 and 127 to 129. The wide gaps and the neighbours
    // around multiples of 64 test how the walk finds the next live slot.
    for (int slot = 0; slot < 130; ++slot)
        if (slot != 0 && slot != 63 && slot != 64 && slot != 65 && slot < 127) runner.Kill(bySlot[slot]);

    const std::vector<std::vector<std::string>> expected = {
        {"0", "63", "64", "65", "127", "128", "129"},
        {"0", "63", "65", "127", "128", "129"},
        {"a", "63", "b", "65"},
        {"a", "63", "b", "65"},
    };
    for (const auto& want : expected) {
        // Raised before Update because the callbacks compare against it, counting from 1.
        ++update;
        SCOPED_TRACE(update);
        visits.clear();
        runner.Update(0.1f);
        EXPECT_EQ(visits, want);
    }
    // The new tweens took the slots freed last, which decides their place.
    EXPECT_EQ(a.index, 0u);
    EXPECT_EQ(b.index, 64u);
    // The four left are "a", 63, "b" and 65.
    EXPECT_EQ(runner.ActiveCount(), 4u);
    EXPECT_EQ(runner.ProgressOf(kOtherOwner).size(), 0u);
    EXPECT_EQ(runner.KillAll(), 4u);
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

// ---- sequences ----

TEST_F(TweenRunnerTest, SequenceRunsAppendedStepsInTurnAndJoinedStepsTogether) {
    float a = 0, b = 0, c = 0;
    std::vector<std::string> calls;
    auto step = [&](float& target, float duration, const char* name) {
        TweenSpec spec = ValueSpec(target, 1.0f, duration);
        spec.onComplete = [&calls, name] { calls.emplace_back(name); };
        return spec;
    };
    SequenceBuilder sequence;
    sequence.Append(step(a, 1.0f, "a"))
        .Append(step(b, 1.0f, "b"))
        .Join(step(c, 0.5f, "c"))
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.emplace_back("callback"); })
        .OnComplete([&] { calls.emplace_back("sequence"); });
    // The appended steps last 1 + 1 + 0.5 s. The joined step ends inside the step beside it and
    // the callback takes no time, so neither adds to the length.
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);

    struct Expect {
        float at;
        float a, b, c;
        size_t calls;
    };
    // Step c joins b, so both start at 1 s and c ends at 1.5 s: at 1.25 s b is at 0.25 and c at
    // 0.5. The last update brings two calls at once, the appended callback and then the end of the
    // sequence. The times are exact binary fractions, so the differences between them lose
    // nothing.
    const Expect timeline[] = {
        {0.5f, 0.5f, 0, 0, 0},  {1.25f, 1, 0.25f, 0.5f, 1}, {1.75f, 1, 0.75f, 1, 2},
        {2.25f, 1, 1, 1, 3},    {2.5f, 1, 1, 1, 5},
    };
    TweenHandle handle = runner.Start(kOwner, std::move(sequence));
    float now = 0;
    for (const Expect& e : timeline) {
        SCOPED_TRACE("at " + std::to_string(e.at));
        runner.Update(e.at - now);
        now = e.at;
        EXPECT_NEAR(a, e.a, 1e-5f);
        EXPECT_NEAR(b, e.b, 1e-5f);
        EXPECT_NEAR(c, e.c, 1e-5f);
        EXPECT_EQ(calls.size(), e.calls);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "b", "callback", "sequence"}));
    EXPECT_FALSE(runner.IsActive(handle));
}

TEST_F(TweenRunnerTest, OneLongUpdateCallsBackInTimeOrder) {
    // A chest leaving: up, then down, with a spin from the start that ends
    // while it falls.
    float y = 0;
    float spin = 0;
    std::vector<std::string> calls;
    auto step = [&](float& target, float to, float duration, const char* name) {
        TweenSpec spec = ValueSpec(target, to, duration);
        // Reads the start value first and then logs, so the wrapped callback keeps working for
        // "down", which must start from where "up" ended.
        spec.onStart = [&calls, name, read = spec.onStart] {
            read();
            calls.push_back(std::string("start ") + name);
        };
        spec.onComplete = [&calls, name] { calls.push_back(std::string("end ") + name); };
        return spec;
    };
    SequenceBuilder sequence;
    // "up" runs from 0 to 0.8 s, "down" from 0.8 to 1.4 s and "spin" from 0 to 1.2 s, so "spin"
    // ends between the start and the end of "down".
    sequence.Append(step(y, 3.0f, 0.8f, "up"))
        .Append(step(y, -6.0f, 0.6f, "down"))
        .Insert(0.0f, step(spin, 1.0f, 1.2f, "spin"));
    runner.Start(kOwner, std::move(sequence));
    // A single step passes over every start and end, and the calls must come by their times and
    // not step by step. The two starts at time 0 come in the order in which the steps were added.
    runner.Update(10.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start up", "start spin", "end up", "start down", "end spin",
                                               "end down"}));
    EXPECT_EQ(y, -6.0f);
    EXPECT_EQ(spin, 1.0f);
}

TEST_F(TweenRunnerTest, SequenceIsKilledAndCompletedAsAWhole) {
    float a = 0, b = 0;
    // Builds a fresh sequence for each use, since Start takes over the one it is given.
    auto build = [&] {
        SequenceBuilder sequence;
        sequence.SetDelay(0.5f).Append(ValueSpec(a, 1.0f, 1.0f)).Append(ValueSpec(b, 1.0f, 1.0f));
        return sequence;
    };
    TweenHandle killed = runner.Start(kOwner, build());
    runner.Update(1.0f);
    // Of the 1 s played, 0.5 s went to the delay, so the first step is half way. After the kill
    // the second step must never begin.
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    runner.Kill(killed);
    runner.Update(5.0f);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    EXPECT_EQ(b, 0.0f);

    a = 0;
    bool done = false;
    SequenceBuilder sequence = build();
    sequence.OnComplete([&] { done = true; });
    TweenHandle completed = runner.Start(kOwner, std::move(sequence));
    runner.Update(0.2f);  // still in the delay
    // Neither step has started yet, so completing has to carry both through to their ends before
    // it reports the sequence as done.
    EXPECT_TRUE(runner.Complete(completed));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

// ---- rotations and shakes ----

TEST_F(TweenRunnerTest, EulerTweenTurnsFullCirclesAndQuaternionTweenTakesTheShortWay) {
    Vec3 euler{};
    runner.TweenVec3(
        kOwner, [&] { return euler; }, [&](Vec3 e) { euler = e; }, {0, -720, 0}, 1.5f, Ease::Linear);
    runner.Update(0.75f);
    // An Euler tween interpolates the plain numbers, so half of -720 degrees is one full turn and
    // not zero.
    EXPECT_NEAR(euler.y, -360.0f, 1e-3f);

    Quat spun{};
    Quat quarter{};
    runner.TweenQuat(
        kOwner, [&] { return spun; }, [&](Quat q) { spun = q; }, Quat::Euler({0, -720, 0}), 1.0f, Ease::Linear);
    runner.TweenQuat(
        kOwner, [&] { return quarter; }, [&](Quat q) { quarter = q; }, Quat::Euler({0, 90, 0}), 1.0f, Ease::Linear);
    runner.Update(0.5f);
    Vec3 forward{0, 0, 1};
    Vec3 unturned = spun * forward;
    // As an orientation, -720 degrees equals no turn at all. The short way to it stays put, and
    // the forward vector still points along z at half time.
    EXPECT_NEAR(unturned.z, 1.0f, 1e-5f);
    Vec3 halfway = quarter * forward;
    // Half of a quarter turn, given by a rotation of 45 degrees about the same axis.
    Vec3 expected = Quat::Euler({0, 45, 0}) * forward;
    EXPECT_NEAR(halfway.x, expected.x, 1e-5f);
    EXPECT_NEAR(halfway.z, expected.z, 1e-5f);
}

TEST_F(TweenRunnerTest, ShakeStaysWithinItsStrengthAndEndsAtItsStart) {
    const Vec3 origin{1, 2, 3};
    for (bool fadeOut : {true, false}) {
        for (uint64_t seed : {1u, 2u, 3u, 99u}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (fadeOut ? " fading" : ""));
            // A new generator for every run, so each seed gives its own repeatable shake whatever
            // ran before it.
            Random random(seed);
            Vec3 position = origin;
            TweenHandle handle = runner.Shake(
                kOwner, [&] { return position; }, [&](Vec3 p) { position = p; }, 0.5f, 0.2f, 10.0f, 20.0f, fadeOut,
                random);
            float farthest = 0;
            // 29 frames of 1/60 s take about 0.483 s of the 0.5 s, so the shake is still running
            // after the loop. The 30th frame ends it.
            for (int frame = 0; frame < 29; ++frame) {
                runner.Update(1.0f / 60.0f);
                float away = Length(position - origin);
                EXPECT_LE(away, 0.2f + 1e-5f);
                farthest = std::max(farthest, away);
            }
            // Without this a shake that never moved would pass the limit above.
            EXPECT_GT(farthest, 0.05f);
            runner.Update(1.0f / 60.0f);
            // Exact equality: the shake must put the position back without any rounding left over,
            // faded or not.
            EXPECT_EQ(position, origin);
            EXPECT_FALSE(runner.IsActive(handle));
        }
    }
}

TEST_F(TweenRunnerTest, ShakeWithoutRandomnessSwingsBackAndForth) {
    Random random(5);
    Vec3 position{};
    // 10 changes a second over 1 s: a new point every 0.1 s.
    runner.Shake(
        kOwner, [&] { return position; }, [&](Vec3 p) { position = p; }, 1.0f, 1.0f, 10.0f, 0.0f, false, random);
    runner.Update(0.1f);
    Vec3 previous = position;
    // The first point is reached after 0.1 s and lies at the full strength of 1, as fading is off.
    EXPECT_NEAR(Length(previous), 1.0f, 1e-4f);
    // Visits the points from 0.2 to 0.9 s. The step to 1.0 s is left out because the shake ends
    // there, back at its start.
    for (int i = 2; i < 10; ++i) {
        runner.Update(0.1f);
        // Both vectors have length 1, so a dot product of -1 means that each point lies exactly
        // opposite the one before.
        EXPECT_NEAR(Dot(position, previous), -1.0f, 1e-3f);
        previous = position;
    }
}

}  // namespace
}  // namespace anvil
