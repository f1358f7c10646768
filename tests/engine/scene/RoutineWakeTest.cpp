// Routines and repeating calls wake on the frame their time comes, whatever
// else sleeps longer: waits begun from outside, from inside another routine
// or from inside a repeating call are all met on time, never late.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/scene/RoutineScheduler.h"

namespace anvil {
namespace {

struct Wake {
    std::string what;
    uint64_t frame;
    friend bool operator==(const Wake&, const Wake&) = default;
};
std::ostream& operator<<(std::ostream& out, const Wake& w) { return out << w.what << "@" << w.frame; }

class RoutineWakeTest : public ::testing::Test {
protected:
    Log log;
    RoutineScheduler scheduler{log};
    std::vector<Wake> wakes;
    uint64_t frame = 0;
    std::function<void(uint64_t)> atFrame;  // runs before the frame's due routines, as a frame call would

    void Note(std::string what) { wakes.push_back({std::move(what), frame}); }
    void RunTo(uint64_t last) {
        while (frame < last) {
            ++frame;
            scheduler.SetClock(static_cast<double>(frame) / 60.0, frame);
            if (atFrame) atFrame(frame);
            scheduler.RunDue();
        }
    }
    Routine Sleep(std::string name, float seconds) {
        co_await WaitSeconds{seconds};
        Note(name);
    }
    Routine ThenAFrame(std::string name, float seconds) {
        co_await WaitSeconds{seconds};
        Note(name);
        co_await NextFrame{};
        Note(name + " +1");
    }
    Routine Starter() {
        co_await WaitSeconds{1};
        Note("starter");
        scheduler.Start(Sleep("started inside", 0.05f), this);
    }
};

TEST_F(RoutineWakeTest, AShortWaitBegunWhileOthersSleepLongIsMetOnTime) {
    scheduler.SetClock(0, 0);
    scheduler.Start(Sleep("long", 10), this);
    scheduler.Start(Starter(), this);
    atFrame = [&](uint64_t f) {
        if (f == 30) scheduler.Start(ThenAFrame("short", 0.1f), this);
        if (f == 100) scheduler.Start(ThenAFrame("zero", 0), this);
    };
    RunTo(700);
    EXPECT_EQ(wakes, (std::vector<Wake>{{"short", 36},
                                        {"short +1", 37},
                                        {"starter", 60},
                                        {"started inside", 63},
                                        {"zero", 100},
                                        {"zero +1", 101},
                                        {"long", 600}}));
}

TEST_F(RoutineWakeTest, ARepeatingCallAddedInsideAnotherOrFromOutsideIsNotHeldBack) {
    scheduler.SetClock(0, 0);
    bool addedInside = false;
    scheduler.Repeat(
        [&] {
            Note("slow");
            if (!std::exchange(addedInside, true)) scheduler.Repeat([&] { Note("fast"); }, 0.25f, 0.5f, this, "fast");
        },
        1, 5, this, "slow");
    RoutineScheduler::RepeatingHandle late;
    atFrame = [&](uint64_t f) {
        if (f == 150) late = scheduler.Repeat([&] { Note("late"); }, 0.1f, 100, this, "late");
    };
    RunTo(200);
    EXPECT_EQ(wakes, (std::vector<Wake>{{"slow", 60},
                                        {"fast", 75},
                                        {"fast", 105},
                                        {"fast", 135},
                                        {"late", 156},
                                        {"fast", 165},
                                        {"fast", 195}}));
}

// A repeating call that cancels itself or makes others keeps its own captures
// until it returns (the sanitizer build catches a call freed or moved under itself).
TEST_F(RoutineWakeTest, ARepeatingCallOutlivesItsOwnCancelAndTheCallsItAdds) {
    scheduler.SetClock(0, 0);
    RoutineScheduler::RepeatingHandle self;
    std::string name = "self";
    self = scheduler.Repeat(
        [&, captured = std::string(64, 'x')] {
            scheduler.CancelRepeating(self);
            for (int i = 0; i < 40; ++i) scheduler.Repeat([] {}, 100, 100, this, "filler");
            Note(name + std::to_string(captured.size()));
        },
        0.5f, 0.5f, this, "self");
    RunTo(120);
    // Cancelled from inside, the call ran once; its slot is free for the next call.
    EXPECT_EQ(wakes, (std::vector<Wake>{{"self64", 30}}));
    scheduler.Repeat([&] { Note("next"); }, 0.25f, 100, this, "next");
    RunTo(140);
    EXPECT_EQ(wakes.back(), (Wake{"next", 135}));
}

}  // namespace
}  // namespace anvil
