// The engine's frame loop on a synthetic scene of about 500 components:
// each-frame and fixed-step calls, looping timed routines, repeating calls,
// objects tweened without pause and trigger volumes that meet now and then.
// One iteration is one simulated hour at 60 frames per second.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"

#include "support/AllocationCounter.h"

namespace {

using anvil::GameObject;
using anvil::NextFrame;
using anvil::Routine;
using anvil::TweenHandle;
using anvil::Vec3;
using anvil::WaitSeconds;

// ---- The scene's components ----

class Spinner : public anvil::ComponentOf<Spinner> {
public:
    // Registered type names are string views here, and each component in this scene supplies its
    // own under the same constant.
    static constexpr std::string_view kTypeName = "Spinner";
    float degreesPerSecond = 45;
    float angle = 0;
    void OnFrame() override {
        angle += degreesPerSecond * GetScene().GetTime().deltaTime;
        // One subtraction is enough because a single frame turns far less than a full circle: at
        // 90 degrees per second and 1/60 s the step is 1.5 degrees.
        if (angle > 360) angle -= 360;
        Object().SetLocalEuler({0, angle, 0});
    }
};

// Moves at a constant speed and turns back at the ends of a span of x.
class Drifter : public anvil::ComponentOf<Drifter> {
public:
    static constexpr std::string_view kTypeName = "Drifter";
    float speed = 1;
    float minX = -1, maxX = 1;
    void OnFixedStep() override {
        Vec3 p = Object().LocalPosition();
        p.x += speed * GetScene().GetTime().deltaTime;
        // The position is stored even when it lies past the end; turning the speed round makes the
        // next step, if it is as long, undo the overshoot. Steps of changing length could leave
        // the object outside, flipping its direction on every step.
        if (p.x > maxX || p.x < minX) speed = -speed;
        Object().SetLocalPosition(p);
    }
};

class Pulser : public anvil::ComponentOf<Pulser> {
public:
    static constexpr std::string_view kTypeName = "Pulser";
    uint64_t beats = 0;
    // Each round counts two beats, one after the timed wait and one a frame later, so both kinds
    // of resumption are exercised. The loop has no end, so the routine lives until its owner stops
    // it.
    Routine Beat() {
        for (;;) {
            co_await WaitSeconds{0.5f};
            ++beats;
            co_await NextFrame{};
            ++beats;
        }
    }
    void OnFirstFrame() override { StartRoutine(Beat()); }
};

class Tally : public anvil::ComponentOf<Tally> {
public:
    static constexpr std::string_view kTypeName = "Tally";
    uint64_t count = 0;
    // The name given here is the one OnFirstFrame passes to InvokeRepeating, so the two strings
    // must change together.
    static void Bind(anvil::Binder<Tally> b) { b.Op("Count", [](Tally& t) { ++t.count; }); }
    void OnFirstFrame() override { InvokeRepeating("Count", 3, 3); }
};

// Restarts a one-second tween each second, swinging between two values.
class TweenDriver : public anvil::ComponentOf<TweenDriver> {
public:
    static constexpr std::string_view kTypeName = "TweenDriver";
    bool tweensScale = true;
    uint64_t restarts = 0;
    // Kills its previous tween before starting the next, since the tween and the wait both last
    // one second and may finish in either order. The target alternates: scale 1.2, then 1, then
    // 1.2 again, or a height of 0.5 and then the origin. On the first round the handle is still
    // default-made.
    Routine Swing() {
        TweenHandle running;
        bool outward = true;
        for (;;) {
            GameObject& o = Object();
            anvil::TweensOf(o).Kill(running);
            running = tweensScale ? anvil::TweenScale(o, outward ? Vec3{1.2f, 1.2f, 1.2f} : Vec3{1, 1, 1}, 1.0f)
                                  : anvil::TweenLocalPosition(o, outward ? Vec3{0, 0.5f, 0} : Vec3{}, 1.0f);
            outward = !outward;
            // The first start is counted too, so a driver that ran at all has at least one.
            ++restarts;
            co_await WaitSeconds{1.0f};
        }
    }
    void OnFirstFrame() override { StartRoutine(Swing()); }
};

class TriggerCounter : public anvil::ComponentOf<TriggerCounter> {
public:
    static constexpr std::string_view kTypeName = "TriggerCounter";
    uint64_t entries = 0;
    void OnTriggerEntry(anvil::TriggerVolume&) override { ++entries; }
};

// Borrowed pointers to components in the scene, gathered while it is built so that the totals can
// be read after the run. Nothing here deletes them, and they must be read while the engine still
// exists.
struct SceneParts {
    std::vector<Pulser*> pulsers;
    std::vector<Tally*> tallies;
    std::vector<TweenDriver*> tweenDrivers;
    std::vector<TriggerCounter*> triggerCounters;
};

// 10 bays of 5 shelves of 4 items (260 objects, 460 components), and 10
// lanes where two boxes drift to and fro and meet now and then (20 objects,
// 60 components).
void BuildScene(anvil::Scene& scene, SceneParts& parts) {
    constexpr int kBays = 10, kShelvesPerBay = 5, kItemsPerShelf = 4, kLanes = 10;
    // Runs on across shelves and bays instead of starting again, so that item % 7 gives
    // neighbouring shelves different spin speeds. With four items to a shelf, item % 4 still
    // equals i.
    int item = 0;
    for (int b = 0; b < kBays; ++b) {
        GameObject& bay = scene.CreateObject("Bay" + std::to_string(b));
        bay.SetLocalPosition({static_cast<float>(b) * 4, 0, 0});
        bay.AddComponent<Spinner>().degreesPerSecond = 10;
        for (int s = 0; s < kShelvesPerBay; ++s) {
            GameObject& shelf = scene.CreateObject("Shelf" + std::to_string(s), &bay);
            shelf.SetLocalPosition({0, static_cast<float>(s), 0});
            parts.tallies.push_back(&shelf.AddComponent<Tally>());
            for (int i = 0; i < kItemsPerShelf; ++i, ++item) {
                GameObject& thing = scene.CreateObject("Item" + std::to_string(i), &shelf);
                thing.SetLocalPosition({static_cast<float>(i) * 0.5f, 0, 0});
                // Items 0 and 2 of a shelf tween and spin, items 1 and 3 pulse and drift. Drifter
                // writes the local position, as a position tween does, so the two are kept on
                // different objects.
                if (item % 2 == 0) {
                    auto& driver = thing.AddComponent<TweenDriver>();
                    // Item 0 of each shelf swings its scale and item 2 its position, giving 50
                    // drivers of each sort.
                    driver.tweensScale = item % 4 == 0;
                    parts.tweenDrivers.push_back(&driver);
                    thing.AddComponent<Spinner>().degreesPerSecond = 30.0f + static_cast<float>(item % 7) * 10;
                } else {
                    parts.pulsers.push_back(&thing.AddComponent<Pulser>());
                    auto& drift = thing.AddComponent<Drifter>();
                    drift.speed = 0.2f;
                    // The span is centred on where the item was just placed: item 1 sits at x 0.5
                    // and drifts between 0.4 and 0.6. The position must therefore be set before
                    // these lines.
                    drift.minX = thing.LocalPosition().x - 0.1f;
                    drift.maxX = thing.LocalPosition().x + 0.1f;
                }
            }
        }
    }
    for (int lane = 0; lane < kLanes; ++lane) {
        for (int side = 0; side < 2; ++side) {
            GameObject& box = scene.CreateObject("Lane" + std::to_string(lane) + (side == 0 ? "West" : "East"));
            // Lanes lie 3 apart in z and well below the shelves, so a box is meant to meet just
            // its partner in the same lane.
            box.SetLocalPosition({side == 0 ? -4.0f : 4.0f, -10, static_cast<float>(lane) * 3});
            box.AddComponent<anvil::TriggerVolume>();
            parts.triggerCounters.push_back(&box.AddComponent<TriggerCounter>());
            auto& drift = box.AddComponent<Drifter>();
            drift.minX = -5;
            drift.maxX = 5;
            // The two sides differ in speed, so the meeting place wanders instead of repeating at
            // the same x. In lane 0 the boxes close 8 units at 2.3 units a second, so their
            // centres first cross after about 3.5 s, within the warm-up. Lane 9 runs 1.45 times as
            // fast.
            drift.speed = (side == 0 ? 1.0f : -1.3f) * (1.0f + static_cast<float>(lane) * 0.05f);
        }
    }
}

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int64_t kFramesPerHour = 60 * 60 * 60;
// Measured on the scene's scaled clock, so slow motion needs more frames to get there: about 600
// at scale 1 and about 6000 at scale 0.1.
constexpr double kWarmUpScaledSeconds = 10;

// Builds the scene, warms it up, times whole hours of frames, then checks that every kind of work
// happened before reporting. The engine is local, so each call starts from a new scene.
void RunSceneForAnHour(benchmark::State& state, float timeScale, float fixedStep) {
    anvil::EngineOptions options;
    options.storePath = ":memory:";
    options.echoLog = false;
    anvil::Engine engine(options, std::make_unique<anvil::NullAudioBackend>());
    SceneParts parts;
    engine.Load([&parts](anvil::Scene& s) { BuildScene(s, parts); });
    anvil::Time& time = engine.GetScene().GetTime();
    // Both values are set before the first frame, so the warm-up already runs under the settings
    // being measured.
    time.timeScale = timeScale;
    time.fixedDeltaTime = fixedStep;

    // Every routine, repeating call, tween slot and trigger pair has run at least once.
    while (time.time < kWarmUpScaledSeconds) engine.Frame(kFrameSeconds);

    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // Cleared at each iteration and added to the total afterwards. Counting is on just around
        // the frame loop, which keeps the warm-up and the benchmark's own reporting out of the
        // figure.
        t_allocations = 0;
        t_countAllocations = true;
        for (int64_t f = 0; f < kFramesPerHour; ++f) engine.Frame(kFrameSeconds);
        t_countAllocations = false;
        allocations += t_allocations;
        frames += kFramesPerHour;
    }

    // These totals include the warm-up, and so do the tween and trigger counters reported below.
    uint64_t beats = 0, tallies = 0, restarts = 0, entries = 0;
    for (auto* p : parts.pulsers) beats += p->beats;
    for (auto* t : parts.tallies) tallies += t->count;
    for (auto* d : parts.tweenDrivers) restarts += d->restarts;
    for (auto* c : parts.triggerCounters) entries += c->entries;
    // Guards against timing an idle scene. It looks at sums, so it catches a whole kind of
    // component that stayed silent, not one silent member among the hundred pulsers.
    if (beats == 0 || tallies == 0 || restarts == 0 || entries == 0) {
        state.SkipWithError("the scene did not run: a routine, repeating call, tween or trigger never fired");
        return;
    }

    // Counts unscaled frame time: one iteration is 3600 s in the slow-motion run too, though its
    // scene clock is meant to advance by a tenth of that.
    const double simulatedSeconds = static_cast<double>(frames) * kFrameSeconds;
    state.counters["sim_s"] = benchmark::Counter(simulatedSeconds, benchmark::Counter::kIsRate);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["components"] = static_cast<double>(engine.GetScene().LiveComponents().size());
    state.counters["tween_restarts"] = static_cast<double>(restarts);
    state.counters["trigger_entries"] = static_cast<double>(entries);
}

void BM_EngineHourAt60Fps(benchmark::State& state) { RunSceneForAnHour(state, 1.0f, 0.02f); }
// Time scale and fixed step both shrink tenfold, so scaled time per frame divided by the step
// stays at about 0.83. The two runs thus ask for a like number of fixed steps per frame.
void BM_EngineHourSlowMotionFineSteps(benchmark::State& state) { RunSceneForAnHour(state, 0.1f, 0.002f); }

// One iteration is already 216,000 frames, so the count is fixed instead of being left to the
// library to search for.
BENCHMARK(BM_EngineHourAt60Fps)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineHourSlowMotionFineSteps)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// ---- A tap on a bound control ----

class Anvil : public anvil::ComponentOf<Anvil> {
public:
    static constexpr std::string_view kTypeName = "Anvil";
    uint64_t strikes = 0;
    void Strike() { ++strikes; }
    // BM_BoundButtonTap binds the button by this same string.
    static void Bind(anvil::Binder<Anvil> b) { b.Op("Strike", &Anvil::Strike); }
};

// Pressing a button calls the operation it was bound to when the scene was
// built: no lookup by name and no allocation per tap.
void BM_BoundButtonTap(benchmark::State& state) {
    anvil::EngineOptions options;
    options.storePath = ":memory:";
    options.echoLog = false;
    anvil::Engine engine(options, std::make_unique<anvil::NullAudioBackend>());
    // This variable shares its name with the namespace. The next line still compiles because a
    // name before :: is looked up among namespaces and types, not variables.
    Anvil* anvil = nullptr;
    anvil::Button* button = nullptr;
    engine.Load([&](anvil::Scene& s) {
        GameObject& o = s.CreateObject("Anvil");
        anvil = &o.AddComponent<Anvil>();
        button = &s.CreateObject("Button", &o).AddComponent<anvil::Button>();
        // The target component has to exist before it can be bound, hence the order inside this
        // callback.
        button->BindOperation(*anvil, "Strike");
    });
    // One frame runs first, so work done on a first frame does not count against the taps.
    engine.Frame(kFrameSeconds);
    uint64_t taps = 0;
    t_allocations = 0;
    // The switch encloses the whole loop rather than each press, so toggling it adds nothing to
    // the time per tap.
    t_countAllocations = true;
    for (auto _ : state) {
        button->Press();
        ++taps;
    }
    t_countAllocations = false;
    // Demands exactly one strike per press, so an operation called twice fails as surely as one
    // that was missed.
    if (anvil->strikes != taps) state.SkipWithError("a tap did not reach the bound operation");
    state.counters["allocs_per_tap"] = static_cast<double>(t_allocations) / static_cast<double>(taps);
}
BENCHMARK(BM_BoundButtonTap);
