// Once a scene has warmed up, a frame must not touch the heap: each case
// builds a small scene, runs ten simulated seconds, then counts every
// operator new over the next ten.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"

#include "support/AllocationCounter.h"

namespace anvil::testing {
namespace {

// What the scene's components did, so a case can tell that its feature ran
// while the allocations were counted.
struct Activity {
    // Raised by components with a per-frame callback. LongTween adds to it only while its object's
    // x is above zero.
    uint64_t frames = 0;
    uint64_t fixedSteps = 0;
    uint64_t beats = 0;
    uint64_t repeatingCalls = 0;
    uint64_t tweenStarts = 0;
    uint64_t triggerEntries = 0;
};

class Spinner : public ComponentOf<Spinner> {
public:
    static constexpr std::string_view kTypeName = "Spinner";
    Activity* activity = nullptr;
    float angle = 0;
    void OnFrame() override {
        ++activity->frames;
        // 90 degrees a second, or 1.5 degrees in a frame of 1/60 s.
        angle += 90 * GetScene().GetTime().deltaTime;
        Object().SetLocalEuler({0, angle, 0});
    }
};

// Moves along x and turns back at the ends of its span.
class Drifter : public ComponentOf<Drifter> {
public:
    static constexpr std::string_view kTypeName = "Drifter";
    Activity* activity = nullptr;
    float speed = 1;
    float minX = -1, maxX = 1;
    void OnFixedStep() override {
        ++activity->fixedSteps;
        Vec3 p = Object().LocalPosition();
        p.x += speed * GetScene().GetTime().deltaTime;
        if (p.x > maxX || p.x < minX) speed = -speed;
        Object().SetLocalPosition(p);
    }
};

class Pulser : public ComponentOf<Pulser> {
public:
    static constexpr std::string_view kTypeName = "Pulser";
    Activity* activity = nullptr;
    Routine Beat() {
        for (;;) {
            // Takes turns between a timed wait and a wait for the next frame, so both ways of
            // resuming run while allocations are counted. One round is about 31 frames and adds
            // two beats.
            co_await WaitSeconds{0.5f};
            ++activity->beats;
            co_await NextFrame{};
            ++activity->beats;
        }
    }
    void OnFirstFrame() override { StartRoutine(Beat()); }
};

class Tally : public ComponentOf<Tally> {
public:
    static constexpr std::string_view kTypeName = "Tally";
    Activity* activity = nullptr;
    static void Bind(Binder<Tally> b) { b.Op("Count", [](Tally& t) { ++t.activity->repeatingCalls; }); }
    // The calls fall about every 3 s, so each component makes three of them in the counted span
    // from 10 to 20 s.
    void OnFirstFrame() override { InvokeRepeating("Count", 3, 3); }
};

// Restarts a one-second scale or position tween every second.
class TweenDriver : public ComponentOf<TweenDriver> {
public:
    static constexpr std::string_view kTypeName = "TweenDriver";
    Activity* activity = nullptr;
    bool tweensScale = true;
    Routine Swing() {
        TweenHandle running;
        bool outward = true;
        for (;;) {
            // The tween and the wait below both last one second, so the old tween may still be
            // running here. Killing it first keeps two tweens from driving the same property. On
            // the first pass the handle is still empty.
            TweensOf(Object()).Kill(running);
            running = tweensScale ? TweenScale(Object(), outward ? Vec3{2, 2, 2} : Vec3{1, 1, 1}, 1.0f)
                                  : TweenLocalPosition(Object(), outward ? Vec3{0, 1, 0} : Vec3{}, 1.0f);
            // Swaps the target each time, so every new tween has a distance to cover: scale
            // between 1 and 2, or y between 0 and 1.
            outward = !outward;
            ++activity->tweenStarts;
            co_await WaitSeconds{1.0f};
        }
    }
    void OnFirstFrame() override { StartRoutine(Swing()); }
};

// One tween that outlasts the test: only the runner's update runs each frame.
class LongTween : public ComponentOf<LongTween> {
public:
    static constexpr std::string_view kTypeName = "LongTween";
    Activity* activity = nullptr;
    void OnFirstFrame() override {
        // 1000 s against a run of 20 s, so no tween starts or ends while allocations are counted.
        TweenLocalPosition(Object(), {100, 0, 0}, 1000.0f);
        ++activity->tweenStarts;
    }
    // An object that starts at x = 0 is counted only once the tween has moved it.
    void OnFrame() override { activity->frames += Object().LocalPosition().x > 0 ? 1 : 0; }
};

class TriggerCounter : public ComponentOf<TriggerCounter> {
public:
    static constexpr std::string_view kTypeName = "TriggerCounter";
    Activity* activity = nullptr;
    void OnTriggerEntry(TriggerVolume&) override { ++activity->triggerEntries; }
};

// Checks the counter itself: a component that allocates once a frame.
class Hoarder : public ComponentOf<Hoarder> {
public:
    static constexpr std::string_view kTypeName = "Hoarder";
    Activity* activity = nullptr;
    std::shared_ptr<uint64_t> latest;
    // make_shared puts the value and its reference count in one block, so each frame makes one
    // allocation. Assigning it frees the block from the frame before.
    void OnFrame() override { latest = std::make_shared<uint64_t>(++activity->frames); }
};

// Sets the tally pointer right after the component is made. The callbacks use that pointer without
// a check, so components of these types should be added through here, and T needs an `activity`
// member.
template <class T>
T& Add(GameObject& object, Activity& activity) {
    T& c = object.AddComponent<T>();
    c.activity = &activity;
    return c;
}

// Groups of objects under a few parents, so transforms have a hierarchy to walk.
std::vector<GameObject*> Objects(Scene& scene, const std::string& name, int count) {
    std::vector<GameObject*> objects;
    GameObject* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        // True at i = 0, so a parent exists before the first child needs it. Ten objects make two
        // groups, 0 to 4 and 5 to 9, with local x from 0 to 4 in each. Only the children are
        // returned.
        if (i % 5 == 0) parent = &scene.CreateObject(name + "Group" + std::to_string(i / 5));
        objects.push_back(&scene.CreateObject(name + std::to_string(i), parent));
        objects.back()->SetLocalPosition({static_cast<float>(i % 5), 0, 0});
    }
    return objects;
}

void FrameAndFixedCalls(Scene& scene, Activity& a) {
    for (GameObject* o : Objects(scene, "Spinner", 10)) Add<Spinner>(*o, a);
    for (GameObject* o : Objects(scene, "Drifter", 10)) Add<Drifter>(*o, a);
}

void LoopingRoutines(Scene& scene, Activity& a) {
    for (GameObject* o : Objects(scene, "Pulser", 10)) Add<Pulser>(*o, a);
}

void RepeatingCalls(Scene& scene, Activity& a) {
    for (GameObject* o : Objects(scene, "Tally", 10)) Add<Tally>(*o, a);
}

void LongRunningTweens(Scene& scene, Activity& a) {
    for (GameObject* o : Objects(scene, "Long", 10)) Add<LongTween>(*o, a);
}

void TweensRestartedByRoutines(Scene& scene, Activity& a) {
    int i = 0;
    // Even numbers tween the scale and odd ones the position, five of each.
    for (GameObject* o : Objects(scene, "Tweened", 10)) Add<TweenDriver>(*o, a).tweensScale = i++ % 2 == 0;
}

// Two boxes per lane drift to and fro at different speeds and meet every few seconds.
void MeetingTriggerVolumes(Scene& scene, Activity& a) {
    for (int lane = 0; lane < 3; ++lane) {
        for (int side = 0; side < 2; ++side) {
            GameObject& box = scene.CreateObject("Lane" + std::to_string(lane) + "Side" + std::to_string(side));
            // The two boxes of a lane start at opposite ends of the span from -3 to 3, and lanes
            // lie 5 apart along z.
            box.SetLocalPosition({side == 0 ? -3.0f : 3.0f, 0, static_cast<float>(lane) * 5});
            box.AddComponent<TriggerVolume>();
            Add<TriggerCounter>(box, a);
            auto& drift = Add<Drifter>(box, a);
            drift.minX = -3;
            drift.maxX = 3;
            // Opposite signs send both boxes inward from their ends. The speeds are 2.0 and -2.5
            // in lane 0, and 2.4 and -2.1 in lane 2, so the meeting point shifts from one pass to
            // the next.
            drift.speed = (side == 0 ? 2.0f : -2.5f) + static_cast<float>(lane) * 0.2f;
        }
    }
}

// Every kind at once: 68 components.
void MixedScene(Scene& scene, Activity& a) {
    // 20 + 10 + 10 + 10 components come from the first four builders, and the six boxes add three
    // each, which makes 68. LongRunningTweens is not among them.
    FrameAndFixedCalls(scene, a);
    LoopingRoutines(scene, a);
    RepeatingCalls(scene, a);
    TweensRestartedByRoutines(scene, a);
    MeetingTriggerVolumes(scene, a);
}

void AllocatesEveryFrame(Scene& scene, Activity& a) { Add<Hoarder>(scene.CreateObject("Hoarder"), a); }

constexpr float kFrame = 1.0f / 60.0f;
// Ten seconds at kFrame, so the two constants must change together.
constexpr int kFramesInTenSeconds = 600;

struct SteadyState {
    uint64_t allocations = 0;
    Activity during;  // what the components did while counting
};

// Builds the scene in a fresh engine, runs it for 600 frames so that buffers can reach their
// working size, then counts allocations over 600 more. The activity returned covers only that
// second half.
SteadyState RunWarmedUp(const std::function<void(Scene&, Activity&)>& build) {
    EngineOptions options;
    options.storePath = ":memory:";
    options.echoLog = false;
    Engine engine(options, std::make_unique<NullAudioBackend>());
    Activity activity;
    engine.Load([&](Scene& scene) { build(scene, activity); });
    for (int i = 0; i < kFramesInTenSeconds; ++i) engine.Frame(kFrame);

    // The tallies already hold the warm-up, so this copy is subtracted from them below.
    const Activity before = activity;
    t_allocations = 0;
    // Switched on just before the loop and off right after it, so that building the engine,
    // filling the result and tearing down are not counted.
    t_countAllocations = true;
    for (int i = 0; i < kFramesInTenSeconds; ++i) engine.Frame(kFrame);
    t_countAllocations = false;

    SteadyState result;
    result.allocations = t_allocations;
    result.during.frames = activity.frames - before.frames;
    result.during.fixedSteps = activity.fixedSteps - before.fixedSteps;
    result.during.beats = activity.beats - before.beats;
    result.during.repeatingCalls = activity.repeatingCalls - before.repeatingCalls;
    result.during.tweenStarts = activity.tweenStarts - before.tweenStarts;
    result.during.triggerEntries = activity.triggerEntries - before.triggerEntries;
    return result;
}

// Proves that the counter works: one component allocating once a frame must give exactly 600.
// Without this, a counter that never moved would let all the zero-allocation cases pass.
TEST(SteadyStateAllocation, CounterSeesAnAllocationInAFrameCall) {
    SteadyState s = RunWarmedUp(AllocatesEveryFrame);
    EXPECT_EQ(s.during.frames, static_cast<uint64_t>(kFramesInTenSeconds));
    EXPECT_EQ(s.allocations, static_cast<uint64_t>(kFramesInTenSeconds));
}

struct Case {
    const char* name;
    void (*build)(Scene&, Activity&);
    uint64_t Activity::*mustRun;  // the feature under test, seen running while counted
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class WarmedUpFrames : public ::testing::TestWithParam<Case> {};

TEST_P(WarmedUpFrames, AllocateNothing) {
    const Case& c = GetParam();
    SteadyState s = RunWarmedUp(c.build);
    // Comes first because a scene that did nothing would allocate nothing too, and would pass the
    // check below without testing anything.
    ASSERT_GT(s.during.*c.mustRun, 0u) << c.name << " did not run while allocations were counted";
    EXPECT_EQ(s.allocations, 0u) << s.allocations << " allocations in " << kFramesInTenSeconds << " frames of "
                                 << c.name << ", with " << s.during.tweenStarts << " tween starts and "
                                 << s.during.triggerEntries << " trigger entries";
}

// Pairs each builder with a counter that its own components raise. The last argument turns the
// case's name into the test's name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    SteadyStateAllocation, WarmedUpFrames,
    ::testing::Values(Case{"EachFrameAndFixedStepCalls", FrameAndFixedCalls, &Activity::fixedSteps},
                      Case{"LoopingTimedRoutines", LoopingRoutines, &Activity::beats},
                      Case{"RepeatingCalls", RepeatingCalls, &Activity::repeatingCalls},
                      Case{"ARunningTween", LongRunningTweens, &Activity::frames},
                      Case{"TweensRestartedEverySecondByRoutines", TweensRestartedByRoutines, &Activity::tweenStarts},
                      Case{"TriggerVolumesThatMeet", MeetingTriggerVolumes, &Activity::triggerEntries},
                      Case{"MixedSceneOfEveryKind", MixedScene, &Activity::beats}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace anvil::testing
