/*
 * Checks what a scene promises about the order of life-cycle calls, time, routines, removal,
 * cloning, systems, restart and transforms, and checks the random generator too. A test builds its
 * objects inside Load, keeps raw pointers to them, then advances the scene by a chosen number of
 * frames and looks at a journal or a counter. Expected frame numbers follow from simulated time at
 * 60 frames a second: a wait of 0.5 s spans 30 frames. Counters that must be read after a removal
 * live in the test, since the component that raised them is gone by then.
 */
#include "SceneFixture.h"

#include <algorithm>
#include <functional>

namespace anvil::testing {
namespace {

using Journal = std::vector<std::string>;

TEST_F(SceneTest, LifeCycleRunsInOrderAndCreationWaitsForTheWholeScene) {
    Journal& j = journal;
    scene.Load([&](Scene& s) {
        auto& a = s.CreateObject("A");
        a.AddComponent<Recorder>(&j, "a");
        auto& b = s.CreateObject("B");
        b.AddComponent<Recorder>(&j, "b");
        // Pushed as the builder's last act, so a create entry ahead of it would mean that a
        // component was called before the whole scene stood.
        j.push_back("built");
    });
    EXPECT_EQ(j, (Journal{"built", "a:create", "a:enable", "b:create", "b:enable"}));
    j.clear();
    // A frame of 0.02 s is long enough to hold a fixed step, so first, fixed and frame all show up
    // in a single frame.
    Frames(1, 0.02f);
    EXPECT_EQ(j, (Journal{"a:first", "b:first", "a:fixed", "b:fixed", "a:frame", "b:frame"}));
}

// Shows an object when it is enabled, before its own first frame is queued.
class ShowsOnEnable : public ComponentOf<ShowsOnEnable> {
public:
    static constexpr std::string_view kTypeName = "ShowsOnEnable";
    GameObject* shown = nullptr;
    void OnEnable() override {
        // Runs inside the activation of its own object, so the shown object's components are
        // enabled in the middle of that call.
        if (shown) shown->SetActive(true);
    }
    static void Bind(Binder<ShowsOnEnable>) {}
};

// First frames come in creation order however their components were queued:
// after those they bring up themselves, or switched on late.
TEST_F(SceneTest, FirstFramesRunInCreationOrderWhateverOrderTheyWereQueuedIn) {
    Journal& j = journal;
    GameObject* late = nullptr;
    GameObject* hidden = nullptr;
    Recorder* off = nullptr;
    scene.Load([&](Scene& s) {
        off = &s.CreateObject("Off").AddComponent<Recorder>(&j, "off");
        // Switched off while the scene is still being built, so its first frame cannot be queued
        // along with that of `plain`.
        off->SetEnabled(false);
        late = &s.CreateObject("Late");
        late->SetActive(false);
        hidden = &s.CreateObject("Hidden");
        hidden->SetActive(false);
        hidden->AddComponent<Recorder>(&j, "hidden");
        s.CreateObject("Plain").AddComponent<Recorder>(&j, "plain");
    });
    // Created after the others, so it comes last though it shows `hidden` first.
    late->AddComponent<ShowsOnEnable>().shown = hidden;
    late->AddComponent<Recorder>(&j, "late");
    // `plain` was enabled by Load, `hidden` and `late` are enabled here and `off` comes last,
    // while the recorders were created in the order off, hidden, plain, late. Only sorting by
    // creation gives the expected list.
    late->SetActive(true);
    off->SetEnabled(true);
    // Drops the create and enable entries, which came in the order of enabling.
    j.clear();
    Frames(1);
    // The frame also notes fixed steps and frames, so only the first-frame entries are kept for
    // the comparison.
    Journal firsts;
    for (const std::string& line : j)
        if (line.ends_with(":first")) firsts.push_back(line);
    EXPECT_EQ(firsts, (Journal{"off:first", "hidden:first", "plain:first", "late:first"}));
}

TEST_F(SceneTest, InactiveObjectIsCreatedWhenFirstActivated) {
    Journal& j = journal;
    GameObject* parent = nullptr;
    scene.Load([&](Scene& s) {
        parent = &s.CreateObject("P");
        // Only the parent is switched off. The child stays active in itself, so its silence shows
        // that activity is taken from the whole chain of parents.
        parent->SetActive(false);
        s.CreateObject("C", parent).AddComponent<Recorder>(&j, "c");
    });
    Frames(2);
    EXPECT_TRUE(j.empty());
    parent->SetActive(true);
    // Both calls come from inside SetActive, with no frame in between.
    EXPECT_EQ(j, (Journal{"c:create", "c:enable"}));
    Frames(1);
    // Going off and on again adds only disable and enable: create and first belong to the
    // component's first activation and are not repeated.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"c:create", "c:enable", "c:first", "c:fixed", "c:frame", "c:disable", "c:enable"}));
}

// Expected steps are frames / 60 * timeScale / fixedStep. At scale 0.1, 60 frames make 0.1 s of
// scene time, which holds 5 steps of 0.02 s or 50 steps of 0.002 s.
TEST_F(SceneTest, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale, fixedStep;
        int frames;
        int expectedSteps;
    };
    // One second of 60 Hz frames.
    for (Case c : {Case{1, 0.02f, 60, 50}, Case{0.1f, 0.02f, 60, 5}, Case{0.1f, 0.002f, 60, 50}, Case{0, 0.02f, 60, 0}}) {
        // Each case gets its own scene, so that no time left over from the case before can add a
        // step.
        Scene s{Services{&log, &random, nullptr, nullptr, &input}};
        Recorder* r = nullptr;
        s.Load([&](Scene& sc) { r = &sc.CreateObject("R").AddComponent<Recorder>(); });
        s.GetTime().timeScale = c.timeScale;
        s.GetTime().fixedDeltaTime = c.fixedStep;
        for (int i = 0; i < c.frames; ++i) s.Frame(kFrame);
        // One step of slack, because summed float frame times may land just short of the last step
        // or just past it.
        EXPECT_NEAR(r->fixedSteps, c.expectedSteps, 1) << "scale " << c.timeScale << " step " << c.fixedStep;
    }
}

// A frame that took far longer than a step, or a step far shorter than a
// frame, runs a bounded number of steps and leaves no debt to later frames.
TEST_F(SceneTest, OneFrameRunsAtMostAHundredFixedSteps) {
    struct Case {
        const char* name;
        float frameSeconds, fixedStep;
    };
    // The first case asks for 10 / 0.02 = 500 steps. The second asks for about 1.7e28, more than
    // an integer counter could hold, so the limit has to work without first counting the steps as
    // an int.
    for (Case c : {Case{"a window stalled for 10 s", 10.0f, 0.02f}, Case{"a step of 1e-30 s", kFrame, 1e-30f}}) {
        SCOPED_TRACE(c.name);
        Scene s{Services{&log, &random, nullptr, nullptr, &input}};
        Recorder* r = nullptr;
        s.Load([&](Scene& sc) { r = &sc.CreateObject("R").AddComponent<Recorder>(); });
        s.GetTime().fixedDeltaTime = c.fixedStep;
        s.Frame(c.frameSeconds);
        EXPECT_EQ(r->fixedSteps, 100);
        // Back to a normal step, so the next frame owes exactly one. Had the 400 steps cut from
        // the stalled frame been kept, this frame would run many more and the count would pass
        // 101.
        s.GetTime().fixedDeltaTime = 0.02f;
        s.Frame(0.02f);
        EXPECT_EQ(r->fixedSteps, 101) << "the dropped time must not carry over";
    }
}

// Serves two kinds of test: its routine notes the scene time at each wake-up, and its bound
// operation counts repeating calls. The routine starts by itself on the first frame, while the
// repeating call has to be asked for by the test.
class Waiter : public ComponentOf<Waiter> {
public:
    static constexpr std::string_view kTypeName = "Waiter";
    std::vector<double> resumedAt;
    int saves = 0;
    Routine Wait() {
        for (;;) {
            // Each pass starts a new wait from the moment of the last wake-up, so the endless loop
            // is suspended between entries and never spins.
            co_await WaitSeconds{0.5f};
            resumedAt.push_back(GetScene().GetTime().time);
        }
    }
    void OnFirstFrame() override { StartRoutine(Wait()); }
    // InvokeRepeating finds an operation by this bound name, so the string here and the one in the
    // test must match.
    static void Bind(Binder<Waiter> b) { b.Op("SaveData", [](Waiter& w) { ++w.saves; }); }
};

TEST_F(SceneTest, RoutineResumesOnTimeAndNeverWhileTimeIsHalted) {
    Waiter* w = nullptr;
    scene.Load([&](Scene& s) { w = &s.CreateObject("W").AddComponent<Waiter>(); });
    Frames(1);       // first frame starts the routine at t = 1/60
    // Now at 30/60 s. The wait began at 1/60 s and lasts 30/60 s, so it is due at 31/60 s, one
    // frame later.
    Frames(29);
    EXPECT_TRUE(w->resumedAt.empty());
    Frames(1);
    ASSERT_EQ(w->resumedAt.size(), 1u);
    EXPECT_NEAR(w->resumedAt[0], 31.0 / 60.0, 1e-6);
    scene.GetTime().timeScale = 0;
    // Ten seconds of frames with no scene time. A wait measured in frames or in unscaled time
    // would end many times over here.
    Frames(600);
    EXPECT_EQ(w->resumedAt.size(), 1u);
    scene.GetTime().timeScale = 1;
    // The second wait began at 31/60 s and needs 30 more frames of running time. The halted frames
    // must count for nothing, or it would have ended earlier.
    Frames(30);
    EXPECT_EQ(w->resumedAt.size(), 2u);
}

TEST_F(SceneTest, RepeatingCallRunsAtFirstDelayThenEveryPeriod) {
    Waiter* w = nullptr;
    scene.Load([&](Scene& s) {
        w = &s.CreateObject("W").AddComponent<Waiter>();
    });
    // Asked for before any frame has run, so the delay counts from time zero and 3 s is reached on
    // frame 180.
    w->InvokeRepeating("SaveData", 3, 3);
    Frames(179);
    EXPECT_EQ(w->saves, 0);
    Frames(1);
    EXPECT_EQ(w->saves, 1);  // at 3 s
    Frames(180);
    EXPECT_EQ(w->saves, 2);  // at 6 s
    try {
        // The name is looked up when the call is made, so a wrong one throws here and not three
        // seconds into a run. FAIL is reached only if nothing was thrown.
        w->InvokeRepeating("NoSuchOperation", 1, 1);
        FAIL() << "a repeating call of a misspelt operation was accepted";
    } catch (const BindingError& e) {
        // The message names the object, then the component's kTypeName, then the operation asked
        // for.
        EXPECT_STREQ(e.what(), "W: Waiter has no operation 'NoSuchOperation'");
    }
}

// Has one routine start another and logs how the two interleave. StartRoutine runs Inner up to its
// first co_await before it returns, so "inner starts" is logged ahead of "outer goes on".
class Chain : public ComponentOf<Chain> {
public:
    static constexpr std::string_view kTypeName = "Chain";
    std::vector<std::string> steps;
    // Kept so the test can ask whether the inner routine is still running after it has logged its
    // last step.
    RoutineHandle inner;
    Routine Inner() {
        steps.push_back("inner starts");
        co_await NextFrame{};
        steps.push_back("inner after a frame");
        co_await WaitSeconds{0.1f};
        steps.push_back("inner done");
    }
    Routine Outer() {
        co_await WaitSeconds{0.05f};
        inner = StartRoutine(Inner());
        steps.push_back("outer goes on");
        co_await WaitSeconds{1};
        steps.push_back("outer done");
    }
    void OnFirstFrame() override { StartRoutine(Outer()); }
};

TEST_F(SceneTest, ARoutineStartsAnotherThatRunsAtOnceUpToItsFirstWait) {
    Chain* chain = nullptr;
    scene.Load([&](Scene& s) { chain = &s.CreateObject("C").AddComponent<Chain>(); });
    Frames(4);  // the outer wait of 0.05 s ends on the fourth frame
    EXPECT_EQ(chain->steps, (std::vector<std::string>{"inner starts", "outer goes on"}));
    // Frame 5 is the one that NextFrame waited for. The 0.1 s wait then starts at 5/60 s and is
    // due at 11/60 s.
    Frames(1);
    EXPECT_EQ(chain->steps.back(), "inner after a frame");
    // Runs to frame 12, one more than the inner routine needs.
    Frames(7);
    EXPECT_EQ(chain->steps.back(), "inner done");
    EXPECT_FALSE(chain->IsRunning(chain->inner));
    // The outer routine began its one-second wait on frame 4 and would log again on frame 64. The
    // 60 frames below reach frame 72, so a routine that survived the stop would be seen.
    chain->StopAllRoutines();
    Frames(60);
    EXPECT_EQ(chain->steps.back(), "inner done");  // the outer one was stopped before it finished
}

TEST_F(SceneTest, DeactivatingAnObjectEndsItsRoutines) {
    Waiter* w = nullptr;
    scene.Load([&](Scene& s) { w = &s.CreateObject("W").AddComponent<Waiter>(); });
    Frames(10);
    // The routine is in the middle of its first wait, which would end on frame 31.
    w->Object().SetActive(false);
    w->Object().SetActive(true);
    // Reaches frame 70, well past the old due time. Switching the object on again does not start a
    // new routine either, since OnFirstFrame runs only once.
    Frames(60);
    EXPECT_TRUE(w->resumedAt.empty());
}

// Counts into the test's own tallies, which outlive the component.
class Ticker : public ComponentOf<Ticker> {
public:
    static constexpr std::string_view kTypeName = "Ticker";
    int* resumes = nullptr;  // counted by a routine, or
    int* calls = nullptr;    // by a repeating call
    Routine Tick() {
        for (;;) {
            co_await WaitSeconds{0.1f};
            ++*resumes;
        }
    }
    // The choice between routine and repeating call is made here, so the pointers must be set
    // before the first frame.
    void OnFirstFrame() override {
        if (resumes) StartRoutine(Tick());
        if (calls) InvokeRepeating("Call", 0.1f, 0.1f);
    }
    static void Bind(Binder<Ticker> b) { b.Op("Call", [](Ticker& t) { ++*t.calls; }); }
};

// A removed component's routines and repeating calls end with it, also for a
// clone and for one removed with its parent; the others keep running.
TEST_F(SceneTest, RemovingAnObjectEndsItsRoutinesAndRepeatingCalls) {
    struct Tally {
        int resumes = 0;
        int calls = 0;
    };
    Tally kept, removed, clone, child;
    GameObject* doomed = nullptr;
    GameObject* copy = nullptr;
    scene.Load([&](Scene& s) {
        auto attach = [](GameObject& o, Tally& t) {
            // Two tickers on each object, one for each mechanism, so that a failure tells which of
            // the two went on after the removal.
            o.AddComponent<Ticker>().resumes = &t.resumes;
            o.AddComponent<Ticker>().calls = &t.calls;
        };
        attach(s.CreateObject("Kept"), kept);
        doomed = &s.CreateObject("Doomed");
        attach(*doomed, removed);
        attach(s.CreateObject("Child", doomed), child);
    });
    // Cloned before any frame has run, while no ticker has started. The copy's pointers still aim
    // at the tallies of `kept`, which tells its two tickers apart in the loop below; each is then
    // turned to the tally of `clone`.
    copy = &scene.Clone(*scene.FindPath("Kept"), nullptr);
    for (auto& c : copy->Components()) {
        auto& ticker = dynamic_cast<Ticker&>(*c);
        if (ticker.resumes) ticker.resumes = &clone.resumes;
        if (ticker.calls) ticker.calls = &clone.calls;
    }
    // Half a second, room for several ticks of 0.1 s. Every tally must have moved by then, or
    // standing still later would prove nothing.
    Frames(30);
    for (const Tally* t : {&kept, &removed, &clone, &child}) {
        EXPECT_GT(t->resumes, 0);
        EXPECT_GT(t->calls, 0);
    }
    scene.Remove(*doomed);
    scene.Remove(*copy);
    // Removal takes effect at the end of a frame, and that frame may still tick. The counts are
    // therefore copied only after it.
    Frames(1);
    const Tally removedBefore = removed, cloneBefore = clone, childBefore = child;
    const int keptBefore = kept.calls;
    // One second, about ten ticks for anything still running.
    Frames(60);
    // The object that was kept must go on counting, which shows that time did pass for the others.
    EXPECT_GT(kept.calls, keptBefore);
    for (auto [now, before] : {std::pair{&removed, &removedBefore}, {&clone, &cloneBefore}, {&child, &childBefore}}) {
        EXPECT_EQ(now->resumes, before->resumes);
        EXPECT_EQ(now->calls, before->calls);
    }
}

TEST_F(SceneTest, RemovalIsDeferredToTheEndOfTheFrameOrDelayed) {
    Journal& j = journal;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    scene.Load([&](Scene& s) {
        a = &s.CreateObject("A");
        a->AddComponent<Recorder>(&j, "a");
        s.CreateObject("Child", a).AddComponent<Recorder>(&j, "child");
        b = &s.CreateObject("B");
        b->AddComponent<Recorder>(&j, "b");
    });
    Frames(3);
    // Leaves only what the removal itself writes.
    j.clear();
    scene.Remove(*a);
    EXPECT_NE(scene.FindPath("A/Child"), nullptr);  // still there until the frame ends
    Frames(1);
    EXPECT_EQ(scene.FindPath("A"), nullptr);
    // The whole subtree is disabled first, parent before child, and only then is remove called on
    // each, in the same order.
    EXPECT_EQ(j, (Journal{"a:disable", "child:disable", "a:remove", "child:remove"}));
    j.clear();
    // Asked for at a frame boundary, so one second is exactly 60 frames: present after 59, gone
    // after the next.
    scene.Remove(*b, 1.0f);
    Frames(59);
    EXPECT_NE(scene.FindPath("B"), nullptr);
    Frames(1);
    EXPECT_EQ(scene.FindPath("B"), nullptr);
}

// Removes another object, `delay` seconds later, when it is removed itself.
class RemovesOnRemove : public ComponentOf<RemovesOnRemove> {
public:
    static constexpr std::string_view kTypeName = "RemovesOnRemove";
    GameObject* next = nullptr;
    float delay = 0;
    void OnRemove() override {
        // Runs while the scene is carrying out removals, so the new request reaches the queue in
        // the middle of that work.
        if (next) GetScene().Remove(*next, delay);
    }
    static void Bind(Binder<RemovesOnRemove>) {}
};

// Delayed removals asked for out of order, one asked for by a removal, and
// one at once beside them: each object goes in the frame its time falls in.
TEST_F(SceneTest, DelayedRemovalsEachGoInTheFrameTheirTimeFallsIn) {
    struct Case {
        const char* name;
        float delay;  // < 0: not removed by the test itself
        int frame;    // the frame at whose end it is gone
    };
    // Frame = delay * 60. Follower has no request of its own: Early goes at frame 30, and its
    // OnRemove asks for 0.25 s more, 15 frames, which gives 45. A delay of 0 still waits for the
    // end of frame 1.
    const Case cases[] = {
        {"Late", 2.0f, 120}, {"Early", 0.5f, 30}, {"Mid", 1.0f, 60}, {"Follower", -1, 45}, {"AtOnce", 0, 1},
    };
    std::vector<GameObject*> objects;
    scene.Load([&](Scene& s) {
        for (const Case& c : cases) objects.push_back(&s.CreateObject(c.name));
    });
    // Index 1 is Early and index 3 is Follower, so the order of the table above matters here.
    auto& chain = objects[1]->AddComponent<RemovesOnRemove>();
    chain.next = objects[3];
    chain.delay = 0.25f;
    for (size_t i = 0; i < objects.size(); ++i)
        if (cases[i].delay >= 0) scene.Remove(*objects[i], cases[i].delay);
    // One frame past the last expected removal. Every object is looked up after every frame, so
    // going one frame too soon fails just as going one too late does.
    for (int frame = 1; frame <= 121; ++frame) {
        Frames(1);
        for (const Case& c : cases) EXPECT_EQ(scene.FindPath(c.name) == nullptr, frame >= c.frame) << c.name << " after frame " << frame;
    }
}

// Many removals in one frame: a child queued before and after its parent, and
// a removal that queues another; each goes once, and the survivors play on.
TEST_F(SceneTest, ManyRemovalsInOneFrameEachRunOnceAndLeaveTheSurvivorsLive) {
    Journal& j = journal;
    std::vector<GameObject*> parents, children;
    GameObject* chained = nullptr;
    GameObject* trigger = nullptr;
    Recorder* survivor = nullptr;
    scene.Load([&](Scene& s) {
        for (int i = 0; i < 2; ++i) {
            parents.push_back(&s.CreateObject("P" + std::to_string(i)));
            parents.back()->AddComponent<Recorder>(&j, "p" + std::to_string(i));
            children.push_back(&s.CreateObject("C", parents.back()));
            children.back()->AddComponent<Recorder>(&j, "c" + std::to_string(i));
        }
        chained = &s.CreateObject("Chained");
        chained->AddComponent<Recorder>(&j, "chained");
        trigger = &s.CreateObject("Trigger");
        trigger->AddComponent<RemovesOnRemove>().next = chained;
        survivor = &s.CreateObject("Survivor").AddComponent<Recorder>(&j, "survivor");
    });
    Frames(2);
    j.clear();
    // The first pair is queued child before parent, the second parent before child. In both, the
    // child is reached twice, by its own request and through its parent.
    scene.Remove(*children[0]);
    scene.Remove(*parents[0]);
    scene.Remove(*parents[1]);
    scene.Remove(*children[1]);
    // Its OnRemove asks for `chained` with no delay, and that too must be gone by the end of this
    // same frame.
    scene.Remove(*trigger);
    Frames(1);
    // Exactly one entry each: none means a removal was lost, two means the child was removed again
    // along with its parent.
    for (const char* tag : {"p0", "c0", "p1", "c1", "chained"})
        EXPECT_EQ(std::count(j.begin(), j.end(), std::string(tag) + ":remove"), 1) << tag;
    for (const char* path : {"P0", "P1", "Chained", "Trigger"}) EXPECT_EQ(scene.FindPath(path), nullptr) << path;
    // Stops the test here if the count is wrong, as front() needs a list that is not empty.
    ASSERT_EQ(scene.LiveComponents().size(), 1u);
    EXPECT_EQ(scene.LiveComponents().front(), survivor);
    const int frames = survivor->frames;
    Frames(3);
    // One call for each frame shows that the survivor was neither dropped from the call lists nor
    // entered twice.
    EXPECT_EQ(survivor->frames, frames + 3);
}

// Holds references of each kind a clone has to sort out: to a child object, to a component on that
// child, and to an object outside the cloned tree.
class Holder : public ComponentOf<Holder> {
public:
    static constexpr std::string_view kTypeName = "Holder";
    GameObject* part = nullptr;
    Recorder* recorder = nullptr;
    GameObject* outside = nullptr;
    int value = 0;
    bool createdWithValue = false;
    // Stays false if creation runs before the copied value is in place, or does not run at all.
    void OnCreate() override { createdWithValue = value == 7; }
    static void Bind(Binder<Holder> b) {
        b.Field("part", &Holder::part);
        b.Field("recorder", &Holder::recorder);
        b.Field("outside", &Holder::outside);
        b.Field("value", &Holder::value);
    }
};

TEST_F(SceneTest, CloneCopiesFieldsAndPointsInnerReferencesAtTheCopy) {
    GameObject* tmpl = nullptr;
    GameObject* container = nullptr;
    scene.Load([&](Scene& s) {
        container = &s.CreateObject("Container");
        tmpl = &s.CreateTemplate("Popup");
        auto& label = s.CreateObject("Label", tmpl);
        auto& h = tmpl->AddComponent<Holder>();
        h.part = &label;
        h.recorder = &label.AddComponent<Recorder>(nullptr, "inner");
        h.outside = container;
        h.value = 7;
    });
    // Gives the scene a frame in which it could wrongly call the template's components.
    Frames(1);
    GameObject& copy = scene.Clone(*tmpl, {1, 2, 3}, {}, container);
    auto* h = copy.GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->createdWithValue);  // creation ran during the clone, with the copied value
    // Must be the copy's own label. A plain copy of the pointer would still name the label inside
    // the template.
    EXPECT_EQ(h->part, copy.FindChild("Label"));
    EXPECT_EQ(h->recorder, copy.FindChild("Label")->GetComponent<Recorder>());
    // The container is not part of the cloned tree, so this reference keeps its target.
    EXPECT_EQ(h->outside, container);
    EXPECT_EQ(copy.Parent(), container);
    EXPECT_EQ(copy.Position(), (Vec3{1, 2, 3}));
    EXPECT_FALSE(tmpl->GetComponent<Holder>()->createdWithValue);  // templates are never called
}

// A system is told of each phase it overrides, also when it was handed over
// as a pointer to a class that overrides fewer.
class HearsSome : public FrameSystem {
public:
    explicit HearsSome(Journal& heard) : heard_(heard) {}
    void OnInput(Scene&) override { heard_.push_back("input"); }
    void OnTweens(Scene&, float) override { heard_.push_back("tweens"); }

protected:
    // A reference, so the journal must outlive the system.
    Journal& heard_;
};

// Adds the two phases its base leaves out, so a scene that judged by the type of the pointer would
// miss them.
class HearsAll : public HearsSome {
public:
    using HearsSome::HearsSome;
    void AfterFixedStep(Scene&) override { heard_.push_back("step"); }
    void OnAnimation(Scene&, float) override { heard_.push_back("animation"); }
};

TEST_F(SceneTest, ASystemHearsEveryPhaseItsClassOverrides) {
    const Journal all{"input", "step", "tweens", "animation"};
    struct Case {
        const char* name;
        // Chooses the object handed to `add`. The cast to HearsAll is valid only where this is
        // true.
        bool derived;
        std::function<void(Scene&, HearsSome&)> add;
        Journal heard;
    };
    const Case cases[] = {
        {"added as its own class", false, [](Scene& s, HearsSome& h) { s.AddSystem(&h); }, {"input", "tweens"}},
        {"a derived class added as itself", true,
         [](Scene& s, HearsSome& h) { s.AddSystem(static_cast<HearsAll*>(&h)); }, all},
        {"a derived class added as its base", true, [](Scene& s, HearsSome& h) { s.AddSystem(&h); }, all},
        {"a derived class added as any system", true,
         [](Scene& s, HearsSome& h) { s.AddSystem(static_cast<FrameSystem*>(&h)); }, all},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Journal heard;
        HearsSome some(heard);
        HearsAll every(heard);
        // Declared after both systems, so it is destroyed before the objects it was given pointers
        // to.
        Scene s{Services{&log, &random, nullptr, nullptr, &input}};
        k.add(s, k.derived ? every : some);
        s.Load([](Scene&) {});
        s.GetTime().fixedDeltaTime = kFrame;  // one step a frame
        s.Frame(kFrame);
        // Compares order as well as presence: input, fixed step, tweens, animation, all within one
        // frame.
        EXPECT_EQ(heard, k.heard);
    }
}

TEST_F(SceneTest, RestartRebuildsTheScene) {
    int builds = 0;
    scene.Load([&](Scene& s) {
        // The scene runs this builder again on a restart, after Load has returned, so whatever it
        // captures must still be alive then.
        ++builds;
        s.CreateObject("Root").AddComponent<Recorder>();
    });
    Frames(5);
    scene.RequestRestart();
    Frames(1);
    EXPECT_EQ(builds, 2);
    // One component and not two: the objects of the first build are gone before the second adds
    // its own.
    EXPECT_EQ(scene.LiveComponents().size(), 1u);
    EXPECT_NE(scene.FindPath("Root"), nullptr);
}

TEST_F(SceneTest, SiblingOrderAndWorldTransforms) {
    GameObject *p = nullptr, *a = nullptr, *b = nullptr;
    scene.Load([&](Scene& s) {
        p = &s.CreateObject("P");
        a = &s.CreateObject("A", p);
        b = &s.CreateObject("B", p);
    });
    // A was created first and so stood at index 0 until this call.
    b->SetAsFirstSibling();
    EXPECT_EQ(&p->Child(0), b);
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalEuler({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    a->SetLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0)
    // and moved by 10, which gives x = 12 and z = 0.
    Vec3 w = a->Position();
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // Sets the world position, so the parent's move, turn and scale have to be undone to find the
    // local one.
    a->SetPosition({0, 0, 0});
    EXPECT_NEAR(a->Position().x, 0, 1e-4);
    Vec3 e = p->LocalEuler();
    EXPECT_NEAR(e.y, 90, 1e-3);
    a->SetParent(nullptr, true);
    EXPECT_NEAR(a->Position().x, 0, 1e-4);
    // Leaving the parent with the world transform kept moves the parent's scale of 2 into the
    // object's own local scale.
    EXPECT_NEAR(a->LocalScale().x, 2, 1e-4);
}

TEST(RandomTest, DrawsStayWithinTheirBounds) {
    Random r(3);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is left out for integers: only 0, 1 and 2 may come up, and both ends
        // must be seen in 2000 draws.
        int n = r.RandInt(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        sawLow |= n == 0;
        sawHigh |= n == 2;
        float f = r.RandFloat(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        // Bounds given in reverse order still yield a value between them.
        float g = r.RandFloat(2.0f, 1.0f);
        ASSERT_GE(g, 1.0f);
        ASSERT_LE(g, 2.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.RandInt(5, 5), 5);
    // With nothing between the bounds, the first one is returned, also when the second is smaller.
    EXPECT_EQ(r.RandInt(5, 2), 5);
    // Equal seeds must give equal sequences, which lets a test with a fixed seed be repeated.
    Random a(9), b(9);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.RandInt(0, 1000), b.RandInt(0, 1000));
}

}  // namespace
}  // namespace anvil::testing
